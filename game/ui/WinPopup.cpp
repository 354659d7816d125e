#include "game/ui/WinPopup.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/analytics/GameAnalytics.h"
#include "game/core/LevelManger.h"
#include "game/sound/SoundManager.h"

REGISTER_COMPONENT(WinPopup);
REGISTER_UI_METHOD(WinPopup, OnButtonNextClick);

void WinPopup::SerializeFields(engine::Archive& a) {
    a.Field("buttonNext", buttonNext);
}

void WinPopup::Init(const GameLib::MenuParams& initParams) {
    LevelResultPopup::Init(initParams);
    LevelManger* level = LevelManger::I();
    if (level->isLevelBonus) GameAnalytics::LogLevelBonusPassed(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    else GameAnalytics::LogLevelPassed(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    SoundManager::I()->PlayVibrationEffect();
    if (engine::Button* next = buttonNext.Get()) next->interactable = true;
    PopIn();
}

void WinPopup::OnButtonNextClick() {
    SoundManager::Play(&SoundManager::click);
    if (engine::Button* next = buttonNext.Get()) next->interactable = false;
    CloseThen([] { LevelManger::I()->NextLevel(); });
}
