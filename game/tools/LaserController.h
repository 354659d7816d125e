#pragma once
// A single-line beam from this object to the target: the line, the muzzle flash turned toward
// the beam, the impact effect at the target, and textures that repeat with the beam's length.
//
// Scene fields: "hitEffect", "Flash" (found as the children "Hit" and "Flash" when unset),
// "MainTextureLength", "NoiseTextureLength". The LineRenderer sits beside it.
#include "engine/core/Object.h"
#include "game/tools/BaseLaser.h"

class LaserController : public BaseLaser {
public:
    engine::Ref<engine::Transform> Flash;
    float MainTextureLength = 1;
    float NoiseTextureLength = 1;

    void Shoot(engine::Transform* target) override;
    void Shoot(engine::Vector3 targetPos) override;
    // Takes the children "Flash" and "Hit" as the flash and the impact effect.
    void Reset();

    void Awake() override;
    void Serialize(engine::Archive& a) override;

private:
    void Aim(engine::Vector3 point);

    engine::Ref<engine::LineRenderer> _laser;
    engine::Vector4 _length{1, 1, 1, 1};
};
