/*
 * Reports the loss as the popup opens and replays the level after a tap. Init logs the result and
 * arms the button before the nodes pop in; the first tap disarms it, and CloseThen starts the
 * replay once the popup has shrunk away.
 */
#include "game/ui/LosePopup.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/analytics/GameAnalytics.h"
#include "game/core/LevelManger.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CoinHolder.h"

REGISTER_COMPONENT(LosePopup);
REGISTER_UI_METHOD(LosePopup, OnButtonTryAgain);

void LosePopup::SerializeFields(engine::Archive& a) {
    a.Field("buttonTryAgain", buttonTryAgain);
    a.Field("coinHolder", coinHolder);
}

void LosePopup::Init(const GameLib::MenuParams& initParams) {
    LevelResultPopup::Init(initParams);
    if (CoinHolder* holder = coinHolder.Get()) holder->GetCoin();
    LevelManger* level = LevelManger::I();
    // With 5 aliens in total and 2 remaining, 3 is logged.
    int zapped = level->totalAliens - level->remainAliens;  // aliens zapped before the loss
    if (level->isLevelBonus) GameAnalytics::LogLevelBonusFailed(level->currentLevelIndex, level->currentLevelStep, zapped);
    else GameAnalytics::LogLevelFailed(level->currentLevelIndex, level->currentLevelStep, zapped);
    SoundManager::I()->PlayVibrationEffect();
    // The button's own flag is the guard against a second tap, so each opening has to set it
    // again.
    if (engine::Button* retry = buttonTryAgain.Get()) retry->interactable = true;
    PopIn();
}

void LosePopup::OnButtonTryAgain() {
    engine::Button* retry = buttonTryAgain.Get();
    if (retry && !retry->interactable) return;
    if (retry) retry->interactable = false;
    SoundManager::Play(&SoundManager::click);
    CloseThen([] { LevelManger::I()->ReplayLevel(); });
}
