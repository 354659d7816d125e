/*
 * Adds itself to LevelController's jammer list at start, and AnyJamming reads that list. The
 * effect over the prop is made later, by a routine that waits for the game to load. DestroyJammer
 * hides the effect, shrinks the prop and then switches the object off.
 */
#include "game/tools/Jammer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"

REGISTER_COMPONENT(Jammer);

void Jammer::Serialize(engine::Archive& a) { a.Field("isJamming", isJamming); }

bool Jammer::AnyJamming() {
    for (const auto& ref : LevelController::jammers)
        if (Jammer* jammer = ref.Get(); jammer && jammer->isJamming) return true;
    return false;
}

void Jammer::Start() {
    LevelController::jammers.emplace_back(this);
    StartCoroutine(SetUp());
}

engine::Routine Jammer::SetUp() {
    while (!GameManager::isLoaded) co_await engine::NextFrame{};
    engine::GameObject* effect = ConfigManager::I()->broadcastEffect.Instantiate(transform());
    // Leaves broadcastEffect empty, which CRDestroy accepts.
    if (!effect) co_return;
    effect->transform()->SetLocalPosition({0, EFFECT_HEIGHT, 0});
    broadcastEffect = effect;
}

void Jammer::DestroyJammer() { StartCoroutine(CRDestroy()); }

engine::Routine Jammer::CRDestroy() {
    if (engine::GameObject* effect = broadcastEffect.Get()) effect->SetActive(false);
    // The callback runs half a second later, so it holds a reference it can check in case the
    // jammer is gone by then.
    engine::Ref<Jammer> self = this;
    engine::Tweens::Scale(transform(), SHRINK_SCALE, SHRINK_SECONDS)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete([self] {
            Jammer* jammer = self.Get();
            if (!jammer) return;
            // Cleared only when the shrink ends, so the jammer still counts in AnyJamming while it
            // shrinks.
            jammer->isJamming = false;
            jammer->gameObject()->SetActive(false);
            engine::Vector3 at = jammer->transform()->position() + engine::Vector3(0, DEAD_EFFECT_HEIGHT, 0);
            ConfigManager::I()->deadEffect.Instantiate(at, engine::Quaternion(1, 0, 0, 0));
        });
    // Ends after one frame while the tween runs on, so awaiting this routine does not wait for the
    // destruction.
    co_await engine::NextFrame{};
}
