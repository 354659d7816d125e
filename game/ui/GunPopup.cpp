/*
 * Runs the shop for one kind of item, guns or scanners as `isGun` says: a grid of entries, a
 * preview stage and the buttons for the selected item. Awake builds the entries once; each Init
 * replays their entrance, selects the equipped item and shows it on the stage. Clicks come back
 * through OnItemClick to OnSelect, which sets the buttons and redraws the list. The button
 * handlers change the save data in memory, store it with GameData's Save and then refresh the
 * display from the changed records.
 */
#include "game/ui/GunPopup.h"

#include <algorithm>
#include <string>

#include "GameLib/GameObjectExtension.h"
#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMethods.h"
#include "engine/ui/UiTweens.h"
#include "game/analytics/GameAnalytics.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigScanners.h"
#include "game/core/GameData.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PreviewGunManager.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(GunPopup);
// Use and Buy are not registered here because Awake attaches their handlers in code.
REGISTER_UI_METHOD(GunPopup, OnButtonCloseClick);
REGISTER_UI_METHOD(GunPopup, OnButtonAddCoinClick);
REGISTER_UI_METHOD(GunPopup, OnButtonWatchAdsClick);
REGISTER_UI_METHOD(GunPopup, OnButtonTryClick);

void GunPopup::SerializeFields(engine::Archive& a) {
    a.Field("isGun", isGun);
    a.Field("FxWin", FxWin);
    a.Field("buttonClose", buttonClose);
    a.Field("buttonUse", buttonUse);
    a.Field("buttonBuyGun", buttonBuyGun);
    a.Field("buttonAddCoin", buttonAddCoin);
    a.Field("coinHolder", coinHolder);
    a.Field("prefab", prefab);
    a.Field("container", container);
    a.Field("imgPreview", imgPreview);
    a.Field("buttonWatchAds", buttonWatchAds);
    a.Field("buttonTry", buttonTry);
    a.Field("columns", columns);
    a.Field("cellSize", cellSize);
}

namespace {
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}
void LogClick(const char* screen, const std::string& button) { GameAnalytics::LogButtonClick(screen, button); }
}  // namespace

// Null when the configuration is not available, so callers must check. Both kinds share the
// ConfigGun type, which lets the rest of the popup treat them alike.
const std::vector<ConfigGun>* GunPopup::Catalogue() const {
    if (isGun) {
        ConfigGuns* guns = ConfigGuns::E();
        return guns ? &guns->guns : nullptr;
    }
    ConfigScanners* scanners = ConfigScanners::E();
    return scanners ? &scanners->guns : nullptr;
}

// Hands out a reference into the save data although the method is const, so Equip can assign
// through it.
int& GunPopup::EquippedIndex() const {
    GameDataSave& data = GameData::I()->data;
    return isGun ? data.currentGunIndex : data.currentScannerIndex;
}

// ---- creation and opening -----------------------------------------------------------------

void GunPopup::Awake() {
    InitGuns();
    if (engine::Button* use = buttonUse.Get()) use->onClick.AddListener([this] { OnButtonUseClick(); });
    if (GameLib::ButtonChangeState* buy = buttonBuyGun.Get()) buy->AddEventOnClickButton([this] { OnButtonBuyClick(); });
    // The stage's effect is only a fallback for a template that sets none of its own.
    if (!FxWin) FxWin = PreviewGunManager::I()->fxWin;
}

void GunPopup::InitGuns() {
    _gunItemUis.clear();
    engine::Transform* list = container.Get();
    if (!list) {
        engine::Log::Error("GunPopup: no list container");
        return;
    }
    for (int i = list->childCount() - 1; i >= 0; --i) engine::Destroy(list->GetChild(i)->gameObject());
    const std::vector<ConfigGun>* catalogue = Catalogue();
    if (!catalogue) return;  // logged by the catalogue
    for (const ConfigGun& config : *catalogue) {
        engine::GameObject* entryObject = prefab.Instantiate(list);
        GunItemUi* entry = entryObject ? entryObject->GetComponent<GunItemUi>() : nullptr;
        if (!entry) {
            engine::Log::Error("GunPopup: the list entry '{}' has no GunItemUi", prefab.path);
            if (entryObject) engine::Destroy(entryObject);
            // Stops rather than skips: the entries come from one prefab, so the next would fail
            // too, and a gap would shift later entries away from their catalogue positions, by
            // which Init looks them up.
            return;
        }
        entry->SetData(config, this);
        // The size before the push is this entry's own position, counted from 0.
        PlaceInGrid(entryObject, _gunItemUis.size(), catalogue->size());
        GameLib::GameObjectExtension::SetLayerRecursively(entryObject, PreviewGunManager::STAGE_LAYER);
        _gunItemUis.push_back(entry);
    }
}

void GunPopup::PlaceInGrid(engine::GameObject* entry, size_t k, size_t count) const {
    engine::RectTransform* cell = engine::RectTransformOf(entry);
    if (!cell) return;
    // A column count of zero or less becomes 1, which keeps the divisions below valid.
    const size_t perRow = size_t(std::max(columns, 1));
    // Rounds up, so a partly filled row counts: 8 entries in 3 columns give (8 + 2) / 3 = 3 rows.
    const size_t rows = (count + perRow - 1) / perRow;
    const float column = float(k % perRow), row = float(k / perRow);
    // Centres the full grid on the container's anchor, with y growing upwards. In that 3 by 3 grid
    // entry 0 sits one cell left and one up, and entry 7, in column 1 of row 2, sits at x 0 and
    // one cell down. A short last row fills from the left.
    cell->SetAnchoredPosition({(column - float(perRow - 1) / 2) * cellSize.x, (float(rows - 1) / 2 - row) * cellSize.y});
}

void GunPopup::Init(const GameLib::MenuParams& initParams) {
    PreviewGunManager* stage = PreviewGunManager::I();
    // Pop switches the stage root off, so each opening has to switch it on again.
    if (engine::GameObject* root = stage->Root.Get()) root->SetActive(true);
    BaseUIAnimMenu::Init(initParams);
    SelectedGun = nullptr;
    // If the last purchase's callback never ran, the flag would still be set and OnButtonBuyClick
    // would refuse every purchase.
    _buying = false;
    if (engine::RawImage* preview = imgPreview.Get())
        if (engine::Camera* camera = stage->stageCamera.Get()) preview->SetTexture(camera->targetTexture.Get());

    for (size_t k = 0; k < _gunItemUis.size(); ++k) {
        GunItemUi* entry = _gunItemUis[k].Get();
        if (!entry) continue;
        const float delay = float(k) * ENTRY_DELAY;
        engine::TweenManager::Current()->Kill(entry);  // a reopening overtakes the last one's
        if (engine::CanvasGroup* group = entry->GetComponent<engine::CanvasGroup>()) {
            // Transparency and start scale are set before the delayed tweens, so an entry stays
            // hidden until its turn instead of showing its old state.
            group->alpha = 0;
            engine::Tweens::Fade(group, 1, ENTRY_FADE).SetEase(engine::Ease::Linear).SetDelay(delay).SetUpdate(true).SetTarget(entry);
        }
        entry->transform()->SetLocalScale(engine::Vector3(ENTRY_START_SCALE));
        engine::Tweens::Scale(entry->transform(), 1.0f, ENTRY_GROW).SetDelay(delay).SetUpdate(true).SetTarget(entry);
    }

    if (!_gunItemUis.empty()) {
        int index = EquippedIndex();
        if (index < 0 || size_t(index) >= _gunItemUis.size()) {
            engine::Log::Warning("GunPopup: the equipped {} {} is not in the catalogue; showing item 0", Kind(), index);
            // Changes only what is displayed; the saved index stays as it is until an item is
            // equipped.
            index = 0;
        }
        SelectedGun = _gunItemUis[size_t(index)];
        if (GunItemUi* selected = SelectedGun.Get()) ShowOnStage(selected->Config);
    }
    UpdateButtonState();
    if (CoinHolder* coins = coinHolder.Get()) coins->GetCoin();
    // Comes after the selection is settled, since the buttons depend on that entry's record.
    OnSelect(SelectedGun.Get());
    UpdateUI();
    Show(nullptr);
}

void GunPopup::Pop() {
    BaseUIAnimMenu::Pop();
    if (engine::GameObject* root = PreviewGunManager::I()->Root.Get()) root->SetActive(false);
}

void GunPopup::ShowOnStage(const ConfigGun& config) {
    if (isGun) PreviewGunManager::I()->ShowGun(config);
    else PreviewGunManager::I()->ShowScanner(config);
}

// ---- the list -----------------------------------------------------------------------------

void GunPopup::OnItemClick(GunItemUi* entry) {
    ShowOnStage(entry->Config);
    LogClick(ScreenName(), (isGun ? "choose_gun_" : "choose_scanner_") + std::to_string(entry->Config.index));
    OnSelect(entry);
}

void GunPopup::OnSelect(GunItemUi* entry) {
    // Stored before the redraw below, because each entry compares itself with SelectedGun to
    // choose its background.
    SelectedGun = entry;
    if (entry) {
        const GunUnlockSave* record = entry->Record();
        const GunUnlockSave r = record ? *record : GunUnlockSave{};
        const bool owned = r.isUnlocked || r.isTrial;
        const bool equipped = entry->IsEquipped();
        // An owned item offers Use only while it is not the equipped one. An item not owned offers
        // Buy and the ad once it is ready to unlock, and the trial before that. A missing record
        // counts as a default one.
        SetShown(buttonUse, owned ? !equipped : !r.isReadyToUnlock && equipped);
        if (GameLib::ButtonChangeState* buy = buttonBuyGun.Get()) buy->gameObject()->SetActive(!owned && r.isReadyToUnlock);
        SetShown(buttonWatchAds, !owned && r.isReadyToUnlock);
        SetShown(buttonTry, !owned && !r.isReadyToUnlock);
    }
    UpdateUI();
}

void GunPopup::UpdateUI() {
    for (const auto& entry : _gunItemUis)
        if (GunItemUi* e = entry.Get()) e->UpdateUI();
}

void GunPopup::UpdateButtonState() {
    // Sets only the look of the button; OnButtonBuyClick compares the balance with PRICE itself.
    if (GameLib::ButtonChangeState* buy = buttonBuyGun.Get()) buy->ChangeState(CoinHolder::Balance() >= BUY_ON_FROM);
}

// Changes memory only, so each caller saves afterwards.
void GunPopup::Equip(const GunItemUi& entry) { EquippedIndex() = entry.Config.index; }

void GunPopup::PlayFx() {
    if (engine::ParticleSystem* fx = FxWin.Get()) fx->Play();
}

// ---- buttons ------------------------------------------------------------------------------

void GunPopup::OnButtonUseClick() {
    GunItemUi* entry = SelectedGun.Get();
    if (!entry) return;
    const int index = entry->Config.index;
    LogClick(ScreenName(), (isGun ? "button_use_gun_" : "button_use_scanner_") + std::to_string(index));
    GameDataSave& data = GameData::I()->data;
    Equip(*entry);
    // A trial item is only lent: the last owned one stays what a trial falls back to.
    if (const GunUnlockSave* record = entry->Record(); record && record->isUnlocked)
        (isGun ? data.oldGunIndex : data.oldScanIndex) = index;
    SoundManager::I()->PlayVibrationEffect();
    GameData::I()->Save();
    SetShown(buttonUse, false);
    UpdateUI();
}

void GunPopup::OnButtonBuyClick() {
    GunItemUi* entry = SelectedGun.Get();
    if (!entry) return;
    LogClick(ScreenName(), (isGun ? "button_buy_gun_" : "button_buy_scanner_") + std::to_string(entry->Config.index));
    GunUnlockSave* record = entry->Record();
    CoinHolder* coins = coinHolder.Get();
    // Every refusal comes before the first write. `_buying` turns away a second press while the
    // coins of the last purchase are still counting down.
    if (_buying || !record || record->isUnlocked || !coins || CoinHolder::Balance() < PRICE) return;

    // The coins and the unlock land together or not at all.
    GameData* game = GameData::I();
    // A full copy, since the unlock and the equipped index both change before it is known whether
    // they can be stored.
    const GameDataSave before = game->data;
    // Opened before DecreaseCoin, which writes the new balance during the call, so that the coins
    // and the save fall into the same batch.
    engine::PlayerPrefs::Batch batch;
    engine::Ref<GunPopup> self = this;
    // The returned routine only animates the label, so it is held back and started after the
    // commit. Its callback runs later still and therefore reaches the popup by handle.
    engine::Routine count = coins->DecreaseCoin(PRICE, [self] {
        if (GunPopup* popup = self.Get()) {
            popup->_buying = false;
            if (CoinHolder* holder = popup->coinHolder.Get()) holder->GetCoin();
        }
    });
    record->isUnlocked = true;
    Equip(*entry);
    game->Save();
    if (!batch.Commit()) {
        // Replaces the record lists as well, so `record` must not be used from here on; OnSelect
        // looks the record up again.
        game->data = before;
        engine::Log::Error("GunPopup: the purchase of {} {} could not be stored; nothing was bought", Kind(),
                           entry->Config.index);
        coins->GetCoin();
        OnSelect(entry);
        return;
    }
    // Set only after the commit, so a failed purchase does not block the next try. The routine's
    // callback clears it.
    _buying = true;
    if (GameLib::ButtonChangeState* buy = buttonBuyGun.Get()) buy->gameObject()->SetActive(false);
    StartCoroutine(std::move(count));
    PlayFx();
    UpdateUI();
    UpdateButtonState();
    OnSelect(entry);
}

void GunPopup::OnButtonWatchAdsClick(bool success) {
    GunItemUi* entry = SelectedGun.Get();
    GunUnlockSave* record = entry ? entry->Record() : nullptr;
    // A record exists only if there is an entry, so this one test also covers the use of `*entry`
    // below.
    if (!success || !record) return;
    PlayFx();
    record->isUnlocked = true;
    Equip(*entry);
    GameData::I()->Save();
    UpdateUI();
    OnSelect(entry);
}

void GunPopup::OnButtonTryClick(bool success) {
    GunItemUi* entry = SelectedGun.Get();
    GunUnlockSave* record = entry ? entry->Record() : nullptr;
    if (!success || !record) return;
    PlayFx();
    // Leaves isUnlocked false: the entry counts as owned for the buttons and the list, but
    // OnButtonUseClick does not record it as the item to fall back to.
    record->isTrial = true;
    Equip(*entry);
    SoundManager::I()->PlayVibrationEffect();
    GameData::I()->Save();
    UpdateUI();
    OnSelect(entry);
}

void GunPopup::OnButtonAddCoinClick() {
    LogClick(ScreenName(), "button_add_coin");
    CoinHolder* coins = coinHolder.Get();
    if (!coins) return;
    engine::Ref<GunPopup> self = this;
    // The coins are stored by this call, but the Buy button's state follows only in the callback,
    // once the label has finished counting.
    StartCoroutine(coins->IncreaseCoin(ADD_COIN, [self] {
        if (GunPopup* popup = self.Get()) {
            popup->UpdateButtonState();
            if (CoinHolder* holder = popup->coinHolder.Get()) holder->GetCoin();
            popup->UpdateUI();
        }
    }));
}

void GunPopup::OnButtonCloseClick() {
    LogClick(ScreenName(), isGun ? "button_close_gun_popup" : "button_close_scanner_popup");
    SoundManager::Play(&SoundManager::click);
    // This menu leaves before the home menu is pushed, so switching off the stage comes before the
    // home menu opens.
    Pop();
    GameLib::UIManager::Push(UIDefine::HomeMenu);
}
