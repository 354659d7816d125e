// One finger on the rig, per tool mode, through scripted pointer input: zaps, misses, jammers,
// the tool switch, the turn limits, the UI test and the first touch.
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/Zappable.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/tools/BaseLaser.h"
#include "game/tools/InputController.h"
#include "game/tools/Jammer.h"
#include "game/tools/ToolLayers.h"
#include "game/tools/TutorialSteps.h"

using namespace engine;
using namespace gametest;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;

// Runs the rig's InputController against scripted touches. A test places its targets, picks a
// mode, turns a world point into a pixel with OnScreen and steps the frames that read the touch.
class InputTest : public ToolsTest {
protected:
    // The route exists before DelayInit is called through SetRoute, and play is switched on after
    // that. The two frames let the rig settle before the first touch.
    InputTest() {
        UseFreshScreen(WIDTH, HEIGHT);
        controller = rigObject->GetComponent<InputController>();
        route = GameObject::Create("Route")->AddComponent<PlayerEntryWayPoint>();
        SetRoute(0, 80, 80);
        manager->canPlay = true;
        manager->mode = GameMode::Scanning;
        Frames(2);
    }
    // Both are static, so a forced input or a tutorial stage would carry over into the next test.
    ~InputTest() override {
        InputController::isForce = false;
        TutorialSteps::stepIndex = TutorialSteps::NONE;
    }

    // The entry route ends facing `yaw`; the view may turn `left` and `right` of it.
    void SetRoute(float yaw, float left, float right) {
        // With a single waypoint the route's end is also its start, so its yaw is the direction
        // the limits are measured from.
        route->waypoints.assign(1, CharacterWaypoint{});
        route->waypoints[0].eulerAngles = {0, yaw, 0};
        route->leftYRotation = left;
        route->rightYRotation = right;
        controller->DelayInit();
        // The rig is turned by hand to where the route would have left it, so each test starts in
        // the middle of its own range.
        rigObject->transform()->SetEulerAngles({0, yaw, 0});
    }


    Vector2 OnScreen(Vector3 world, Camera* camera = nullptr) const {
        // Without a camera the point goes through the world camera, the one for characters and
        // walls; the tools need the tool camera passed in.
        Vector3 p = (camera ? camera : rig->worldCamera.Get())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector2 ToolSwitch() const { return OnScreen(changeTool()->transform()->position(), rig->toolCamera.Get()); }
    float Yaw() const { return rigObject->transform()->eulerAngles().y; }

    void GoShooting() {
        // Sets the mode directly, without a swap, so the tools stay where they were.
        manager->mode = GameMode::Shooting;
        Frame();
    }
    void TapAndStep(Vector2 pixel) {
        // The tap is only scripted here; the frame after it lets the controller read it, so
        // callers can check the result at once.
        input.Tap(pixel);
        Frame();
    }

    InputController* controller = nullptr;
    PlayerEntryWayPoint* route = nullptr;
};

// Keeps the last level and step it was given and counts the calls, so a start reported twice shows
// up even with equal numbers.
struct CountingTracking : ILevelTracking {
    int starts = 0;
    int level = 0, step = 0;
    void TrackingStartLevel(int l, int s) override {
        ++starts;
        level = l;
        step = s;
    }
    void TrackingEndGameResult(int, int, float, bool) override {}
};

}  // namespace

TEST_F(InputTest, ATapOnAnAlienZapsItAndTheBeamHoldsInputOffForTheShot) {
    Character* alien = AddCharacter(true, {0, 0, 6});
    GoShooting();
    // Aims one unit above the alien's position, at its body and not at its foot point.
    TapAndStep(OnScreen({0, 1, 6}));
    EXPECT_TRUE(alien->isDead);
    EXPECT_EQ(manager->remainAliens, 0);
    // Waiting is the mode that holds further input off while the beam is out; the shot ends by
    // putting Shooting back.
    EXPECT_EQ(manager->mode, GameMode::Waiting);
    BaseLaser* beam = gun()->laser.Get();
    ASSERT_TRUE(beam->gameObject()->activeSelf());
    EXPECT_EQ(gun()->target.Get(), alien->myOutside->transform()) << "the beam follows the zapped collider";
    // The extra 0.05 s, three frames at 60 Hz, keeps the check clear of the frame in which the
    // shot ends.
    Seconds(RayGun::SHOT_SECONDS + 0.05);
    EXPECT_EQ(manager->mode, GameMode::Shooting);
    EXPECT_FALSE(beam->gameObject()->activeSelf());
}

TEST_F(InputTest, ZappingRemainsDoesNothingAndZappingAJammerDestroysIt) {
    Character* alien = AddCharacter(true, {-1.5f, 0, 6});
    AddCharacter(true, {3, 0, 6});  // keeps the level undecided
    GameManager::isLoaded = true;
    GameObject* tower = GameObject::Create("Jammer");
    tower->SetLayer(ConfigManager::Visible);
    tower->transform()->SetPosition({1.5f, 0, 6});
    auto* box = tower->AddComponent<BoxCollider>();
    // The box is 2 high around y = 1, so it stands on the ground from 0 to 2 and the tap at y = 1
    // meets its middle.
    box->center = {0, 1, 0};
    box->size = {0.8f, 2, 0.8f};
    tower->AddComponent<Zappable>();
    auto* jammer = tower->AddComponent<Jammer>();
    GoShooting();

    TapAndStep(OnScreen({-1.5f, 1, 6}));
    ASSERT_TRUE(alien->isDead);
    // The shot must be over before the next tap. Otherwise the missing second beam could be due to
    // the Waiting mode and would say nothing about the remains.
    Seconds(RayGun::SHOT_SECONDS + 0.05);
    ASSERT_EQ(manager->mode, GameMode::Shooting);

    TapAndStep(OnScreen({-1.5f, 1, 6}));
    EXPECT_EQ(manager->mode, GameMode::Shooting) << "no second shot at the remains";
    EXPECT_FALSE(gun()->laser->gameObject()->activeSelf());
    // Of two aliens one is left: the tap on the remains did not lower the count again.
    EXPECT_EQ(manager->remainAliens, 1);

    TapAndStep(OnScreen({1.5f, 1, 6}));
    EXPECT_EQ(manager->mode, GameMode::Shooting) << "a jammer takes no beam";
    EXPECT_FALSE(gun()->laser->gameObject()->activeSelf());
    // The jammer is not gone at once; the test gives it 0.6 s before it expects the jamming to
    // have stopped and the object to be inactive.
    Seconds(0.6);
    EXPECT_FALSE(jammer->isJamming);
    EXPECT_FALSE(tower->activeSelf());
}

TEST_F(InputTest, AShotAtTheMissLayerFiresAtThePointAndKillsNobody) {
    // Stands behind the wall at the same x, so a shot that passed through the wall could reach
    // him.
    Character* human = AddCharacter(false, {0, 0, 8});
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(ToolLayers::SHOOT_MISS);
    wall->transform()->SetPosition({0, 1, 5});
    wall->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.2f};
    GoShooting();
    TapAndStep(OnScreen({0, 1, 5}));
    EXPECT_FALSE(human->isDead);
    EXPECT_TRUE(gun()->missText->gameObject()->activeSelf());
    EXPECT_EQ(manager->mode, GameMode::Waiting);
    // One more frame before the line is read, so that the beam has been updated with its end
    // point.
    Frame();
    auto* line = gun()->laser->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The wall is centred at z = 5 and 0.2 deep, so its near face is at 5 - 0.1 = 4.9.
    EXPECT_NEAR(line->GetPosition(1).z, 4.9f, 0.01f) << "the beam ends on the wall's face";
}

TEST_F(InputTest, APressOverTheUiIsIgnoredUnlessTheTutorialForcesIt) {
    Character* alien = AddCharacter(true, {0, 0, 6});
    AddCharacter(true, {3, 0, 6});
    RectTransform* root = CreateUiObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* panel = CreateUiObject("Button", root);
    // Anchors from (0, 0) to (1, 1) with no offset stretch the panel over the whole canvas, so any
    // tap falls on it.
    panel->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject()->AddComponent<Image>();
    // The panel needs its final rectangle before the tap, or the press would be tested against a
    // layout not yet worked out.
    Canvas::UpdateLayouts();
    GoShooting();

    TapAndStep(OnScreen({0, 1, 6}));
    EXPECT_FALSE(alien->isDead);
    EXPECT_FALSE(manager->isPlaying) << "not even the first touch";

    // The same tap at the same point, with the panel still in place; the flag is the one thing
    // changed between the two results.
    InputController::isForce = true;
    TapAndStep(OnScreen({0, 1, 6}));
    EXPECT_TRUE(alien->isDead);
}

TEST_F(InputTest, TheFirstPressReportsTheLevelStartOnceEvenOnTheToolSwitch) {
    CountingTracking tracking;
    // Declared after the tracker, so at the end of the test the registration is destroyed first,
    // while the tracker still exists.
    engine::ServiceRegistration installed = LevelManger::SetTracking(tracking);
    // The saved numbers count from 0 and the reported ones from 1: level 2, step 4 is tracked as
    // level 3, step 5.
    GameData::I()->data.currentLevel = 2;
    GameData::I()->data.currentStep = 4;
    int firstTouches = 0;
    LevelManger::OnFirstTouch.Add([&] { ++firstTouches; });

    TapAndStep(ToolSwitch());
    EXPECT_EQ(manager->mode, GameMode::Swapping);
    // Waits out the swap so that the second press meets a rig that takes input again; it must
    // still not count as a first touch.
    Seconds(0.6);
    TapAndStep({270, 480});
    Frames(2);
    EXPECT_EQ(firstTouches, 1);
    EXPECT_EQ(tracking.starts, 1);
    EXPECT_EQ(tracking.level, 3);
    EXPECT_EQ(tracking.step, 5);
    EXPECT_TRUE(manager->isStarted);
}

TEST_F(InputTest, TheToolSwitchSwapsInHalfASecondAndAFrame) {
    FakeCharacter* person = GameObject::Create("Person")->AddComponent<FakeCharacter>();
    // The swap reaches characters through this list, so the fake has to be entered in it for its
    // mode calls to be counted.
    LevelController::characters.emplace_back(person);
    scanner()->EnableScanner();
    Seconds(0.3);

    TapAndStep(ToolSwitch());
    EXPECT_EQ(manager->mode, GameMode::Swapping);
    EXPECT_FALSE(scanner()->isEnable);
    // The characters go back to their normal look as soon as the swap starts, not when it ends.
    EXPECT_EQ(person->normalModes, 1);
    TapAndStep(ToolSwitch());
    EXPECT_EQ(manager->mode, GameMode::Swapping) << "a press while swapping is ignored";
    // Starts at 1 for the frame already spent in the ignored second tap. The limit of 100 ends the
    // loop if the swap never does.
    int frames = 1;
    while (manager->mode == GameMode::Swapping && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(manager->mode, GameMode::Shooting);
    // Adding 0.5 before the cast rounds to the nearest frame, as the division may fall just short
    // of a whole number. Half a second at 60 Hz gives 30, plus the closing frame: 31.
    EXPECT_EQ(frames, int(ChangeTool::SWAP_SECONDS / DT + 0.5) + 1);
    // Each tool must arrive at its own mount, the gun in the hand and the scanner in its stowed
    // place; the way back is checked for the gun below.
    EXPECT_LT(glm::distance(gun()->transform()->position(), changeTool()->wieldGunTransform->position()), 1e-3f);
    EXPECT_LT(glm::distance(scanner()->scannerBody->position(), changeTool()->stowedScannerTransform->position()), 1e-3f);

    TapAndStep(ToolSwitch());
    Seconds(ChangeTool::SWAP_SECONDS + 0.05);
    EXPECT_EQ(manager->mode, GameMode::Scanning);
    // The scan look returns once, with the swap back to the scanner.
    EXPECT_EQ(person->scanModes, 1);
    EXPECT_LT(glm::distance(gun()->transform()->position(), changeTool()->stowedGunTransform->position()), 1e-3f);
}

TEST_F(InputTest, ATapOnTheToolSwitchDuringAShotWaitsForTheShotToEnd) {
    AddCharacter(true, {0, 0, 6});
    AddCharacter(true, {3, 0, 6});
    GoShooting();
    TapAndStep(OnScreen({0, 1, 6}));
    ASSERT_EQ(manager->mode, GameMode::Waiting);
    // Taken during the shot and before the tap, as the reference for the check that nothing moved.
    Vector3 gunAt = gun()->transform()->position();
    Vector3 scannerAt = scanner()->scannerBody->position();
    TapAndStep(ToolSwitch());
    EXPECT_EQ(manager->mode, GameMode::Swapping);
    Seconds(0.6);
    EXPECT_EQ(manager->mode, GameMode::Swapping);
    EXPECT_LT(glm::distance(scanner()->scannerBody->position(), scannerAt), 1e-4f) << "no tool moves";
    EXPECT_LT(glm::distance(gun()->transform()->position(), gunAt), 1e-4f);
    // After 1.6 s in all the mode is Shooting again, not Scanning: the tap held input off for a
    // while but exchanged no tools.
    Seconds(1.0);
    EXPECT_EQ(manager->mode, GameMode::Shooting);
}

// Held at either edge the view turns until the route's limit, also when the range crosses
// 0 / 360 degrees; in the middle half it does not turn at all.
TEST_F(InputTest, TheEdgeTurnStopsAtBothLimitsAcrossTheSeam) {
    struct Case {
        float yaw, left, right, minYaw, maxYaw;
    };
    // The limits are yaw - left and yaw + right, brought into 0 to 360: 0 - 80 gives 280, and 350
    // + 30 = 380 gives 20. The second case does not cross the seam.
    for (Case c : {Case{0, 80, 80, 280, 80}, Case{90, 30, 40, 60, 130}, Case{350, 20, 30, 330, 20}}) {
        SCOPED_TRACE(c.yaw);
        SetRoute(c.yaw, c.left, c.right);
        // Both 0.6 and 0.4 of the width lie in the middle half, from 0.25 to 0.75, so neither
        // holding nor moving between them may turn the view.
        input.Press({WIDTH * 0.6f, HEIGHT * 0.5f}).WaitFrames(20).MoveTo({WIDTH * 0.4f, HEIGHT * 0.5f}).WaitFrames(20);
        Frames(42);
        EXPECT_NEAR(Yaw(), std::fmod(c.yaw + 360, 360), 1e-3) << "the middle half does not turn";

        input.MoveTo({0, HEIGHT * 0.5f});
        Frame();
        float before = Yaw();
        Frame();
        // Measured over the second frame at the edge. DeltaAngle goes the short way round, so the
        // step is right even across 0 / 360, where a plain difference would be near 360.
        EXPECT_NEAR(std::abs(DeltaAngle(before, Yaw())), 0.2f, 1e-3) << "0.2 degrees a frame at the edge";
        // At 0.2 degrees a frame this would be 400 degrees, far more than the range, so the view
        // is held by the limit and has not merely run out of time.
        Frames(2000);
        EXPECT_NEAR(DeltaAngle(Yaw(), c.minYaw), 0, 1e-3) << "left limit";

        input.MoveTo({float(WIDTH), HEIGHT * 0.5f});
        Frames(4000);
        EXPECT_NEAR(DeltaAngle(Yaw(), c.maxYaw), 0, 1e-3) << "right limit";

        input.MoveTo({0, HEIGHT * 0.5f});
        Frame();
        // One frame back is one step of 0.2 degrees. A limit that compared raw angles could jump
        // to the other side here.
        EXPECT_NEAR(DeltaAngle(Yaw(), c.maxYaw), 0.2f, 1e-3) << "from the right limit the view turns back smoothly";
        input.Release();
        Frame();
    }
}

TEST_F(InputTest, DraggingWhileShootingTurnsFromWhereTheTouchBeganAndKeepsTheTurn) {
    SetRoute(0, 30, 30);
    GoShooting();
    Vector2 start{100, 900};  // the sky: nothing to hit
    input.Press(start).WaitFrames(1).MoveTo({start.x + 100, start.y});
    Frames(2);
    float before = Yaw();
    Frame();
    // The turn is a speed set by the distance from where the touch began: 100 pixels give 10
    // degrees a frame, so 0.1 degree a pixel.
    EXPECT_NEAR(DeltaAngle(before, Yaw()), 10, 1e-3) << "100 pixels: 10 degrees a frame";
    // Ten more such frames would add 100 degrees, so the 30 reached here is the right limit.
    Frames(10);
    EXPECT_NEAR(Yaw(), 30, 1e-3);
    input.MoveTo(start);
    // At the starting point the distance is 0 and so is the speed; the view stays at 30 instead of
    // following the finger back.
    Frames(3);
    EXPECT_NEAR(Yaw(), 30, 1e-3) << "back where it began: the turn stays";
    input.MoveTo({start.x - 10, start.y});
    Frame();
    // 10 pixels to the left are 1 degree a frame: 30 - 1 = 29.
    EXPECT_NEAR(Yaw(), 29, 1e-3) << "turning back from the right limit";
    input.MoveTo({start.x - 250, start.y});
    Frames(20);
    // The left limit, 30 degrees below 0, reads as 330.
    EXPECT_NEAR(Yaw(), 330, 1e-3);
    input.Release();
    Frame();
}

TEST_F(InputTest, HoldingWhileScanningMovesTheScannerTowardTheFinger) {
    Vector2 finger{200, 600};
    // The move goes to the pixel already pressed, so this is a touch held still, without any drag.
    input.Press(finger).WaitFrames(1).MoveTo(finger);
    // Two seconds at 60 Hz, time for the scanner to close in on the finger to within the tolerance
    // below.
    Frames(120);
    // A pixel fixes a direction but no depth; the controller's own scannerDistance supplies it, so
    // the expected point lies in the plane the scanner is moved in.
    Vector3 target = rig->toolCamera->ScreenToWorldPoint({finger.x, finger.y, controller->scannerDistance});
    EXPECT_LT(glm::distance(scanner()->scannerBody->position(), target), 1e-3f);
    EXPECT_TRUE(scanner()->isEnable);
    input.Release();
    Frame();
}
