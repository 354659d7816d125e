#pragma once
// Base of the gun beams: where the beam ends (a followed transform, or a fixed point for a
// miss) and the impact effect placed there.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"  // the inline Shoot stores a Ref to it

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class BaseLaser : public engine::Component {
public:
    engine::Ref<engine::Transform> hitEffect;

    virtual void Shoot(engine::Transform* target) { endPoint = target; }
    virtual void Shoot(engine::Vector3 targetPos) { endPos = targetPos; }

    void Serialize(engine::Archive& a) override;

protected:
    // The parts every beam shares: the flash turns toward the beam's origin, the impact effect
    // goes to the point, and the effects that stopped play again.
    void PlaceEffects(engine::Transform* flash, engine::Vector3 point);
    // Runs the line from this object to the point, its "_MainTex" and "_Noise" repeating
    // (length.x, length.y) and (length.z, length.w) times.
    void StretchLine(engine::LineRenderer* line, engine::Vector3 point, engine::Vector4 length);
    // Every particle system below this object, taken once.
    void TakeEffects();

    engine::Ref<engine::Transform> endPoint;
    engine::Vector3 endPos{0};
    std::vector<engine::Ref<engine::ParticleSystem>> _effects;
};
