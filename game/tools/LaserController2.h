#pragma once
// A beam of several lines, all from this object to the target, with the flash, impact effect
// and texture lengths of LaserController.
//
// Scene fields: "hitEffect", "Flash" (found as the children "Hit" and "Flash" when unset),
// "Lasers" (the line renderers), "MainTextureLength", "NoiseTextureLength".
#include <vector>

#include "engine/core/Object.h"
#include "game/tools/BaseLaser.h"

class LaserController2 : public BaseLaser {
public:
    std::vector<engine::Ref<engine::LineRenderer>> Lasers;
    engine::Ref<engine::Transform> Flash;
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;

    void Shoot(engine::Transform* target) override;
    // A miss: every line runs to the point, as for a target.
    void Shoot(engine::Vector3 targetPos) override;
    void Reset();

    void Awake() override;
    void Serialize(engine::Archive& a) override;

private:
    void Aim(engine::Vector3 point);

    engine::Vector4 _length{1, 1, 1, 1};
};
