/*
 * Turns one held pointer into scanning, shooting, tool swaps and view turns. Update hands the
 * frame of a press to OnPress, which settles isTouchUI and canMove for the rest of the hold; the
 * frames after it only drag. Both kinds of drag end in the same steps: Limits, then ClampLeft or
 * ClampRight, then SetYaw. DelayInit has to run with a route present before the view can turn,
 * because Limits fails without one.
 */
#include "game/tools/InputController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/Character.h"
#include "game/characters/Zappable.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/core/PlayerEntryWayPoint.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/Jammer.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/tools/ToolLayers.h"
#include "game/tools/TutorialSteps.h"

REGISTER_COMPONENT(InputController);

void InputController::Serialize(engine::Archive& a) {
    a.Field("scannerDistance", scannerDistance);
    a.Field("rotateSpeed", rotateSpeed);
    a.Field("rotateGunRotateSpeed", rotateGunRotateSpeed);
    a.Field("toolChangeLayer", toolChangeLayer);
    a.Field("characterLayer", characterLayer);
    a.Field("shootMissLayerName", shootMissLayerName);
}

// Copies the references from the PlayerController once, so a later change to the rig's fields is
// not seen here.
void InputController::Awake() {
    ToolLayers::Name();
    player = GetComponent<PlayerController>();
    playerTrans = transform();
    PlayerController* rig = player.Get();
    if (!rig) return;
    toolCamera = rig->toolCamera;
    worldCamera = rig->worldCamera;
    scanner = rig->scanner;
    rayGun = rig->rayGun;
    if (RayGun* gun = rayGun.Get()) rayGunTrans = gun->transform();
    changeTool = rig->changeTool;
}

void InputController::Start() { _levelManger = LevelManger::I(); }

void InputController::DelayInit() {
    _playerEntryWayPoint = PlayerEntryWayPoint::I();
    PlayerEntryWayPoint* route = _playerEntryWayPoint.Get();
    waypoints = route ? route->waypoints : std::vector<CharacterWaypoint>{};
}

bool InputController::CheckTouchUI() { return engine::EventSystem::IsPointerOverGameObject() && !isForce; }

void InputController::Update() {
    _levelManger = LevelManger::I();
    LevelManger* manager = _levelManger.Get();
    if (!manager->canPlay) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        OnPress();
        return;
    }
    // canMove is false when the press hit the tool switch or came while a shot was in progress, so
    // holding on from such a press drags nothing.
    if (!engine::Input::GetMouseButton(0) || isTouchUI || !canMove) return;
    if (manager->mode == GameMode::Shooting)
        RotateCamera();
    else if (manager->mode == GameMode::Scanning && TutorialSteps::stepIndex != TutorialSteps::SWITCH_TOOL)
        SetScannerPosition(engine::Input::mousePosition());
}

// Sorts a press by priority: UI first, then a running swap, then the tool switch, and last the
// action of the current mode. FirstTouch is called before the mode is looked at, so even a press
// that does nothing else reaches it.
void InputController::OnPress() {
    LevelManger* manager = _levelManger.Get();
    isTouchUI = CheckTouchUI();
    if (isTouchUI) return;
    manager->FirstTouch();
    if (manager->mode == GameMode::Swapping) return;

    canMove = false;
    engine::Vector3 pointer = engine::Input::mousePosition();
    engine::RaycastHit hit;
    // The tool camera's ray is tried before the world is, so a tap on the switch never also shoots
    // a character behind it.
    if (engine::Camera* camera = toolCamera.Get();
        camera && engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, RAY_LENGTH, toolChangeLayer)) {
        // During this tutorial step a tap on the switch is swallowed: no swap, and canMove stays
        // false.
        if (TutorialSteps::stepIndex == TutorialSteps::MOVE_SCANNER) return;
        if (ChangeTool* swap = changeTool.Get()) StartCoroutine(swap->SwapTool());
        return;
    }
    if (manager->mode == GameMode::Scanning) {
        canMove = true;
        if (Scanner* s = scanner.Get()) s->EnableScanner();
    } else if (manager->mode == GameMode::Shooting) {
        if (TutorialSteps::isShow) return;
        canMove = true;
        // The drag in RotateCamera is measured from this point for the whole hold.
        startPosition = pointer;
        ShootAt(pointer);
    }
}

void InputController::ShootAt(engine::Vector3 pointer) {
    engine::Camera* camera = worldCamera.Get();
    engine::RaycastHit hit;
    // The miss layer must be part of characterLayer too, or the ray passes through it and the miss
    // branch below is not reached.
    if (!camera || !engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, RAY_LENGTH, characterLayer)) return;
    engine::Collider* collider = hit.collider.Get();
    if (!collider) return;
    if (engine::LayerMask::LayerToName(collider->gameObject()->layer()) == shootMissLayerName) {
        if (engine::Transform* gun = rayGunTrans.Get()) gun->LookAt(hit.point);
        if (RayGun* gun = rayGun.Get()) gun->ShootMiss(hit.point);
        return;
    }
    // Searches upward because the collider may sit on a child of the object that carries the
    // Zappable.
    Zappable* zappable = collider->gameObject()->GetComponentInParent<Zappable>();
    if (!zappable) return;
    if (Character* character = zappable->Character()) {
        if (!character->isDead) Shoot(zappable);
    } else if (Jammer* jammer = zappable->gameObject()->GetComponent<Jammer>()) {
        jammer->DestroyJammer();
    }
}

// Repeats the null and dead checks of ShootAt because it can also be called directly, without a
// tap.
void InputController::Shoot(Zappable* zappable) {
    Character* character = zappable ? zappable->Character() : nullptr;
    if (!character || character->isDead) return;
    if (engine::Transform* gun = rayGunTrans.Get()) gun->LookAt(zappable->transform()->position());
    if (RayGun* gun = rayGun.Get()) gun->StartCoroutine(gun->CRShoot(zappable->transform()));
    engine::TweenManager::Current()->Kill(zappable->transform());
    // Must come before CRDie is started on the same component, or it would stop the death routine
    // as well.
    zappable->StopAllCoroutines();
    zappable->StartCoroutine(character->CRDie());
    if (LevelManger* manager = _levelManger.Get()) manager->HideTutorial();
}

// Example with 30 degrees allowed each way: a last heading of 90 gives minY 60 and maxY 120. A
// heading of 350 becomes -10, so minY is -40 + 360 = 320 and rawMaxY is 20; minY is now the
// larger, so the range wraps and maxY becomes 380.
bool InputController::Limits(YawLimits& limits) const {
    PlayerEntryWayPoint* route = _playerEntryWayPoint.Get();
    if (waypoints.empty() || !route) return false;
    float base = waypoints.back().eulerAngles.y;
    if (base > 180) base -= 360;
    limits.minY = base - route->leftYRotation;
    if (limits.minY < 0) limits.minY += 360;
    limits.rawMaxY = base + route->rightYRotation;
    limits.maxY = limits.wraps() ? limits.rawMaxY + 360 : limits.rawMaxY;
    return true;
}

// Checks only the limit on the side being turned to. With limits 320 to 380, a yaw of 10 is lifted
// to 370 and kept, where a plain floor would throw it to 320; a yaw of 310 is raised to 320.
float InputController::ClampLeft(float y, const YawLimits& limits) {
    if (limits.wraps() && y + 360 < limits.maxY) y += 360;
    return std::max(y, limits.minY);
}

// With limits 320 to 380, a yaw of 30 lies past the seam, becomes 390 and is capped at 380, which
// is a heading of 20. A yaw of 350 is already above minY and stays as it is.
float InputController::ClampRight(float y, const YawLimits& limits) {
    if (y < limits.minY && limits.wraps()) y += 360;
    return std::min(y, limits.maxY);
}

void InputController::SetYaw(float y) {
    engine::Transform* rig = playerTrans.Get();
    engine::Vector3 euler = rig->eulerAngles();
    rig->SetEulerAngles({euler.x, y, euler.z});
}

// Moves the scanner to scannerDistance in front of the tool camera, then turns the view if the
// pointer is in the outer quarter of the screen on either side.
void InputController::SetScannerPosition(engine::Vector3 inputVector) {
    engine::Camera* camera = toolCamera.Get();
    Scanner* s = scanner.Get();
    if (camera && s) s->SetScannerPos(camera->ScreenToWorldPoint({inputVector.x, inputVector.y, scannerDistance}));

    float half = float(engine::Screen::width()) * 0.5f;
    float quarter = half * 0.5f;
    float d = half - inputVector.x;
    if (std::abs(d) <= quarter) return;
    // Grows from 0 at the quarter line to 0.1 at the edge, positive on the left. On a screen 1000
    // wide, x = 100 gives d = 400 and (400 - 250) / 250 / 10 = 0.06, which at the default
    // rotateSpeed of 2 turns 0.12 degrees left per frame.
    float a = (d > 0 ? d - quarter : d + quarter) / (half - quarter) / 10;
    a = std::clamp(a, -MAX_TURN_INPUT, MAX_TURN_INPUT);

    YawLimits limits;
    if (!Limits(limits) || !playerTrans) return;
    float y = playerTrans->eulerAngles().y - a * rotateSpeed;
    // Brings the yaw back into the 0 to 360 range that the clamps compare against.
    if (y < 0) y += 360;
    SetYaw(a > 0 ? ClampLeft(y, limits) : ClampRight(y, limits));
}

// startPosition stays put during a drag, so the offset sets a turning speed, not an angle. Held 50
// pixels right of the press, the view turns 50 x 0.1 = 5 degrees every frame at the default speed;
// beyond 100 pixels it gets no faster.
void InputController::RotateCamera() {
    float a = std::clamp(engine::Input::mousePosition().x - startPosition.x, -MAX_TURN_INPUT, MAX_TURN_INPUT);
    YawLimits limits;
    if (!Limits(limits) || !playerTrans) return;
    float y = playerTrans->eulerAngles().y + a * rotateGunRotateSpeed;
    if (y < 0) y += 360;
    if (a < 0)
        y = ClampLeft(y, limits);
    else if (a > 0)
        y = ClampRight(y, limits);
    SetYaw(y);
}
