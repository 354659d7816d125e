#pragma once
// One finger, per tool mode: while scanning it moves the scanner and, near a screen edge,
// turns the view; while shooting it zaps what it taps, misses on the miss layer, and turns the
// view by dragging. A tap on the tool switch swaps the tools. The first press of a level starts
// it. The turn stays within the entry route's limits around its last heading.
//
// Scene fields: "scannerDistance", "rotateSpeed", "rotateGunRotateSpeed", "toolChangeLayer",
// "characterLayer", "shootMissLayerName". Sits beside the rig's PlayerController.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "game/core/CharacterWaypoint.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class ChangeTool;
class LevelManger;
class PlayerController;
class PlayerEntryWayPoint;
class RayGun;
class Scanner;
class Zappable;

class InputController : public engine::Component {
public:
    static constexpr float RAY_LENGTH = 100;
    static constexpr float MAX_TURN_INPUT = 100;

    // While true a press over the UI still counts as a world touch (the tutorial's hand).
    static inline bool isForce = false;

    std::vector<CharacterWaypoint> waypoints;
    engine::Ref<PlayerController> player;
    engine::Ref<engine::Transform> playerTrans;
    engine::Ref<engine::Camera> toolCamera;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<Scanner> scanner;
    engine::Ref<RayGun> rayGun;
    engine::Ref<ChangeTool> changeTool;
    engine::Ref<engine::Transform> rayGunTrans;
    float scannerDistance = 0.75f;
    float rotateSpeed = 2;
    float rotateGunRotateSpeed = 0.1f;
    engine::LayerMask toolChangeLayer;
    engine::LayerMask characterLayer;
    std::string shootMissLayerName;
    engine::Vector3 startPosition{0};
    bool isTouchUI = false;
    bool canMove = false;

    // The pointer is over the UI and the tutorial's hand is not pressed.
    static bool CheckTouchUI();
    void SetScannerPosition(engine::Vector3 inputVector);
    void RotateCamera();
    // Zaps a target as a tap would: the beam, and the character's death.
    void Shoot(Zappable* zappable);
    // Takes the level's entry route (its turn limits and last heading).
    void DelayInit();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

private:
    // The yaw limits around the route's last heading; false without a route.
    struct YawLimits {
        float minY, rawMaxY, maxY;
        bool wraps() const { return minY > rawMaxY; }
    };
    bool Limits(YawLimits& limits) const;
    // y turned to the left or right, floored at minY / capped at maxY across the 0/360 seam.
    static float ClampLeft(float y, const YawLimits& limits);
    static float ClampRight(float y, const YawLimits& limits);
    void SetYaw(float y);
    void OnPress();
    void ShootAt(engine::Vector3 pointer);

    engine::Ref<LevelManger> _levelManger;
    engine::Ref<PlayerEntryWayPoint> _playerEntryWayPoint;
};
