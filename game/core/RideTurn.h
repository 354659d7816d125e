#pragma once
// The turn of a ride, one frame at a time, shared by the rig and the test-scene player: the turn
// speed drops to 0 once the rotation matches the goal, ramps up by ACCELERATION each second
// while below its ceiling, and the rotation turns toward the goal by at most speed x dt degrees.
#include "GameLib/GameHelper.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"

struct RideTurn {
    static constexpr float PRECISION = 0.001f;  // GameHelper::IsApproximate
    static constexpr float ACCELERATION = 120;  // degrees per second, each second

    static bool Matches(engine::Quaternion a, engine::Quaternion b) {
        return GameLib::GameHelper::IsApproximate(a, b, PRECISION);
    }
    static void Step(engine::Transform* t, engine::Quaternion goal, float& speed, float ceiling, float dt) {
        if (Matches(t->rotation(), goal)) speed = 0;
        if (speed < ceiling) speed += ACCELERATION * dt;
        t->SetRotation(engine::RotateTowards(t->rotation(), goal, speed * dt));
    }
};
