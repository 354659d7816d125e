/*
 * Compares rotations and copies transforms, doing nothing if either transform is null.
 */
#include "GameLib/GameHelper.h"

#include <cmath>

namespace GameLib {

bool GameHelper::IsApproximate(engine::Quaternion q1, engine::Quaternion q2, float precision) {
    // The absolute value matters because q and -q are the same rotation but have opposite dot
    // signs.
    return std::abs(glm::dot(q1, q2)) >= 1 - precision;
}

void GameHelper::ApplyTransformInfo(engine::Transform* t1, const engine::Transform* t2) {
    if (!t1 || !t2) return;
    t1->SetLocalPosition(t2->localPosition());
    t1->SetRotation(t2->rotation());
    t1->SetLocalScale(t2->localScale());
}

}  // namespace GameLib
