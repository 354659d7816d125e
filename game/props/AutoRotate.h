#pragma once
// Spins its object: every frame its Euler angles grow by `rotateSpeed` x frame time.
//
// Scene fields: "rotateSpeed".
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

namespace engine {
class Transform;
}

class AutoRotate : public engine::Component {
public:
    engine::Vector3 rotateSpeed{0};  // degrees per second about each axis

    void Awake() override;
    void Update() override;
    SERIALIZE_FIELDS(AutoRotate, engine::Component);

private:
    engine::Ref<engine::Transform> _transform;
    // The angles kept here, not read back from the rotation, which folds them and would lose
    // the turn on one axis past another's pole.
    engine::Vector3 _euler{0};
};
