/*
 * Draws a beam as one line. Both Shoot overloads let BaseLaser act first and then call Aim, which
 * places the effects and stretches the line; a null target skips Aim.
 */
#include "game/tools/LaserController.h"

#include <glm/geometric.hpp>

#include "GameLib/TransformHelper.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(LaserController);

void LaserController::Serialize(engine::Archive& a) {
    BaseLaser::Serialize(a);
    a.Field("Flash", Flash);
    a.Field("MainTextureLength", MainTextureLength);
    a.Field("NoiseTextureLength", NoiseTextureLength);
}

void LaserController::Reset() {
    Flash = GameLib::TransformHelper::FindDeepChild(transform(), "Flash");
    hitEffect = GameLib::TransformHelper::FindDeepChild(transform(), "Hit");
}

void LaserController::Awake() {
    // The children are searched for only when both references are empty, so setting just one in
    // the scene leaves the other empty.
    if (!Flash && !hitEffect) Reset();
    _laser = GetComponent<engine::LineRenderer>();
    TakeEffects();
}

void LaserController::Shoot(engine::Transform* target) {
    BaseLaser::Shoot(target);
    if (target) Aim(target->position());
}

void LaserController::Shoot(engine::Vector3 targetPos) {
    BaseLaser::Shoot(targetPos);
    Aim(targetPos);
}

void LaserController::Aim(engine::Vector3 point) {
    PlaceEffects(Flash.Get(), point);
    float distance = glm::distance(transform()->position(), point);
    // Scaling by distance keeps the texture density even: at length 1, a beam 3 units long repeats
    // the main texture 3 times.
    _length.x = MainTextureLength * distance;
    _length.z = NoiseTextureLength * distance;
    StretchLine(_laser.Get(), point, _length);
}
