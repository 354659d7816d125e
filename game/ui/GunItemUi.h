#pragma once
// One entry of the shop's list (a button): the item's picture on a background that says
// whether it is equipped, selected, owned, ready to unlock or locked. A click shows the item on
// the stage and selects it.
#include <string>

#include "GameLib/BaseUIComp.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/ConfigGun.h"
#include "game/core/GunUnlockSave.h"

class GunPopup;

class GunItemUi : public GameLib::BaseUIComp {
public:
    static constexpr float PUNCH_SCALE = 1.1f;
    static constexpr float PUNCH_DURATION = 0.1f;

    engine::Ref<engine::Transform> modelContainer;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgBg;
    std::string spriteUsed;
    std::string spriteLocked;
    std::string spriteReadyToUnlock;
    std::string spriteSelected;

    GunUnlockSave unlockData;  // as the save record held it at the last refresh
    ConfigGun Config;

    void SetData(const ConfigGun& config, GunPopup* gunPopup);
    // Takes the item's record from the save data and redraws the entry.
    void UpdateUI();
    // The item is the equipped one of its kind.
    bool IsEquipped() const;
    // The item's record in the save data (null when the record list is too short).
    GunUnlockSave* Record() const;

    void Awake() override;
    SERIALIZE_FIELDS(GunItemUi, GameLib::BaseUIComp);

private:
    void OnClick();

    engine::Ref<GunPopup> _gunPopup;
};
