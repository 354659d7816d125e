/*
 * Runs the whole level cycle in a booted game: a save record is stored, Boot() brings up the home
 * menu over the saved step, and from there steps are won, lost, retried or replaced. Most tests
 * add fake characters after boot and call RehookCurrentStep() so the level manager initialises and
 * counts them, since the win depends on that count. ZapAlien() and KillHuman() then decide the
 * step, and the timed waits that follow are checked just before and just after they end. The bonus
 * and king fixtures build on the same steps to reach their own branches. Indices are zero-based in
 * code while scene names are one-based, so level 1 step 4 is the scene "Level 2.5".
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameLib/LoadingUI.h"
#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ConfigManager.h"

using namespace engine;
using namespace gametest;
using GameLib::UIManager;

TEST_F(LevelFlowTest, BootOpensTheHomeMenuAndHooksUpTheSavedStep) {
    StoreSave(1, 4);
    Boot();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::qualityLevel(), 3);
    EXPECT_TRUE(GameManager::isLoaded);
    EXPECT_TRUE(Shown("HomeMenu"));
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2.5"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level 2.5");
    EXPECT_EQ(LevelManger::previousLevel, "Level 2.5");
    EXPECT_EQ(manager->currentLevelIndex, 1);
    EXPECT_EQ(manager->currentLevelStep, 4);
    EXPECT_FALSE(manager->canPlay);
    EXPECT_EQ(manager->mode, GameMode::Waiting);
    EXPECT_EQ(manager->player(), rig);
    ASSERT_NE(rig->route, nullptr) << "the rig gets the level's entry route";
    EXPECT_EQ(rig->startPoints, 1);
    EXPECT_EQ(levelsLoaded, 1);
    // Only the red channel is compared: 0xB0 is 176, and 176 / 255 is about 0.690.
    Color ambient = RenderSettings::ambientLight();
    EXPECT_NEAR(ambient.r, 0xB0 / 255.0f, 1e-6);
    EXPECT_TRUE(Shown("LoadingUI")) << "the cover fades out once the level is in";
    Seconds(0.35);
    EXPECT_FALSE(Shown("LoadingUI"));
}

TEST_F(LevelFlowTest, HookUpInitialisesEveryCharacterAndCountsEnemiesAfterInit) {
    Boot();
    FakeCharacter* human = AddCharacter(false);
    FakeCharacter* alien = AddCharacter(true);
    // This one is added as a non-enemy and turns into an enemy during its initialisation. Counting
    // before the characters are initialised would give 1 alien; counting afterwards gives the 2
    // expected below.
    FakeCharacter* late = AddCharacter(false);
    late->enemyAfterInit = true;
    // Boot already hooked up the step once, before these characters existed, so the hook-up is run
    // again to pick them up. The expected count of one init each therefore comes from this call
    // alone.
    RehookCurrentStep();
    for (FakeCharacter* c : {human, alien, late}) {
        EXPECT_EQ(c->inits, 1);
        EXPECT_EQ(c->normalModes, 1);
    }
    EXPECT_EQ(manager->totalAliens, 2);
    EXPECT_EQ(manager->remainAliens, 2);
    EXPECT_EQ(LiveLevelCharacters().size(), 3u);
}

TEST_F(LevelFlowTest, TwoLoadsInOneFrameLoadOneScene) {
    Boot();
    manager->LoadLevel(0, 2);
    // Arrives while the first load is still under way and is dropped, neither queued nor swapped
    // in: the result is step index 2, "Level 1.3", not "Level 1.6". The load counter ends at 2,
    // one for boot and one for the first call.
    manager->LoadLevel(0, 5);
    ASSERT_TRUE(WaitForLevel());
    // Gives a second load that was wrongly queued the time to show itself before the scenes are
    // counted.
    Frames(30);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.3"});
    EXPECT_EQ(manager->currentLevelStep, 2);
    EXPECT_EQ(levelsLoaded, 2);
}

TEST_F(LevelFlowTest, EachLoadUnloadsExactlyThePreviousLevelFirst) {
    Boot();
    ASSERT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.1"});
    // The first pair of indices stays within the level and the second crosses to another one.
    // Naming std::tuple on the first element fixes the list's type, and the second braces convert
    // to it.
    for (auto [level, step, scene] : {std::tuple{0, 3, "Level 1.4"}, {4, 0, "Level 5.1"}}) {
        // The load counter runs on across loads, so the wait below compares it with its value
        // before this load instead of with a fixed number.
        int before = levelsLoaded;
        manager->LoadLevel(level, step);
        // Highest number of level scenes seen at any poll of the wait. Checking only the end state
        // would miss an overlap of the old and the new scene in the middle of the swap.
        size_t most = 0;
        ASSERT_TRUE(RunUntil([&] {
            most = std::max(most, LevelScenes().size());
            return levelsLoaded > before && !manager->isLoading;
        }));
        EXPECT_EQ(LevelScenes(), std::vector<std::string>{scene});
        EXPECT_LE(most, 1u) << "the previous scene goes before the next comes";
        EXPECT_EQ(LevelManger::previousLevel, scene);
    }
}

TEST_F(LevelFlowTest, LoadUnderAPausedClockRestoresIt) {
    Boot();
    // With the scale at 0 a load that waited on game time would never finish, so reaching the next
    // assertion already shows that it does not. The scale must then be back at 1, or the new level
    // would start frozen.
    Time::SetTimeScale(0);
    manager->LoadLevel(0, 1);
    ASSERT_TRUE(WaitForLevel());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelFlowTest, LevelCounterPastTheCatalogueWrapsAndKeepsGrowing) {
    // Level index 12 plays the scenes of level index 0, so step 6 opens "Level 1.7". Winning that
    // last step raises the saved counter to 13, which plays level index 1. Only the lookup wraps;
    // the stored number is not reduced.
    StoreSave(12, 6);
    Boot();
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.7"});
    AddCharacter(true);
    RehookCurrentStep();
    WinAndNext();
    EXPECT_EQ(GameData::I()->data.currentLevel, 13);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2.1"});
}

TEST_F(LevelFlowTest, ABrokenStepIndexIsLoggedAndTheLoadEnds) {
    Boot();
    LogCapture log;
    manager->LoadLevel(0, 9);
    EXPECT_TRUE(log.Contains("level 0 has no step 9"));
    // Checked before a single frame has run: the bad index ends the load inside the call. If
    // isLoading stayed set, later loads would be dropped like the second one in a double call.
    EXPECT_FALSE(manager->isLoading);
    // The frames rule out a delayed effect: the current level must remain and no cover may be left
    // over it.
    Frames(30);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.1"});
    EXPECT_FALSE(Shown("LoadingUI"));
}

TEST_F(LevelFlowTest, LastAlienBlocksInputHidesToolsAndOpensTheWinPopupAfterTwoAndAHalfSeconds) {
    Boot();
    AddCharacter(true);
    AddCharacter(true);
    AddCharacter(false);
    RehookCurrentStep();
    int kills = 0, removes = 0;
    std::vector<int> remainAtKill;
    LevelManger::OnKillAlien.Add([&] {
        ++kills;
        // Reads the counter inside the event, which fixes the order: with two aliens the handler
        // must see 1 and then 0. Lowering the count after the event would give 2 and 1.
        remainAtKill.push_back(manager->remainAliens);
    });
    LevelManger::OnRemoveAlien.Add([&] {
        ++removes;
        // At the first death both counters read 1 here. If the remove event came first, this would
        // compare 1 with 0.
        EXPECT_EQ(removes, kills) << "remove follows kill";
    });
    ZapAlien();
    EXPECT_FALSE(GameLib::BlockUI::IsShown());
    EXPECT_FALSE(manager->isLose);
    ZapAlien();
    EXPECT_EQ(remainAtKill, (std::vector<int>{1, 0})) << "the count is lowered before the event";
    // isLose is set on a win too, so on its own it does not tell a loss from a win; isWin has to
    // be read with it.
    EXPECT_TRUE(manager->isLose) << "the level is decided";
    EXPECT_TRUE(manager->isWin);
    EXPECT_FALSE(manager->canPlay);
    EXPECT_TRUE(GameLib::BlockUI::IsShown());
    Seconds(1);
    for (Transform* tool : rig->tools) EXPECT_NEAR(tool->localScale().x, 0, 1e-4) << tool->gameObject()->name;
    // The waits add up from the last kill: 1 s, then 2.4 s with the popup still closed, then 2.6 s
    // with it open. That brackets the 2.5 s delay without depending on the exact frame.
    Seconds(1.4);
    EXPECT_FALSE(Shown("WinPopup"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("WinPopup"));
    EXPECT_FALSE(GameLib::BlockUI::IsShown());
}

TEST_F(LevelFlowTest, HumanDeathLosesAndOpensTheLosePopupAfterTwoAndAHalfRealSeconds) {
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    // Boot leaves canPlay false, so it is raised by hand; otherwise the check that the death
    // clears it would pass without anything happening.
    manager->canPlay = true;
    manager->KillHuman();
    EXPECT_TRUE(manager->isLose);
    EXPECT_FALSE(manager->canPlay);
    Time::SetTimeScale(0);  // a paused game clock does not hold the popup back
    Seconds(2.4);
    EXPECT_FALSE(Shown("LosePopup"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("LosePopup"));
    // The popup is already open, and the 3 s that follow are longer than the 2.5 s delay, so a
    // second lose routine would have stacked another popup by the time of the count.
    manager->KillHuman();
    Seconds(3);
    EXPECT_EQ(UIManager::GetUIStackCount(GameLib::eUILayer::Popup), 1) << "a second death changes nothing";
}

TEST_F(LevelFlowTest, LossAfterTheLastAlienIsIgnoredAndTheWinProceeds) {
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    ZapAlien();
    Seconds(1);
    // The first decision stands. The death comes 1 s into the win wait, and the 3 s after it cover
    // both the rest of that wait and the full 2.5 s a lose popup would need.
    manager->KillHuman();  // a script shooting the player during the win wait
    Seconds(3);
    EXPECT_TRUE(Shown("WinPopup"));
    EXPECT_FALSE(Shown("LosePopup"));
}

TEST_F(LevelFlowTest, AlienDyingAfterALossDoesNotWinTheLevel) {
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    manager->KillHuman();
    ZapAlien();  // a beam already in flight lands on the last alien
    Seconds(4);
    EXPECT_TRUE(Shown("LosePopup"));
    EXPECT_FALSE(Shown("WinPopup"));
    // The last alien's death normally blocks input until the win popup opens. After a loss no win
    // popup comes, so a block raised here would never be lifted and the retry button could not be
    // pressed.
    EXPECT_FALSE(GameLib::BlockUI::IsShown()) << "the lose popup stays usable";
}

TEST_F(LevelFlowTest, FirstTouchStartsThePlayClockOnceAndReportsWithSavedLevelAndStepPlusOne) {
    StoreSave(2, 3);
    // Declared before the registration that refers to it, so it is destroyed after that
    // registration.
    FakeTracking tracking;
    Boot();
    // In place of the game's analytics, which the main scene installs.
    engine::ServiceRegistration installed = LevelManger::SetTracking(tracking);
    AddCharacter(true);
    RehookCurrentStep();
    int touches = 0;
    LevelManger::OnFirstTouch.Add([&] { ++touches; });
    manager->FirstTouch();
    EXPECT_EQ(touches, 0) << "not before the level is ready";
    // Moves the clock well away from the level load, so a play time counted from the load would
    // come out near 5 s instead of the 2 s expected at the end.
    Seconds(3);
    manager->ReadyToPlay();
    // No frame runs between this reading and the touches, so the start time must match it. The
    // second touch must neither move it nor raise the event again.
    float touchedAt = Time::time();
    manager->FirstTouch();
    manager->FirstTouch();
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(manager->isPlaying);
    EXPECT_TRUE(manager->isStarted);
    EXPECT_FLOAT_EQ(manager->startTime, touchedAt);
    ASSERT_EQ(tracking.record.starts.size(), 1u);
    // Saved indices 2 and 3 are reported as 3 and 4, the one-based numbers that scene names use.
    EXPECT_EQ(tracking.record.starts[0], (std::pair{3, 4}));
    Seconds(2);
    ZapAlien();
    ASSERT_EQ(tracking.record.ends.size(), 1u);
    EXPECT_NEAR(tracking.record.ends[0].playTime, 2.0f, 0.05f) << "counted from the first touch";
    EXPECT_TRUE(tracking.record.ends[0].isWin);
}

TEST_F(LevelFlowTest, AStepPlaysFromTapToStartToTheNextStepBackAtTheHomeMenu) {
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    GameLib::BaseUIMenu* home = UIManager::IsSpecificUIShown("HomeMenu");
    ASSERT_NE(home, nullptr);
    // Invokes the button's click handlers directly, without pointer input, so the test depends on
    // the child's name and not on the layout.
    home->transform()->Find("ButtonTabToStart")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }, 120)) << "the ride runs on after the menu closed";
    EXPECT_FALSE(Shown("HomeMenu"));
    EXPECT_TRUE(Shown("GameMenu"));
    EXPECT_EQ(manager->mode, GameMode::Scanning);
    manager->ShowGameMenu();
    EXPECT_EQ(UIManager::GetUIStackCount(GameLib::eUILayer::Menu), 1) << "the in-level menu is not opened twice";
    manager->FirstTouch();
    WinAndNext();
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.2"});
    EXPECT_EQ(GameData::I()->data.currentStep, 1);
    // Searches the stored text itself, so it also depends on the JSON being written without a
    // space after the colon.
    EXPECT_NE(StoredSave().find(R"("currentStep":1)"), std::string::npos) << "advancing saves";
    EXPECT_FALSE(Shown("GameMenu"));
    EXPECT_TRUE(Shown("HomeMenu")) << "every step begins at the home menu";
    EXPECT_FALSE(GameMenu::IsShowing);
}

TEST_F(LevelFlowTest, TheLoadRunsOnTheGameManagerAndTheWinOnTheLevelManager) {
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    manager->LoadLevel(0, 1);
    // The load must survive this because it runs on another object. The same call further down,
    // after the kill, does cancel the win routine, and the 4 s wait exceeds the popup's 2.5 s
    // delay.
    manager->StopAllCoroutines();
    ASSERT_TRUE(WaitForLevel()) << "stopping the level manager's routines does not stop a load";
    ZapAlien();
    manager->StopAllCoroutines();
    Seconds(4);
    EXPECT_FALSE(Shown("WinPopup")) << "the win routine belonged to the level manager";
}

TEST_F(LevelFlowTest, RetryReloadsTheSameStepWithoutSaving) {
    // Starts at step index 1, so that reloading the same step can be told apart from falling back
    // to the first.
    StoreSave(0, 1);
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    // Taken after boot, so that anything boot itself writes is already part of the text compared
    // at the end.
    std::string saved = StoredSave();
    manager->KillHuman();
    ASSERT_TRUE(RunUntil([] { return Shown("LosePopup"); }, 240));
    PressAndSettle("LosePopup", "ButtonTryAgain");
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.2"});
    EXPECT_FALSE(manager->isLose);
    EXPECT_FALSE(Shown("LosePopup"));
    EXPECT_EQ(StoredSave(), saved);
}

TEST_F(LevelFlowTest, LastStepOfALevelLeadsToTheFirstStepOfTheNextWithTheBonusIndexReset) {
    StoreSave(0, 6);
    Boot();
    // Set to a value other than 0 so that the reset is visible. Step index 6 is the last of its
    // level, so the win moves to level index 1, step 0.
    GameData::I()->data.currentLevelBonus = 3;
    AddCharacter(true);
    RehookCurrentStep();
    WinAndNext();
    const GameDataSave& data = GameData::I()->data;
    EXPECT_EQ(data.currentLevel, 1);
    EXPECT_EQ(data.currentStep, 0);
    EXPECT_EQ(data.currentLevelBonus, 0);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 2.1"});
}

// Helpers that lead to the bonus offer and on into the bonus level. An ASSERT inside a helper ends
// only that helper, not the test that called it. Bonus scenes are named with a dash, "Level 1-1",
// where ordinary steps have a dot.
class BonusFlow : public LevelFlowTest {
protected:
    // Boots at step index 2 of level 1 and wins it: the bonus offer opens.
    void ReachTheOffer() {
        StoreSave(0, 2);
        Boot();
        AddCharacter(true);
        RehookCurrentStep();
        saveBeforeOffer = StoredSave();
        WinAndNext();
        ASSERT_TRUE(Shown("LevelBonusPopup"));
    }
    void PlayTheBonus() {
        PressAndSettle("LevelBonusPopup", "ButtonPlayBonus");
        ASSERT_EQ(LevelScenes(), std::vector<std::string>{"Level 1-1"});
    }
    std::string saveBeforeOffer;
};

TEST_F(BonusFlow, WinningStepIndexTwoOffersTheBonusWithoutSavingOrLoading) {
    ReachTheOffer();
    EXPECT_EQ(GameData::I()->data.currentStep, 2);
    // levelBonus is already set while the offer is open; isLevelBonus is checked once the bonus
    // level itself is running. The saved step stays at 2 until the player chooses.
    EXPECT_TRUE(manager->levelBonus);
    EXPECT_EQ(StoredSave(), saveBeforeOffer);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.3"});
}

TEST_F(BonusFlow, WinningTheBonusContinuesAtStepIndexThree) {
    ReachTheOffer();
    PlayTheBonus();
    EXPECT_TRUE(manager->isLevelBonus);
    // During the bonus this field counts bonus levels, while the saved step still holds 2. Code
    // that needs the player's progress has to read the save data, not this field.
    EXPECT_EQ(manager->currentLevelStep, 0) << "the bonus index";
    WinAndNext();
    EXPECT_FALSE(manager->levelBonus);
    EXPECT_FALSE(manager->winLevelBonus);
    EXPECT_EQ(GameData::I()->data.currentStep, 3);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.4"});
    EXPECT_FALSE(manager->isLevelBonus);
}

TEST_F(BonusFlow, SkippingTheBonusContinuesAtStepIndexFour) {
    ReachTheOffer();
    PressAndSettle("LevelBonusPopup", "SkipBtn");
    // Skipping moves the saved step from 2 to 4, while winning the bonus moves it from 2 to 3.
    EXPECT_EQ(GameData::I()->data.currentStep, 4);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.5"});
    EXPECT_NE(StoredSave().find(R"("currentStep":4)"), std::string::npos);
}

TEST_F(BonusFlow, LosingTheBonusAndRetryingReplaysTheBonus) {
    ReachTheOffer();
    PlayTheBonus();
    manager->KillHuman();
    EXPECT_FALSE(manager->winLevelBonus);
    ASSERT_TRUE(RunUntil([] { return Shown("LosePopup"); }, 240));
    PressAndSettle("LosePopup", "ButtonTryAgain");
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1-1"});
    EXPECT_TRUE(manager->isLevelBonus);
    // The retry relies on this: the saved step is untouched by the loss, and the bonus flag makes
    // the reload pick "Level 1-1" again instead of "Level 1.3".
    EXPECT_EQ(GameData::I()->data.currentStep, 2);
}

// The king's talk: a stand-in menu that stays open until the test closes it.
class TalkMenu : public GameLib::BaseUIMenu {
public:
    TalkMenu() { _UILayer = GameLib::eUILayer::Popup; }
    GameLib::MenuParams params;
    void Init(const GameLib::MenuParams& initParams) override { params = initParams; }
};

class KingFlow : public LevelFlowTest {
protected:
    void SetUpKingLevel(bool rescue) {
        Boot();
        talk = GameObject::Create("KingTalkPopup", UIManager::UIRectTrans()->Find("Popup"))->AddComponent<TalkMenu>();
        UIManager::AddUIToCache(talk);
        king = AddCharacter(true, {6, 0, -4}, true);
        RehookCurrentStep();
        // Both flags are set before the kill below, since that is what starts the win sequence
        // that branches on them.
        manager->isKingLevel = true;
        manager->isRescue = rescue;
        ZapAlien();
    }
    TalkMenu* talk = nullptr;
    FakeCharacter* king = nullptr;
};

TEST_F(KingFlow, KingRisesTalksAndVanishesBeforeTheWinPopup) {
    SetUpKingLevel(false);
    // Timeline from the kill: nothing at 2.4 s, risen by 2.6 s, talking at 4 s, and the rig in
    // place at 6 s. After the talk closes, the win popup is still shut at 0.4 s and open at 0.6 s.
    Seconds(2.4);
    EXPECT_TRUE(king->anims.empty());
    Seconds(0.2);
    ASSERT_EQ(king->anims, std::vector<std::string>{"king_up"});
    EXPECT_EQ(king->lookAtPlayer, 1);
    EXPECT_EQ(king->gameObject()->layer(), 10);
    Seconds(1.4);
    EXPECT_EQ(king->anims.back(), "arguing");
    ASSERT_TRUE(talk->gameObject()->activeSelf());
    ASSERT_EQ(talk->params.size(), 1u);
    // The cast throws unless the parameter holds exactly a std::string; a string literal passed as
    // const char* would fail here.
    EXPECT_EQ(std::any_cast<std::string>(talk->params[0]), "king lines");
    Seconds(2);
    // 3 units short of the king on the line from where the rig stood, facing him.
    EXPECT_TRUE(ApproxEqual(rig->transform()->position(), Vector3(4.2f, 0, -6.4f), 1e-3f)) << rig->transform()->position().z;
    // From (4.2, -6.4) to the king at (6, -4) is 1.8 in x and 2.4 in z: a distance of 3, and a yaw
    // of atan(1.8 / 2.4), about 36.87 degrees.
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 36.87f, 0.05f);
    EXPECT_TRUE(king->gameObject()->activeSelf()) << "the king stays while he talks";
    talk->Pop();
    Frames(2);
    EXPECT_FALSE(king->gameObject()->activeSelf());
    Seconds(0.4);
    EXPECT_FALSE(Shown("WinPopup"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("WinPopup"));
}

TEST_F(KingFlow, KingSequenceComesBeforeTheRescueRideAndTheWinAfterIt) {
    SetUpKingLevel(true);
    Seconds(4);
    EXPECT_FALSE(rig->rescueStarted) << "not while the king talks";
    talk->Pop();
    // Without a rescue the win popup would be open 0.6 s after the talk. Here the ride has started
    // instead, and the popup waits for its end.
    Seconds(0.6);
    EXPECT_TRUE(rig->rescueStarted);
    EXPECT_FALSE(Shown("WinPopup"));
    ASSERT_TRUE(RunUntil([] { return Shown("WinPopup"); }, 120));
    EXPECT_TRUE(rig->rescueEnded);
}

TEST_F(LevelFlowTest, ALevelSceneOpenedDirectlyBringsTheMainSceneAndIsUnloadedByTheNextLoad) {
    ASSERT_NE(SceneManager::LoadScene("Level 3.2"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return levelsLoaded == 1; }));
    EXPECT_NE(MainScene(), nullptr);
    // This record lets the next load find the scene to unload. Without it "Level 3.2" would stay
    // beside "Level 1.1" at the end of the test.
    EXPECT_EQ(LevelManger::previousLevel, "Level 3.2");
    EXPECT_TRUE(GameManager::isLoaded);
    EXPECT_TRUE(Shown("HomeMenu"));
    Frames(10);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 3.2"}) << "boot leaves the opened level in place";
    LevelManger::I()->LoadLevel(0, 0);
    ASSERT_TRUE(WaitForLevel());
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.1"});
}

TEST_F(LevelFlowTest, HookUpRunsInTheLevelSceneAndDestroyedCharactersDropOut) {
    Boot();
    std::string activeAtHookUp;
    EventHandle probe = LevelManger::OnLevelLoaded.Add([&] { activeAtHookUp = SceneManager::GetActiveScene()->name(); });
    AddCharacter(false);
    FakeCharacter* alien = AddCharacter(true);
    RehookCurrentStep();
    // Removed as soon as the hook-up is over, so that no later one overwrites the recorded name.
    LevelManger::OnLevelLoaded.Remove(probe);
    EXPECT_EQ(activeAtHookUp, LevelScenes().front()) << "objects made at hook-up go with the level";
    ASSERT_EQ(LiveLevelCharacters().size(), 2u);
    Destroy(alien->gameObject());
    Frames(1);
    EXPECT_EQ(LiveLevelCharacters().size(), 1u);
}

TEST_F(LevelFlowTest, ASavedStepTheCatalogueNoLongerHasStartsThatLevelAtStepZero) {
    // An update shrank level 3 to three steps under a record saved at its sixth.
    auto* catalogue = Resources::Load<LevelList>("Configs/LevelList");
    ASSERT_NE(catalogue, nullptr);
    // Edits the loaded catalogue before boot, so the saved step 5 is out of range by the time the
    // save is checked against it; the valid indices are now 0 to 2.
    catalogue->levels[2].steps.resize(3);
    GameDataSave saved;
    saved.currentLevel = 2;
    saved.currentStep = 5;
    // The gun index and the rating flag are there to show that mending the step does not throw
    // away the rest of the record.
    saved.currentGunIndex = 1;
    saved.isRated = true;
    std::string stored = ToJson(saved);
    // Written straight to the preferences, so the exact text is known and can be compared with the
    // copy kept under the rejected key.
    PlayerPrefs::SetString("GameData", stored);
    LogCapture log;
    Boot();
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 3.1"}) << "the home menu stands over a level";
    EXPECT_TRUE(Shown("HomeMenu"));
    EXPECT_TRUE(log.Contains("the saved step 5 is not one of the 3 steps of level 2"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const GameDataSave& data = GameData::I()->data;
    EXPECT_EQ(data.currentStep, 0);
    EXPECT_EQ(data.currentLevel, 2) << "the rest of the progress stays";
    EXPECT_EQ(data.currentGunIndex, 1);
    EXPECT_TRUE(data.isRated);
    EXPECT_EQ(PlayerPrefs::GetString(GameData::REJECTED_SAVE_KEY), stored) << "the original text is kept aside";

    saved.currentStep = -1;  // a damaged record: the same mending
    PlayerPrefs::SetString("GameData", ToJson(saved));
    // Loads again without a second boot: the range check belongs to loading the data, and it
    // covers negative steps as well as steps past the end.
    GameData::I()->LoadData();
    EXPECT_EQ(GameData::I()->data.currentStep, 0);
}
