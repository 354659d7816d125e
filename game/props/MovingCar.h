#pragma once
// A car that drives itself along the route of its WayPointController, pausing at each point
// for that point's delay, its wheels spinning while it drives. Optionally it waits for the
// level to begin, and with `repeat` it jumps back to point 0 after the last and drives on.
// It starts where it stands and does not turn to face where it goes.
//
// Scene fields: "isWaitForStart", "speed", "rotationSpeed", "repeat", "wayPointController",
// "wheels", "carBody", "waitForInitialTouch", "teleportToStartPoint", "bobHeight", "bobSpeed",
// "bodyBob".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class WayPointController;

class MovingCar : public engine::Component {
public:
    static constexpr float ARRIVE_DISTANCE = 0.5f;
    static constexpr int DEFAULT_WHEELS = 4;  // the first children, when none are named

    bool isWaitForStart = false;  // wait for the level's first touch before driving
    float speed = 4;              // units per second
    float rotationSpeed = 360;    // wheel spin, degrees per second
    bool repeat = false;
    engine::Ref<WayPointController> wayPointController;  // the one beside it when unset
    std::vector<engine::Ref<engine::Transform>> wheels;
    engine::Ref<engine::GameObject> carBody;  // its own object when unset
    int moveIndex = 0;                        // the goal point
    // Kept for the scenes that set them; the driving does not read them.
    bool waitForInitialTouch = false;
    bool teleportToStartPoint = false;
    float bobHeight = 0.1f;
    float bobSpeed = 0.5f;
    bool bodyBob = false;

    bool stopped() const { return isStop; }

    void Awake() override;
    void Start() override;
    void Update() override;
    SERIALIZE_FIELDS(MovingCar, engine::Component);

private:
    engine::Routine CRDrive();

    bool isStop = false;  // pausing at a point: the wheels stand still
};
