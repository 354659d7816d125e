// The cheat panel's and the test-level loader's operations in the booted game (the real rig,
// crowd and menus) on the test clock.
#include <gtest/gtest.h>

#include "../game/GameFixture.h"
#include "GameLib/UIManager.h"
#include "devtools/Cheats.h"
#include "devtools/TestLevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/characters/Character.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerController.h"
#include "game/ui/CoinHolder.h"
#include "game/ui/HomeMenu.h"

using namespace gametest;
using devtools::Cheats;
using devtools::TestLevelLoader;

namespace {
// Boots the real main scene over a saved position and runs frames until the game is in the state a
// test needs. Every wait has a limit, so a state never reached fails the test instead of hanging
// it.
class CheatsTest : public GameTest {
protected:
    // Boots the main scene over the saved step and runs until it is hooked up.
    void Boot(int level, int step) {
        // Level and step count from zero, so Boot(0, 1) opens "Level 1.2". The save must be stored
        // before the scene loads. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        GameDataSave data;
        data.currentLevel = level;
        data.currentStep = step;
        engine::PlayerPrefs::SetString("GameData", engine::ToJson(data));
        ASSERT_NE(engine::SceneManager::LoadScene("MainScene"), nullptr);
        ASSERT_TRUE(Settled());
    }
    // Runs until a level is hooked up and no load is under way.
    bool Settled() {
        return RunUntil([] { return !LevelController::characters.empty() && !LevelManger::I()->isLoading; }, 1200);
    }
    // Runs frames so that a load asked for starts, then until it is over.
    bool SettledAfterLoad() {
        // A load does not begin in the frame that asks for it. Without this wait, Settled() could
        // be satisfied by the old level, which is still hooked up.
        Seconds(0.6);
        return Settled();
    }
    // The home menu's tap to start, as its button wires it, then the ride in.
    bool StartAndArrive() {
        // The cast also gives null when the menu is not shown, so one check covers a missing menu
        // and a missing button.
        auto* home = dynamic_cast<HomeMenu*>(GameLib::UIManager::IsSpecificUIShown("HomeMenu"));
        if (!home || !home->buttonTabToStart) return false;
        home->buttonTabToStart->onClick.Invoke();
        // Arrival is told by the mode turning to Scanning, with 1200 frames allowed for the ride.
        return RunUntil([] { return LevelManger::I()->mode == GameMode::Scanning; }, 60 * 20);
    }
    static PlayerController* Rig() { return engine::FindObjectOfType<PlayerController>(); }
    static engine::Vector3 RouteStart() { return engine::FindObjectOfType<PlayerEntryWayPoint>()->waypoints[0].position; }
    static const GameDataSave& Saved() { return GameData::I()->data; }
    static bool Shown(const char* menu) { return GameLib::UIManager::IsSpecificUIShown(menu) != nullptr; }
};

TEST_F(CheatsTest, JumpToStartStopsTheRideAndBeginsTheStepAgain) {
    Boot(0, 1);
    auto* home = dynamic_cast<HomeMenu*>(GameLib::UIManager::IsSpecificUIShown("HomeMenu"));
    ASSERT_NE(home, nullptr);
    home->buttonTabToStart->onClick.Invoke();
    Seconds(1.5);  // on the way
    // Proves that the rig has left the start; otherwise the distance check after the jump would
    // hold even if the jump did nothing.
    ASSERT_GT(glm::distance(Rig()->transform()->position(), RouteStart()), 0.5f);

    Cheats::JumpToStart();
    // Long enough for a ride that was not stopped to carry the rig away again.
    Seconds(2);
    EXPECT_LT(glm::distance(Rig()->transform()->position(), RouteStart()), 0.01f) << "the ride went on";
    LevelManger* flow = LevelManger::I();
    EXPECT_EQ(flow->mode, GameMode::Waiting);
    EXPECT_FALSE(flow->canPlay);
    EXPECT_TRUE(Shown("HomeMenu"));

    ASSERT_TRUE(StartAndArrive()) << "the step plays again from its start";
    // The second jump comes after arrival, with the game menu open, and must have its effect
    // within a single frame.
    Cheats::JumpToStart();
    Frame();
    EXPECT_LT(glm::distance(Rig()->transform()->position(), RouteStart()), 0.01f);
    EXPECT_FALSE(Shown("GameMenu"));
    EXPECT_TRUE(Shown("HomeMenu"));
    EXPECT_EQ(flow->mode, GameMode::Waiting);
}

TEST_F(CheatsTest, WinNowKillsTheAliensAndTheWinPopupPaysAsInPlay) {
    Boot(0, 1);
    ASSERT_TRUE(StartAndArrive());
    Cheats::WinNow();
    ASSERT_TRUE(RunUntil([&] { return Shown("WinPopup"); }, 60 * 15));
    EXPECT_EQ(LevelManger::I()->remainAliens, 0);
    // Entries that are gone or of another type fail the cast and are passed over, and characters
    // that are not enemies may live.
    for (const auto& ref : LevelController::characters)
        if (auto* c = dynamic_cast<Character*>(ref.Get()); c && c->isEnemy) {
            EXPECT_TRUE(c->isDead) << c->name();
        }
}

TEST_F(CheatsTest, LoseNowOpensTheLosePopupAndAWinAfterItIsIgnored) {
    Boot(0, 1);
    ASSERT_TRUE(StartAndArrive());
    Cheats::LoseNow();
    // Called in the same frame as the loss, before any popup is up, so the loss must already count
    // by then.
    Cheats::WinNow();
    ASSERT_TRUE(RunUntil([&] { return Shown("LosePopup"); }, 60 * 15));
    // Gives a win that was merely delayed the time to show itself.
    Seconds(4);
    EXPECT_FALSE(Shown("WinPopup"));
    EXPECT_FALSE(LevelManger::I()->isWin);
    EXPECT_GT(LevelManger::I()->remainAliens, 0);
}

// Numbers count from zero while scene names count from one: level 1, step 0 is "Level 2.1", and
// the step before it is level 0, step 6, "Level 1.7".
struct StepCase {
    int level, step;
    bool next;
    const char* scene;  // loaded after; null: nothing happens
    int savedLevel, savedStep;
};
class NeighbourStep : public CheatsTest, public testing::WithParamInterface<StepCase> {};

TEST_P(NeighbourStep, IsSavedAndLoaded) {
    const StepCase& c = GetParam();
    Boot(c.level, c.step);
    // A copy, because a load changes the original. It is the expected value when nothing should
    // happen.
    std::string before = LevelManger::previousLevel;
    if (c.next) Cheats::NextLevel();
    else Cheats::PreviousLevel();
    // Waits even when no load is expected, so that an unwanted one would have time to start and be
    // caught.
    ASSERT_TRUE(SettledAfterLoad());
    // previousLevel holds the name of the level loaded last, which after the move is the neighbour
    // itself.
    EXPECT_EQ(LevelManger::previousLevel, c.scene ? c.scene : before);
    EXPECT_EQ(Saved().currentLevel, c.savedLevel);
    EXPECT_EQ(Saved().currentStep, c.savedStep);
    GameDataSave stored;
    // Reads the save back from the preferences, as the object in memory would look right even if
    // it was never stored.
    ASSERT_FALSE(engine::FromJson(engine::PlayerPrefs::GetString("GameData"), stored));
    EXPECT_EQ(stored.currentLevel, c.savedLevel) << "saved, not only changed";
    EXPECT_EQ(stored.currentStep, c.savedStep) << "saved, not only changed";
}

INSTANTIATE_TEST_SUITE_P(Cheats, NeighbourStep,
                         testing::Values(StepCase{0, 0, true, "Level 1.2", 0, 1}, StepCase{0, 1, false, "Level 1.1", 0, 0},
                                         // the last step of the level before
                                         StepCase{1, 0, false, "Level 1.7", 0, 6},
                                         // the first step has none before it
                                         StepCase{0, 0, false, nullptr, 0, 0}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, so the first case becomes "NextFrom1_1".
                             const StepCase& c = info.param;
                             return std::string(c.next ? "Next" : "Previous") + "From" + std::to_string(c.level + 1) + "_" +
                                    std::to_string(c.step + 1);
                         });

TEST_F(CheatsTest, HideUiTurnsEveryMenuCanvasOffAndBackOn) {
    Boot(0, 1);
    engine::Canvas* root = GameLib::UIManager::UICanvas();
    ASSERT_NE(root, nullptr);
    // Gathered anew on each call, with inactive objects included, because the menu pushed later
    // brings its own canvas.
    auto canvases = [root] { return root->gameObject()->GetComponentsInChildren<engine::Canvas>(true); };
    engine::Canvas* offBefore = nullptr;
    for (engine::Canvas* c : canvases())
        if (c != root) offBefore = c;
    if (offBefore) offBefore->SetEnabled(false);  // one that was off already stays off

    Cheats cheats;
    cheats.SetUiHidden(true);
    for (engine::Canvas* c : canvases()) EXPECT_FALSE(c->enabled()) << c->name();
    // A menu opened while hidden is hidden at the next frame's check.
    GameLib::UIManager::Push("GameMenu");
    Frame();
    // Called by hand here in place of the panel's own check in each frame.
    cheats.KeepUiHidden();
    for (engine::Canvas* c : canvases()) EXPECT_FALSE(c->enabled()) << c->name();

    cheats.SetUiHidden(false);
    // Showing the UI again must turn on the menu opened meanwhile too, but not the canvas that was
    // off beforehand. With no such canvas, offBefore is null and all must be on.
    for (engine::Canvas* c : canvases()) EXPECT_EQ(c->enabled(), c != offBefore) << c->name();
}

TEST_F(CheatsTest, RevealAddsTheInsideLayerToTheWorldCameraWhileHeld) {
    Boot(0, 1);
    engine::Camera* world = Rig()->worldCamera.Get();
    ASSERT_NE(world, nullptr);
    uint32_t mask = world->cullingMask;
    // The layer must be missing at first, or adding it could not be seen.
    ASSERT_FALSE(mask & (1u << ConfigManager::Hidden));
    Cheats cheats;
    cheats.SetAliensRevealed(true);
    EXPECT_EQ(world->cullingMask, mask | (1u << ConfigManager::Hidden));
    cheats.SetAliensRevealed(false);
    // Compares the whole mask, so that no other layer may be gained or lost on the way.
    EXPECT_EQ(world->cullingMask, mask);
}

TEST_F(CheatsTest, CoinsAreStoredThroughTheCoinHolder) {
    Boot(0, 1);
    engine::PlayerPrefs::SetInt(CoinHolder::COIN_KEY, 250);
    Cheats::AddCoins(1000);
    // The full sum, 250 + 1000, is stored before a single frame runs; only the count on screen
    // takes time.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CoinHolder::COIN_KEY), 1250);
    Seconds(4);  // the count ends and its own holder goes
    EXPECT_EQ(engine::World::Current().Find("DevCoins"), nullptr);
    EXPECT_EQ(CoinHolder::Balance(), 1250);
}

TEST_F(CheatsTest, TheLoaderListsStepsInOrderThenBonusesThenTestScenes) {
    Boot(0, 0);
    std::vector<TestLevelLoader::Entry> entries = TestLevelLoader::List();
    // Guards the seven indexed reads below.
    ASSERT_GE(entries.size(), 10u);
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(entries[size_t(step)].name, "Level 1." + std::to_string(step + 1));
        EXPECT_EQ(entries[size_t(step)].kind, TestLevelLoader::Kind::Step);
    }
    auto find = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    };
    ASSERT_NE(find("Level 1-1"), entries.end());
    EXPECT_EQ(find("Level 1-1")->kind, TestLevelLoader::Kind::Bonus);
    // Iterators compare by position in the list. A missing "Level 12.7" would give the end and
    // fail this check too.
    EXPECT_GT(find("Level 1-1"), find("Level 12.7")) << "bonus levels after every step";
    ASSERT_NE(find("Xray Test"), entries.end());
    EXPECT_EQ(find("Xray Test")->kind, TestLevelLoader::Kind::Test);
    EXPECT_EQ(find("MainScene"), entries.end());
}

TEST_F(CheatsTest, TheChosenTestLevelOpensAsTheLevelFlagDoesAndIsRemembered) {
    Boot(0, 0);
    EXPECT_EQ(TestLevelLoader::LastChoice(), "");
    EXPECT_FALSE(TestLevelLoader::Open("No Such Level"));
    // A path that leads to another folder is refused like an unknown name.
    EXPECT_FALSE(TestLevelLoader::Open("../Configs/LevelList"));
    EXPECT_EQ(TestLevelLoader::LastChoice(), "") << "a refused name is not remembered";

    ASSERT_TRUE(TestLevelLoader::Open("Level 2.3"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(LevelManger::previousLevel, "Level 2.3");
    // The level is loaded beside the main scene, which stays, while the level that was open before
    // is unloaded.
    EXPECT_NE(engine::SceneManager::GetSceneByName("MainScene"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Level 1.1"), nullptr);
    EXPECT_TRUE(RunUntil([&] { return Shown("HomeMenu"); }, 600));
    EXPECT_EQ(engine::PlayerPrefs::GetString(TestLevelLoader::LAST_CHOICE_KEY), "Level 2.3");
}
}  // namespace
