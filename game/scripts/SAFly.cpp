/*
 * Starts an endless path tween on the character and ends without waiting for it, so the script
 * goes on during the flight. The path comes from the field or, failing that, from this object's
 * own component, looked up once in Awake. The tween handle is kept between runs so that a repeated
 * run can replace the flight.
 */
#include "game/scripts/SAFly.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAFly);

void SAFly::SerializeFields(engine::Archive& a) {
    a.Field("path", path);
    a.Field("moveSpeed", moveSpeed);
}

void SAFly::Awake() {
    if (!path) path = GetComponent<engine::PathComponent>();
}

engine::Routine SAFly::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    co_await engine::Seconds{startDelay};
    engine::PathComponent* route = path.Get();
    if (!route || route->points.empty()) {
        AuthoringError(character.Get(), "path", route ? "has no points" : "is not set");
        co_return;
    }
    if (moveSpeed <= 0) {
        AuthoringError(character.Get(), "moveSpeed", "is not above 0");
        co_return;
    }
    if (!character) co_return;
    engine::Transform* flyer = character->transform();
    const std::vector<engine::Vector3>& points = route->points;
    // The old flight is stopped before the character is put on the first point; otherwise two
    // tweens would drive the same transform.
    _flight.Kill();
    flyer->SetPosition(points[0]);
    if (points.size() < 2) co_return;  // a single point: nowhere to fly
    // The tween starts from where the flyer stands (point 0) and, closed, returns there.
    _flight = engine::Tweens::Path(flyer, std::span(points).subspan(1), moveSpeed, engine::PathType::Linear, PATH_RESOLUTION)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetPathClosed()
        .SetLookAt(LOOK_AHEAD);
}
