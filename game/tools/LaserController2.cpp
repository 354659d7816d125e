/*
 * Draws a beam as a bundle of lines listed in the scene. Awake settles the effect references, and
 * each Shoot passes through BaseLaser before Aim stretches the lines.
 */
#include "game/tools/LaserController2.h"

#include <glm/geometric.hpp>

#include "GameLib/TransformHelper.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(LaserController2);

void LaserController2::Serialize(engine::Archive& a) {
    BaseLaser::Serialize(a);
    a.Field("Lasers", Lasers);
    a.Field("Flash", Flash);
    a.Field("MainTextureLength", MainTextureLength);
    a.Field("NoiseTextureLength", NoiseTextureLength);
}

void LaserController2::Reset() {
    Flash = GameLib::TransformHelper::FindDeepChild(transform(), "Flash");
    hitEffect = GameLib::TransformHelper::FindDeepChild(transform(), "Hit");
}

void LaserController2::Awake() {
    // Runs before TakeEffects, so references found among the children are in place by then. One
    // reference set by hand is enough to skip the search.
    if (!Flash && !hitEffect) Reset();
    TakeEffects();
}

void LaserController2::Shoot(engine::Transform* target) {
    BaseLaser::Shoot(target);
    if (target) Aim(target->position());
}

void LaserController2::Shoot(engine::Vector3 targetPos) {
    BaseLaser::Shoot(targetPos);
    Aim(targetPos);
}

void LaserController2::Aim(engine::Vector3 point) {
    PlaceEffects(Flash.Get(), point);
    // Measured once from this object and shared by all the lines. At 4 units, a NoiseTextureLength
    // of 0.5 gives a z of 2.
    float distance = glm::distance(transform()->position(), point);
    _length.x = MainTextureLength * distance;
    _length.z = NoiseTextureLength * distance;
    for (const auto& line : Lasers) StretchLine(line.Get(), point, _length);
}
