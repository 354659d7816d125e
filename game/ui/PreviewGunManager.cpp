/*
 * Puts one shop item on the stage and, for a gun, plays its entrance. ShowGun and ShowScanner
 * switch the groups, ask Switch whether the item is new, and let Build replace the model in the
 * container. A new gun then grows from nothing, and its beam is fired only when the growth has
 * finished. Guns and scanners have separate records, so going back and forth between the kinds
 * only toggles the groups.
 */
#include "game/ui/PreviewGunManager.h"

#include "GameLib/GameObjectExtension.h"
#include "GameLib/TransformHelper.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/tools/BaseLaser.h"
#include "game/tools/GunControl.h"

REGISTER_COMPONENT(PreviewGunManager);

void PreviewGunManager::SerializeFields(engine::Archive& a) {
    a.Field("Root", Root);
    a.Field("gunGroup", gunGroup);
    a.Field("containerGun", containerGun);
    a.Field("scannerGroup", scannerGroup);
    a.Field("containerScanner", containerScanner);
    a.Field("stageCamera", stageCamera);
    a.Field("fxWin", fxWin);
}

void PreviewGunManager::Awake() {
    if (engine::GameObject* root = Root.Get()) root->SetActive(false);
}

// Records the requested index and tells the caller whether to build. A matching index is not
// enough: after a failed build the model is null, so the next show of the same item tries again.
bool PreviewGunManager::Switch(Shown& shown, const ConfigGun& config) {
    if (shown.index == config.index && shown.model) return false;
    shown.index = config.index;
    return true;
}

engine::GameObject* PreviewGunManager::Build(const ConfigGun& config, engine::Transform* container,
                                             engine::Quaternion rotation) {
    if (!container) {
        engine::Log::Error("PreviewGunManager: no container for item {}", config.index);
        return nullptr;
    }
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once. The old model goes before the new one loads, so a failed load leaves no earlier item
    // on show.
    for (int i = container->childCount() - 1; i >= 0; --i) engine::Destroy(container->GetChild(i)->gameObject());
    engine::GameObject* model = config.prefabGun.Instantiate(container);
    if (!model) {
        engine::Log::Error("PreviewGunManager: item {} has no shop model '{}'", config.index, config.prefabGun.path);
        return nullptr;
    }
    model->transform()->SetLocalPosition(engine::Vector3(0));
    model->transform()->SetRotation(rotation);
    GameLib::GameObjectExtension::SetLayerRecursively(model, STAGE_LAYER);
    return model;
}

void PreviewGunManager::ShowGun(const ConfigGun& config) {
    if (engine::GameObject* group = gunGroup.Get()) group->SetActive(true);
    if (engine::GameObject* group = scannerGroup.Get()) group->SetActive(false);
    if (!Switch(_configGun, config)) return;
    engine::GameObject* model = Build(config, containerGun.Get(), engine::Quaternion(1, 0, 0, 0));
    _configGun.model = model;
    if (!model) return;
    engine::Transform* firePoint = GameLib::TransformHelper::FindDeepChild(model->transform(), "firePoint");
    if (!firePoint) {
        engine::Log::Warning("PreviewGunManager: gun {} has no \"firePoint\"; its beam starts at the model", config.index);
        firePoint = model->transform();
    }
    // FireWhenGrown finds this node again by its name, so both strings must stay the same. It is
    // created after Build has set the layers and therefore needs its own.
    engine::GameObject* shootPoint = engine::GameObject::Create("shootPoint", firePoint);
    shootPoint->transform()->SetLocalPosition(SHOOT_POINT);
    shootPoint->SetLayer(STAGE_LAYER);
    model->transform()->SetLocalScale(engine::Vector3(0));
    GunControl* control = model->GetComponent<GunControl>();
    // The beam stays off while the gun grows; FireWhenGrown turns it on.
    if (BaseLaser* laser = control ? control->laser.Get() : nullptr) laser->gameObject()->SetActive(false);
    FireWhenGrown(model);
}

// Grows the gun in unscaled time, so a paused game does not hold it up, and fires at the end.
void PreviewGunManager::FireWhenGrown(engine::GameObject* model) {
    // The callback holds a reference it checks again, because another gun may replace this one
    // before the growth ends.
    engine::Ref<engine::GameObject> grown = model;
    engine::Tweens::Scale(model->transform(), 1.0f, POP_DURATION).SetUpdate(true).OnComplete([grown] {
        engine::GameObject* gun = grown.Get();
        GunControl* control = gun ? gun->GetComponent<GunControl>() : nullptr;
        BaseLaser* laser = control ? control->laser.Get() : nullptr;
        if (!laser) return;
        engine::Transform* shootPoint = GameLib::TransformHelper::FindDeepChild(gun->transform(), "shootPoint");
        laser->gameObject()->SetActive(true);
        // The beam takes its direction from the model's first child rather than from the model's
        // root.
        if (gun->transform()->childCount() > 0) laser->transform()->SetRotation(gun->transform()->GetChild(0)->rotation());
        laser->Shoot(shootPoint);
        if (engine::Transform* flash = GameLib::TransformHelper::FindDeepChild(laser->transform(), "Flash"))
            flash->SetLocalEulerAngles(FLASH_ROTATION);
    });
}

void PreviewGunManager::ShowScanner(const ConfigGun& config) {
    if (engine::GameObject* group = scannerGroup.Get()) group->SetActive(true);
    if (engine::GameObject* group = gunGroup.Get()) group->SetActive(false);
    // A scanner has no entrance: it stands at full size as soon as it is built.
    if (!Switch(_configScanner, config)) return;
    _configScanner.model = Build(config, containerScanner.Get(), engine::EulerToQuat(SCANNER_ROTATION));
}
