// The player rig's rides: the entry ride from tap to start to play, its turns and stops, the
// arrival per kind of level, and the rescue ride after a win.
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/props/RescuePosTrigger.h"
#include "game/props/RescueWayPoint.h"
#include "game/props/WayPointController.h"
#include "game/ui/HomeMenu.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace gametest;

namespace {

bool Active(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Presses the real start button instead of calling Ride, so the chain from menu to play is
// covered: the rig goes to the last point, the menus change over and the tools pop in.
TEST_F(RideTest, TapToStartRidesTheRigToTheLastPointAndPopsTheToolsIn) {
    Screen::SetSize(540, 960);
    Boot();
    const std::vector<CharacterWaypoint> route = PlayerEntryWayPoint::I()->waypoints;
    ASSERT_GE(route.size(), 2u);
    EXPECT_TRUE(ApproxEqual(RigPosition(), route[0].position, 1e-4f)) << "placed on the first point at hook-up";
    for (Transform* tool : rig->Tools()) EXPECT_FALSE(tool->gameObject()->activeSelf()) << tool->gameObject()->name;

    auto* home = FindObjectOfType<HomeMenu>();
    ASSERT_NE(home, nullptr);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the button:
    // (100, 40) and (300, 100) give (200, 70).
    auto corners = RectTransformOf(home->buttonTabToStart->gameObject())->GetWorldCorners();
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    input.Tap({centre.x, centre.y});
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }, 60 * 30)) << "the ride never arrived";

    EXPECT_LT(glm::distance(RigPosition(), route.back().position), PlayerController::ARRIVE_DISTANCE);
    EXPECT_TRUE(RigFaces(route.back().eulerAngles.y));
    EXPECT_EQ(manager->mode, GameMode::Scanning);
    EXPECT_TRUE(Shown("GameMenu"));
    EXPECT_FALSE(Shown("HomeMenu"));
    for (Transform* tool : rig->Tools()) EXPECT_TRUE(tool->gameObject()->activeSelf()) << tool->gameObject()->name;
    // Read in the frame play begins, while the scale is still under 0.5; the 0.35 s below is
    // enough for it to grow to TOOL_SWITCH_SCALE.
    Transform* toolSwitch = rig->changeTool->transform();
    EXPECT_LT(toolSwitch->localScale().x, 0.5f) << "the tools grow in";
    Seconds(0.35);
    EXPECT_NEAR(toolSwitch->localScale().x, PlayerController::TOOL_SWITCH_SCALE, 1e-4);
    EXPECT_GT(rig->scanner->transform()->localScale().x, 0.01f);
    EXPECT_GT(rig->rayGun->transform()->localScale().x, 0.01f);
}

// Whether the arrival asked for the tutorial: shown, or (while its template is not in this
// build) refused by name.
bool TutorialAsked(const LogCapture& log) {
    return GameLib::UIManager::IsSpecificUIShown("TutorialPopup") || log.Contains("'TutorialPopup'");
}

// The same route is ridden with and without the wait, and the yaw is read in the first frame past
// z = 1.05, just beyond the turning point at z = 1. With the wait the rig must already face 90
// degrees there; without it the yaw is still under 30, because the turn goes on while the rig
// moves.
TEST_F(RideTest, APointThatWaitsForItsTurnHoldsTheRigUntilItFacesThePointsAngles) {
    Boot();
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waits for the turn" : "does not wait");
        SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 90, wait), Point({0, 0, 6}, 90)});
        Ride();
        ASSERT_TRUE(RunUntil([&] { return RigPosition().z > 1.05f; })) << "the rig never left the turning point";
        if (wait) {
            EXPECT_TRUE(RigFaces(90)) << "left at yaw " << RigYaw();
        } else {
            EXPECT_LT(RigYaw(), 30) << "a point that does not wait is passed while still turning";
        }
        ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
        // The arrival set this. Left true, it would end the second pass's wait for arrival at
        // once, in the middle of the ride.
        manager->canPlay = false;
    }
}

// The half turn takes longer than the 2 units of travel, so the rig reaches the point first and
// has to finish turning there before play may begin.
TEST_F(RideTest, PlayBeginsOnlyOnceTheRigStandsOnTheLastPointFacingItsAngles) {
    Boot();
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 2}, 180)});
    Ride();
    int turningOnTheSpot = 0;
    for (int frame = 0; frame < 600 && !manager->canPlay; ++frame) {
        Frame();
        // The arrival frame changes the mode and shows the scanner, so the checks for a ride under
        // way must not see it.
        if (manager->canPlay) break;
        EXPECT_EQ(manager->mode, GameMode::Waiting);
        EXPECT_FALSE(rig->scanner->gameObject()->activeSelf());
        if (ApproxEqual(RigPosition(), {0, 0, 2}, 1e-4f)) ++turningOnTheSpot;
    }
    ASSERT_TRUE(manager->canPlay);
    EXPECT_GT(turningOnTheSpot, 10) << "the last turn is finished standing on the point";
    EXPECT_TRUE(ApproxEqual(RigPosition(), {0, 0, 2}, 1e-4f));
    EXPECT_TRUE(RigFaces(180)) << "yaw " << RigYaw();
    EXPECT_EQ(manager->mode, GameMode::Scanning);
}

TEST_F(RideTest, TheTutorialOpensOneFrameAfterArrivalOnlyOnTheFirstStepOfTheFirstLevel) {
    Boot();
    struct Case {
        int level, step;
        bool tutorial;
    };
    // The cases separate the two conditions: level 0 step 0 meets both, level 0 step 1 and level 1
    // step 0 miss one, level 2 step 3 misses both.
    for (Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{2, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " step " << c.step);
        GameData::I()->data.currentLevel = c.level;
        GameData::I()->data.currentStep = c.step;
        manager->canPlay = false;
        SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
        // Made anew for each case, before the ride, since TutorialAsked also reads the log: a
        // refusal logged in the first case must not count in the later ones.
        LogCapture log;
        Ride();
        ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
        EXPECT_FALSE(TutorialAsked(log)) << "not in the arrival frame";
        Frame();
        EXPECT_EQ(TutorialAsked(log), c.tutorial);
        Frames(3);
        EXPECT_EQ(TutorialAsked(log), c.tutorial);
        if (GameLib::BaseUIMenu* tutorial = GameLib::UIManager::IsSpecificUIShown("TutorialPopup")) tutorial->Pop();
    }
}

TEST_F(RideTest, AnActionLevelSwingsTheGunIntoHandWithTheScannerAndSwitchPutAway) {
    Boot();
    // Set before the ride, because the arrival chooses by it which tools to show.
    rig->LevelController()->isActionLevel = true;
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
    Ride();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
    EXPECT_FALSE(rig->scanner->gameObject()->activeSelf());
    EXPECT_TRUE(rig->rayGun->gameObject()->activeSelf());
    EXPECT_EQ(manager->mode, GameMode::Swapping);
    // The mode stays Swapping while the gun swings into the hand; the extra 0.1 s takes the check
    // past the end of the swing.
    Seconds(ChangeTool::SWAP_SECONDS + 0.1);
    EXPECT_EQ(manager->mode, GameMode::Shooting);
    EXPECT_FALSE(rig->changeTool->gameObject()->activeSelf()) << "no switching back to the scanner";
    Transform* wield = rig->changeTool->wieldGunTransform.Get();
    ASSERT_NE(wield, nullptr);
    EXPECT_TRUE(ApproxEqual(rig->rayGun->transform()->position(), wield->position(), 1e-3f));
    EXPECT_GT(rig->rayGun->transform()->localScale().x, 0.01f);

    // The next level shows all three tools again.
    rig->LevelController()->isActionLevel = false;
    // The test stays in the same level, so what the first arrival left is cleared by hand: canPlay
    // so that the wait below really waits, and the mode so that Scanning has to come from the new
    // arrival.
    manager->canPlay = false;
    manager->mode = GameMode::Waiting;
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
    Ride();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
    for (Transform* tool : rig->Tools()) EXPECT_TRUE(tool->gameObject()->activeSelf()) << tool->gameObject()->name;
    EXPECT_EQ(manager->mode, GameMode::Scanning);
}

// Play starts with a plain ride; then the rescue parts are added in code and the last alien is
// taken away. The win has to wait until the rig has ridden on to (4, 0, 3) and set off that
// point's trigger.
TEST_F(RideTest, ARescueLevelWinsOnlyAfterTheRescueRideEndsOnItsLastPoint) {
    Boot();
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
    Ride();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));

    GameObject* pool = GameObject::Create("RescuePoint");
    pool->transform()->SetPosition({6, 0, 3});
    auto* rescuePoint = pool->AddComponent<RescuePosTrigger>();
    auto* holder = GameObject::Create("RescueRoute")->AddComponent<WayPointController>();
    holder->waypoints = {Point({0, 0, 3}, 0), Point({4, 0, 3}, 90)};
    holder->waypoints[1].triggerable = rescuePoint;
    GameObject::Create("Rescue")->AddComponent<RescueWayPoint>()->wayPointController = holder;
    Frames(2);
    EXPECT_TRUE(manager->isRescue) << "the rescue point makes the level a rescue";
    ASSERT_NE(rescuePoint->waterProp(), nullptr);
    manager->remainAliens = 1;
    manager->KillAlien();
    manager->RemoveAlien();
    Seconds(LevelManger::END_DELAY);
    Frames(2);
    EXPECT_FALSE(Shown("WinPopup"));
    // The rescue ride runs at 80 % of the ride speed: 2 units to point 0 take half a second.
    Vector3 before = RigPosition();
    Seconds(0.25);
    // The rig is still on the straight from z = 1 to z = 3, so the distance from its start equals
    // the way ridden: 4 units a second for 0.25 s is 1 unit.
    EXPECT_NEAR(glm::distance(RigPosition(), before), rig->moveSpeed * 0.8f * 0.25f, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return Shown("WinPopup"); }, 60 * 10));
    // A ride stops once within reach of its last point, its last step short of it at most.
    EXPECT_LT(glm::distance(RigPosition(), {4, 0, 3}), PlayerController::ARRIVE_DISTANCE) << "the win waited for the ride";
    EXPECT_TRUE(RigFaces(90));
    EXPECT_LT(rescuePoint->waterProp()->position().y, RescuePosTrigger::WATER_HEIGHT) << "the last point drained it";
}

// Sizes are recorded once the first pop has ended and compared after a second one that starts from
// tools shrunk to nothing. A pop that took the current scale as its goal would leave them
// invisible.
TEST_F(RideTest, ToolsShrunkAtTheEndOfALevelPopInAtFullSizeOnTheNextArrival) {
    Boot();
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
    Ride();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
    Seconds(0.35);
    std::vector<Vector3> sizes;
    for (Transform* tool : rig->Tools()) sizes.push_back(tool->localScale());
    manager->HideTool();
    Seconds(LevelManger::HIDE_TOOL_DELAY + LevelManger::HIDE_TOOL_DURATION + 0.1);
    for (Transform* tool : rig->Tools()) EXPECT_LT(tool->localScale().x, 1e-4f) << tool->gameObject()->name;

    manager->canPlay = false;
    SetRoute({Point({0, 0, 0}, 0), Point({0, 0, 1}, 0)});
    Ride();
    ASSERT_TRUE(RunUntil([&] { return manager->canPlay; }));
    Seconds(0.35);
    std::vector<Transform*> tools = rig->Tools();
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_TRUE(ApproxEqual(tools[i]->localScale(), sizes[i], 1e-4f)) << tools[i]->gameObject()->name;
}

// Loads its own scene instead of calling Boot, so it has to find the rig itself; canPlay comes
// true without a tap or a call to Ride.
TEST_F(RideTest, TheXrayTestLevelStartsPlayInPlaceWithTheToolsShown) {
    ASSERT_NE(SceneManager::LoadScene("Xray Test"), nullptr);
    ASSERT_TRUE(RunUntil([] { return LevelManger::I()->canPlay; }, 60 * 15));
    rig = FindObjectOfType<PlayerController>();
    ASSERT_NE(rig, nullptr);
    Seconds(0.35);
    for (Transform* tool : rig->Tools()) {
        EXPECT_TRUE(tool->gameObject()->activeInHierarchy()) << tool->gameObject()->name;
        EXPECT_GT(tool->localScale().x, 0.01f) << tool->gameObject()->name;
    }
}

}  // namespace
