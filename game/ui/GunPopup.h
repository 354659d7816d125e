#pragma once
// The gun shop ("GunPopup", isGun set) and the scanner shop ("ScannerPopup"): the catalogue
// as a list of entries, the selected item turning on the preview stage, and the buttons to
// equip it, buy it for coins, unlock a ready one or try a locked one for a level after a
// rewarded ad, and to add coins. Every change of ownership or equipment is saved at once; a
// purchase stores its coins and its unlock in one preference batch.
#include <string>
#include <vector>

#include "GameLib/BaseUIAnimMenu.h"
#include "GameLib/ButtonChangeState.h"
#include "GameLib/PrefabRef.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/core/ConfigGun.h"
#include "game/ui/CoinHolder.h"
#include "game/ui/GunItemUi.h"

class GunPopup : public GameLib::BaseUIAnimMenu {
public:
    static constexpr int PRICE = 3000;
    static constexpr int ADD_COIN = 1000;
    static constexpr int BUY_ON_FROM = 1000;  // the buy button looks affordable from here
    static constexpr float ENTRY_DELAY = 0.05f;  // between entries popping in
    static constexpr float ENTRY_FADE = 0.2f;
    static constexpr float ENTRY_GROW = 0.3f;
    static constexpr float ENTRY_START_SCALE = 0.2f;

    bool isGun = true;
    engine::Ref<engine::ParticleSystem> FxWin;  // the stage's effect when the template has none
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Button> buttonUse;
    engine::Ref<GameLib::ButtonChangeState> buttonBuyGun;
    engine::Ref<engine::Button> buttonAddCoin;
    engine::Ref<CoinHolder> coinHolder;
    GameLib::PrefabRef prefab;  // the list entry
    engine::Ref<engine::Transform> container;
    // Beside the written ones: the stage's picture, and the two rewarded-ad buttons.
    engine::Ref<engine::RawImage> imgPreview;
    engine::Ref<engine::Button> buttonWatchAds;  // unlock a ready item
    engine::Ref<engine::Button> buttonTry;       // try a locked item for one level
    // The list's grid: entries fill rows of `columns` cells, centred on the container.
    int columns = 4;
    engine::Vector2 cellSize{240, 240};

    engine::Ref<GunItemUi> SelectedGun;

    void Init(const GameLib::MenuParams& initParams) override;
    void Pop() override;
    void HandleSafeChoice() override { OnButtonCloseClick(); }

    void InitGuns();
    void OnSelect(GunItemUi* entry);
    void UpdateUI();
    void UpdateButtonState();
    // An entry was clicked: shows its item, logs, selects it.
    void OnItemClick(GunItemUi* entry);

    void OnButtonUseClick();
    void OnButtonBuyClick();
    void OnButtonCloseClick();
    void OnButtonAddCoinClick();
    void OnButtonWatchAdsClick(bool success);
    void OnButtonTryClick(bool success);

    const std::vector<engine::Ref<GunItemUi>>& entries() const { return _gunItemUis; }

    void Awake() override;
    SERIALIZE_FIELDS(GunPopup, GameLib::BaseUIAnimMenu);

private:
    const std::vector<ConfigGun>* Catalogue() const;
    const char* ScreenName() const { return isGun ? "gun_popup" : "scanner_popup"; }
    const char* Kind() const { return isGun ? "gun" : "scanner"; }
    int& EquippedIndex() const;
    void ShowOnStage(const ConfigGun& config);
    void PlaceInGrid(engine::GameObject* entry, size_t k, size_t count) const;
    void Equip(const GunItemUi& entry);
    void PlayFx();

    std::vector<engine::Ref<GunItemUi>> _gunItemUis;
    bool _buying = false;  // a purchase's count is running
};
