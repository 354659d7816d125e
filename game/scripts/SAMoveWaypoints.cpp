/*
 * Walks a transform along the waypoints, one move per frame. RunScriptedAction settles which
 * object moves, checks the authored settings and starts the animation, then waits for Walk. Walk
 * goes on until the last point is done, the moved object is gone, or the character is dead or
 * gone; the object moved and the character watched can be different ones.
 */
#include "game/scripts/SAMoveWaypoints.h"

#include <glm/geometric.hpp>

#include "GameLib/GameHelper.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAMoveWaypoints);

void SAMoveWaypoints::SerializeFields(engine::Archive& a) {
    a.Field("waypoints", waypoints);
    a.Field("moveSpeed", moveSpeed);
    a.Field("rotateByPath", rotateByPath);
    a.Field("movementAnim", movementAnim);
    a.Field("_target", _target);
}

engine::Routine SAMoveWaypoints::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    // The raw pointer is read only before the first wait, since the character may be destroyed
    // during it.
    if (!_target && inCharacter) _target = inCharacter->transform();
    _character = inCharacter;
    co_await engine::Seconds{startDelay};
    if (waypoints.empty()) {
        AuthoringError(character.Get(), "waypoints", "is empty");
        co_return;
    }
    if (moveSpeed <= 0) {
        AuthoringError(character.Get(), "moveSpeed", "is not above 0");
        co_return;
    }
    if (!character || !_target) co_return;
    character->SetAnim(movementAnim);
    co_await Walk();
}

engine::Routine SAMoveWaypoints::Walk() {
    engine::Transform* target = _target.Get();
    engine::Vector3 previous = target->position();
    size_t index = 0;
    engine::Vector3 goal = waypoints[0].position;
    bool moving = true;
    while (moving) {
        // Fetched anew each frame, because the object may be destroyed between frames.
        target = _target.Get();
        if (!target) co_return;
        const CharacterWaypoint& point = waypoints[index];
        if (glm::distance(target->position(), goal) < ARRIVAL_DISTANCE) {
            bool facing = true;
            if (point.waitForRotateComplete) {
                engine::Quaternion wanted = engine::EulerToQuat(point.eulerAngles);
                // With a 0.02 s frame this turns at most 7.2 degrees (360 * 0.02); the index does
                // not move on until the facing matches.
                target->SetRotation(
                    engine::RotateTowards(target->rotation(), wanted, TURN_SPEED * engine::Time::deltaTime()));
                facing = GameLib::GameHelper::IsApproximate(target->rotation(), wanted, ROTATION_PRECISION);
            }
            if (facing) {
                if (++index < waypoints.size()) {
                    goal = waypoints[index].position;
                    waypoints[index].Trigger();
                } else {
                    // Puts the index back on the last point so it stays valid; this frame still
                    // makes its last move toward the goal.
                    index = waypoints.size() - 1;
                    moving = false;
                }
            }
        }
        // The step is bounded by speed times frame time: 4 units a second over 0.02 s gives at
        // most 0.08.
        engine::Vector3 next = engine::MoveTowards(target->position(), goal, moveSpeed * engine::Time::deltaTime());
        target->SetPosition(next);
        // Standing still gives no heading: the facing stays.
        if (rotateByPath && glm::distance(next, previous) > 1e-6f) target->LookAt(next + (next - previous));
        previous = next;
        if (moving) {
            Character* character = _character.Get();
            if (!character || character->isDead) co_return;
        }
        co_await engine::NextFrame{};
    }
}
