/*
 * Drives a car along a list of points with a coroutine begun in Start, while Update turns the
 * wheels independently each frame. The two share isStop, which the coroutine raises for the length
 * of a pause. The route is looked up again after every wait, and the drive ends quietly once the
 * holder is gone or the goal index no longer exists.
 */
#include "game/props/MovingCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/LevelManger.h"
#include "game/props/WayPointController.h"

REGISTER_COMPONENT(MovingCar);

void MovingCar::SerializeFields(engine::Archive& a) {
    a.Field("isWaitForStart", isWaitForStart);
    a.Field("speed", speed);
    a.Field("rotationSpeed", rotationSpeed);
    a.Field("repeat", repeat);
    a.Field("wayPointController", wayPointController);
    a.Field("wheels", wheels);
    a.Field("carBody", carBody);
    a.Field("moveIndex", moveIndex);
    a.Field("waitForInitialTouch", waitForInitialTouch);
    a.Field("teleportToStartPoint", teleportToStartPoint);
    a.Field("bobHeight", bobHeight);
    a.Field("bobSpeed", bobSpeed);
    a.Field("bodyBob", bodyBob);
}

void MovingCar::Awake() {
    if (!wayPointController) wayPointController = GetComponent<WayPointController>();
    if (wheels.empty()) {
        engine::Transform* self = transform();
        for (int i = 0; i < DEFAULT_WHEELS && i < self->childCount(); ++i) wheels.emplace_back(self->GetChild(i));
    }
    if (!carBody) carBody = gameObject();
}

void MovingCar::Start() { StartCoroutine(CRDrive()); }

void MovingCar::Update() {
    if (isStop) return;
    float angle = rotationSpeed * engine::Time::deltaTime();
    // The spin is multiplied on the right, so it is about the wheel's own x axis: at 360 degrees
    // per second a 0.02 s frame gives 7.2 degrees.
    for (const auto& wheel : wheels)
        if (engine::Transform* w = wheel.Get()) w->SetLocalRotation(w->localRotation() * engine::EulerToQuat({angle, 0, 0}));
}

engine::Routine MovingCar::CRDrive() {
    if (isWaitForStart)
        while (!LevelManger::I()->isStarted) co_await engine::NextFrame{};
    engine::Ref<WayPointController> route = wayPointController;
    auto points = [&]() -> const std::vector<CharacterWaypoint>* {
        WayPointController* holder = route.Get();
        return holder ? &holder->waypoints : nullptr;
    };
    if (!points() || points()->size() < 2) {
        engine::Log::Warning("MovingCar '{}': its route needs two points at least; it stays where it is",
                             gameObject()->name);
        co_return;
    }

    engine::Transform* car = transform();
    // Overwrites whatever index the scene loaded; the first leg leads to point 1.
    moveIndex = 1;
    engine::Vector3 goal = (*points())[1].position;
    float pause = (*points())[1].moveDelay;
    for (;;) {
        // The route may lose points (or its holder) while the car drives.
        const std::vector<CharacterWaypoint>* list = points();
        if (!list || moveIndex >= int(list->size())) co_return;
        if (glm::distance(car->position(), goal) < ARRIVE_DISTANCE) {
            ++moveIndex;
            if (moveIndex >= int(list->size())) {
                if (!repeat) co_return;
                moveIndex = 0;
                // With repeat, the jump comes before the pause, so the last point's delay is spent
                // standing on point 0.
                car->SetPosition((*list)[0].position);
            }
            goal = (*list)[size_t(moveIndex)].position;
            isStop = true;
            // `pause` still holds the delay of the point just reached, although `goal` is already
            // the next one.
            co_await engine::Seconds{pause};
            isStop = false;
            // Frames have passed during the pause, so the earlier pointer may be stale.
            list = points();
            if (!list || moveIndex >= int(list->size())) co_return;
            pause = (*list)[size_t(moveIndex)].moveDelay;
        } else {
            car->SetPosition(engine::MoveTowards(car->position(), goal, speed * engine::Time::deltaTime()));
            co_await engine::NextFrame{};
        }
    }
}
