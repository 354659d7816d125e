/*
 * Draws one shop entry from the save data and passes its clicks to the popup. SetData must come
 * first, because Record and IsEquipped use the configuration's index and kind to choose between
 * gun and scanner data. UpdateUI derives the pictures afresh from those two and the popup's
 * selection, so it has to run after either changes.
 */
#include "game/ui/GunItemUi.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/GameData.h"
#include "game/ui/GunPopup.h"

REGISTER_COMPONENT(GunItemUi);

void GunItemUi::SerializeFields(engine::Archive& a) {
    a.Field("modelContainer", modelContainer);
    a.Field("imgIcon", imgIcon);
    a.Field("imgBg", imgBg);
    a.Field("spriteUsed", spriteUsed);
    a.Field("spriteLocked", spriteLocked);
    a.Field("spriteReadyToUnlock", spriteReadyToUnlock);
    a.Field("spriteSelected", spriteSelected);
}

void GunItemUi::Awake() {
    // Counts down so that the remaining indices hold even if a destroyed child leaves the list at
    // once.
    if (engine::Transform* container = modelContainer.Get())
        for (int i = container->childCount() - 1; i >= 0; --i) engine::Destroy(container->GetChild(i)->gameObject());
    if (engine::Button* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void GunItemUi::SetData(const ConfigGun& config, GunPopup* gunPopup) {
    Config = config;
    _gunPopup = gunPopup;
}

GunUnlockSave* GunItemUi::Record() const {
    GameDataSave& data = GameData::I()->data;
    std::vector<GunUnlockSave>& records = Config.isGun ? data.gunUnlockSaves : data.scannerUnlockSaves;
    // Points into the save vector itself: writes through it change the save data, and it must not
    // be kept across a resize of that vector.
    return Config.index >= 0 && size_t(Config.index) < records.size() ? &records[size_t(Config.index)] : nullptr;
}

bool GunItemUi::IsEquipped() const {
    const GameDataSave& data = GameData::I()->data;
    return Config.index == (Config.isGun ? data.currentGunIndex : data.currentScannerIndex);
}

void GunItemUi::UpdateUI() {
    const GunUnlockSave* record = Record();
    unlockData = record ? *record : GunUnlockSave{};
    GunPopup* popup = _gunPopup.Get();
    const bool selected = popup && popup->SelectedGun.Get() == this;
    const bool owned = unlockData.isUnlocked || unlockData.isTrial;
    std::string background;
    // The order decides ties: an owned, equipped item shows `spriteUsed` even while selected, and
    // selection hides the ready and locked backgrounds.
    if (owned && IsEquipped()) background = spriteUsed;
    else if (selected) background = spriteSelected;
    else if (owned || unlockData.isReadyToUnlock) background = spriteReadyToUnlock;
    else background = spriteLocked;
    if (engine::Image* bg = imgBg.Get()) bg->sprite = background;
    if (engine::Image* icon = imgIcon.Get()) {
        icon->sprite = owned || unlockData.isReadyToUnlock ? Config.spriteOn : Config.spriteOff;
        // Follows the sprite change because the native size comes from the sprite.
        icon->SetNativeSize();
    }
}

void GunItemUi::OnClick() {
    GunPopup* popup = _gunPopup.Get();
    if (!popup) return;
    popup->OnItemClick(this);
    engine::TweenManager::Current()->Kill(this);
    // A punch cut short would leave the scale at, say, 1.06, and the next one would return there.
    // The popup's opening growth has the same target and is ended too.
    transform()->SetLocalScale(engine::Vector3(1));
    engine::Tweens::Scale(transform(), PUNCH_SCALE, PUNCH_DURATION).SetLoops(2, engine::LoopType::Yoyo).SetUpdate(true).SetTarget(this);
}
