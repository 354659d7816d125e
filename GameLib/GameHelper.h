#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"

namespace GameLib {

class GameHelper {
public:
    // The two rotations are the same orientation within `precision` (|dot| >= 1 - precision).
    static bool IsApproximate(engine::Quaternion q1, engine::Quaternion q2, float precision);
    // Copies local position, world rotation and local scale from t2 to t1.
    static void ApplyTransformInfo(engine::Transform* t1, const engine::Transform* t2);
};

}  // namespace GameLib
