/*
 * Offers a bonus level after a win and acts on one choice only. Init resets the buttons and the
 * choice; each handler must then pass Choose, which accepts the first press and refuses later
 * ones, before CloseThen closes the popup and moves to the next level.
 */
#include "game/ui/LevelBonusPopup.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/core/GameData.h"
#include "game/core/LevelManger.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CoinHolder.h"

REGISTER_COMPONENT(LevelBonusPopup);
REGISTER_UI_METHOD(LevelBonusPopup, OnButtonTryLevelBonus);
REGISTER_UI_METHOD(LevelBonusPopup, Skip);

void LevelBonusPopup::SerializeFields(engine::Archive& a) {
    a.Field("buttonTryAgain", buttonTryAgain);
    a.Field("skipBtn", skipBtn);
    a.Field("coinHolder", coinHolder);
}

void LevelBonusPopup::SetButtonsInteractable(bool interactable) {
    if (engine::Button* play = buttonTryAgain.Get()) play->interactable = interactable;
    if (engine::Button* skip = skipBtn.Get()) skip->interactable = interactable;
}

void LevelBonusPopup::Init(const GameLib::MenuParams& initParams) {
    LevelResultPopup::Init(initParams);
    SoundManager::I()->PlayVibrationEffect();
    SetButtonsInteractable(true);
    // Cleared on every opening, otherwise a reused popup would refuse both buttons.
    _chosen = false;
    if (CoinHolder* holder = coinHolder.Get()) holder->GetCoin();
    PopIn();
}

bool LevelBonusPopup::Choose() {
    if (_chosen) return false;
    _chosen = true;
    SetButtonsInteractable(false);
    SoundManager::Play(&SoundManager::click);
    return true;
}

void LevelBonusPopup::OnButtonTryLevelBonus() {
    if (!Choose()) return;
    CloseThen([] { LevelManger::I()->NextLevelBonus(); });
}

void LevelBonusPopup::Skip() {
    if (!Choose()) return;
    CloseThen([] {
        LevelManger* manager = LevelManger::I();
        // Declining drops both bonus flags and saves the next step, 4 becoming 5 for example,
        // before NextLevel runs, so the load starts from the updated state.
        manager->levelBonus = false;
        manager->winLevelBonus = false;
        GameData* saved = manager->gameData();
        saved->data.currentStep += 1;
        saved->Save();
        manager->NextLevel();
    });
}
