/*
 * Shows the level name, grows the menu in and, on a tap of the start button, turns the menu into a
 * running step. Awake wires the button and the level-loaded event, and OnDestroy removes the
 * latter. The tap logs the start, hides and pops the menu, then starts the rig's route coroutine.
 */
#include "game/ui/HomeMenu.h"

#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelManger.h"
#include "game/analytics/GameAnalytics.h"

REGISTER_COMPONENT(HomeMenu);

void HomeMenu::SerializeFields(engine::Archive& a) {
    a.Field("buttonTabToStart", buttonTabToStart);
    a.Field("textLevel", textLevel);
}

void HomeMenu::Awake() {
    if (engine::Button* start = buttonTabToStart.Get()) {
        // Holds a Ref rather than a bare this, so a click after the menu is gone does nothing.
        engine::Ref<HomeMenu> self = this;
        start->onClick.AddListener([self] {
            if (HomeMenu* menu = self.Get()) menu->OnButtonTabToStartClick();
        });
    }
    engine::Ref<HomeMenu> self = this;
    _onLevelLoaded = LevelManger::OnLevelLoaded.Add([self] {
        if (HomeMenu* menu = self.Get()) menu->ShowLevelName();
    });
    if (engine::Text* label = textLevel.Get()) label->gameObject()->SetActive(false);
}

void HomeMenu::OnDestroy() { LevelManger::OnLevelLoaded.Remove(_onLevelLoaded); }

void HomeMenu::ShowLevelName() {
    if (engine::Text* label = textLevel.Get()) label->text = LevelManger::previousLevel;
}

void HomeMenu::Init(const GameLib::MenuParams& initParams) {
    ShowLevelName();
    BaseUIAnimMenu::Init(initParams);
    // Zeroed before RunScaleAnim, so the nodes grow from nothing instead of starting at full size.
    for (const auto& node : scaleList)
        if (engine::Transform* t = node.Get()) t->SetLocalScale(engine::Vector3(0));
    RunScaleAnim(1, engine::Ease::OutBack);
}

void HomeMenu::OnButtonTabToStartClick() {
    GameAnalytics::LogButtonClick("main_menu", "button_tab_to_start");
    LevelManger* level = LevelManger::I();
    if (level->isLevelBonus) GameAnalytics::LogLevelBonus(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    else GameAnalytics::LogLevelStart(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    engine::Ref<HomeMenu> self = this;
    Hide([self] {
        if (HomeMenu* menu = self.Get()) menu->Pop();
        ILevelPlayer* rig = LevelManger::I()->player();
        if (!rig) {
            engine::Log::Warning("HomeMenu: no player rig to start the level with");
            return;
        }
        // Runs on GameManager, not on this menu, which has just been popped and may be gone.
        GameManager::I()->StartCoroutine(rig->CRMoveRoute());
    });
}
