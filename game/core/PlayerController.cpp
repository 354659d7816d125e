/*
 * Carries the player rig along waypoint routes and brings the tools into view. For a level,
 * SetWayPoints stores the entry route, GotoStartPoint places the rig on it with the tools hidden,
 * and CRMoveRoute rides it, then opens play and pops the tools in. After a win, CRMoveRescue
 * replaces the route with the rescue one. Both rides share CRRide, which moves and turns the rig
 * frame by frame.
 */
#include "game/core/PlayerController.h"

#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameData.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerEntryWayPoint.h"
#include "game/core/RideTurn.h"
#include "game/props/RescueWayPoint.h"
#include "game/props/WayPointController.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/InputController.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(PlayerController);

namespace {
engine::GameObject* ObjectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }
}  // namespace

void PlayerController::SerializeFields(engine::Archive& a) {
    a.Field("moveSpeed", moveSpeed);
    a.Field("rotationSpeedWaypoint", rotationSpeedWaypoint);
    a.Field("scanner", scanner);
    a.Field("rayGun", rayGun);
    a.Field("changeTool", changeTool);
    a.Field("worldCamera", worldCamera);
    a.Field("toolCamera", toolCamera);
    a.Field("distanceToChangeToNextRotation", distanceToChangeToNextRotation);
    a.Field("currentRotateSpeed", currentRotateSpeed);
}

::LevelController* PlayerController::LevelController() const { return _levelController.Get(); }

void PlayerController::SetWayPoints(PlayerEntryWayPoint* route) {
    entryRoute = route;
    _waypoints = route ? route->waypoints : std::vector<CharacterWaypoint>{};
}

std::vector<engine::Transform*> PlayerController::Tools() {
    std::vector<engine::Transform*> tools;
    // The switch comes first because ShowTools wakes the tools in this order; unset tools are left
    // out.
    for (engine::GameObject* tool : {ObjectOf(changeTool.Get()), ObjectOf(scanner.Get()), ObjectOf(rayGun.Get())})
        if (tool) tools.push_back(tool->transform());
    return tools;
}

void PlayerController::GotoStartPoint() {
    if (_waypoints.empty()) {
        engine::Log::Warning("PlayerController: the level has no entry route; the rig stays where it is");
    } else {
        transform()->SetPosition(_waypoints[0].position);
        transform()->SetRotation(engine::EulerToQuat(_waypoints[0].eulerAngles));
    }
    for (engine::Transform* tool : Tools()) tool->gameObject()->SetActive(false);
    // Looked up again for each level, since the controller belongs to the level scene; ShowTools
    // reads isActionLevel from it.
    _levelController = engine::FindObjectOfType<::LevelController>();
    if (auto* input = GetComponent<InputController>()) input->DelayInit();
}

// The route must not be empty, as its first point is read at once; both callers check this. It is
// taken by value, so replacing _waypoints during a wait does not disturb a ride under way.
engine::Routine PlayerController::CRRide(std::vector<CharacterWaypoint> route, float speed,
                                         CharacterWaypoint rotationSource) {
    engine::Transform* rig = transform();
    currentRotateSpeed = 0;
    bool moving = true;
    size_t index = 0;
    engine::Vector3 goal = route[0].position;
    engine::Quaternion rotationGoal = engine::EulerToQuat(route[0].eulerAngles);
    // A point's Trigger runs when the rig sets off for it, not when it arrives.
    route[0].Trigger();
    for (;;) {
        float dt = engine::Time::deltaTime();
        if (moving) {
            bool reached = glm::distance(rig->position(), goal) < ARRIVE_DISTANCE;
            // A point with waitForRotateComplete holds the rig until the turn is finished; other
            // points are passed once they are within ARRIVE_DISTANCE.
            if (reached && (!route[index].waitForRotateComplete || RideTurn::Matches(rig->rotation(), rotationGoal))) {
                if (index + 1 < route.size()) {
                    ++index;
                    goal = route[index].position;
                    rotationSource = route[index];
                    route[index].Trigger();
                } else {
                    moving = false;
                }
            }
            rig->SetPosition(engine::MoveTowards(rig->position(), goal, speed * dt));
        }
        // The turn lags behind the move: the rig keeps its previous rotation goal until it is near
        // the next point. With a threshold of 2, a 10-unit leg is ridden for about 8 units before
        // the new heading applies.
        if (glm::distance(rig->position(), goal) < distanceToChangeToNextRotation)
            rotationGoal = engine::EulerToQuat(rotationSource.eulerAngles);
        RideTurn::Step(rig, rotationGoal, currentRotateSpeed, rotationSpeedWaypoint, dt);
        // After the last point the loop runs on until the turn is complete as well.
        if (!moving && RideTurn::Matches(rig->rotation(), rotationGoal)) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine PlayerController::CRMoveRoute() {
    if (_waypoints.empty())
        engine::Log::Warning("PlayerController: no entry route to ride; play starts where the rig stands");
    else
        co_await CRRide(_waypoints, moveSpeed, CharacterWaypoint{});

    // Reached with or without a route, because FirstTouch is refused until ReadyToPlay sets
    // canPlay.
    LevelManger::I()->ReadyToPlay();
    ShowTools();
    for (ILevelCharacter* character : LiveLevelCharacters()) character->SetScanMode();
    co_await engine::NextFrame{};
    const GameDataSave& saved = GameData::I()->data;
    if (saved.currentLevel == 0 && saved.currentStep == 0) GameLib::UIManager::Push(UIDefine::TutorialPopup);
}

void PlayerController::ShowTools() {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    std::vector<engine::Transform*> tools = Tools();
    // The switch first: waking it puts the scanner and the gun back in their poses and sizes.
    for (engine::Transform* tool : tools) tool->gameObject()->SetActive(true);
    // LevelManger::HideTool shrinks the switch to zero when a level is decided, so its size is set
    // here before the loop below reads it.
    if (ChangeTool* toolSwitch = changeTool.Get())
        toolSwitch->transform()->SetLocalScale(engine::Vector3(TOOL_SWITCH_SCALE));
    for (engine::Transform* tool : tools) {
        if (tweens) tweens->Kill(tool);
        // Read after old tweens are killed and before the scale is zeroed, since the pop-in grows
        // back to exactly this size.
        engine::Vector3 size = tool->localScale();
        tool->SetLocalScale(engine::Vector3(0));
        engine::Tweens::Scale(tool, size, TOOL_POP_SECONDS);
    }

    ::LevelController* level = LevelController();
    if (!level || !level->isActionLevel) return;
    if (Scanner* s = scanner.Get()) s->gameObject()->SetActive(false);
    if (ChangeTool* toolSwitch = changeTool.Get()) {
        // The swap is the switch's own routine and ends if its object goes inactive: the switch
        // stays out of sight until the gun is in hand, then it is put away.
        if (tweens) tweens->Kill(toolSwitch->transform());
        // The pop-in begun above would grow the switch back into view, hence the kill before the
        // scale is zeroed.
        toolSwitch->transform()->SetLocalScale(engine::Vector3(0));
        StartCoroutine(CRSwingGunIn());
    }
}

engine::Routine PlayerController::CRSwingGunIn() {
    // Kept as a reference across the wait, so a switch destroyed during the swap is skipped.
    engine::Ref<ChangeTool> toolSwitch = changeTool;
    if (!toolSwitch) co_return;
    co_await toolSwitch->SwapTool();
    if (ChangeTool* t = toolSwitch.Get()) t->gameObject()->SetActive(false);
}

engine::Routine PlayerController::CRMoveRescue() {
    auto* rescue = engine::FindObjectOfType<RescueWayPoint>();
    WayPointController* holder = rescue ? rescue->wayPointController.Get() : nullptr;
    _waypoints = holder ? holder->waypoints : std::vector<CharacterWaypoint>{};
    // Without a rescue route the routine ends here and CRWin goes straight on to its popup.
    if (_waypoints.empty()) co_return;

    // The current pose is the rotation source until the rig sets off for the second point; from
    // then on each point's own angles apply.
    CharacterWaypoint here;
    here.position = transform()->position();
    here.eulerAngles = engine::QuatToEuler(transform()->rotation());
    co_await CRRide(_waypoints, moveSpeed * RESCUE_SPEED_SHARE, here);
    co_await engine::NextFrame{};
}
