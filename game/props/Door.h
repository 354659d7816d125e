#pragma once
// A swinging door fired by a route point or a script: Trigger swings it to an absolute world
// rotation, ResetTrigger swings it back to where it stood at start. A request that comes while
// a swing is under way is dropped (the door sound still plays for a trigger).
//
// Scene fields: "triggerEuler", "rotationTime", "trigger".
#include "engine/core/MathTypes.h"
#include "engine/core/SerializeFields.h"
#include "game/core/Triggerable.h"

class Door : public Triggerable {
public:
    engine::Vector3 triggerEuler{0, 45, 0};  // world Euler angles of the open door
    float rotationTime = 0.5f;
    bool trigger = false;  // the last request was to open

    void Trigger() override;
    void ResetTrigger() override;
    bool isSwinging() const { return _isSwinging; }

    void Start() override;
    SERIALIZE_FIELDS(Door, Triggerable);

private:
    void SwingTo(engine::Quaternion rotation);

    engine::Quaternion triggerRotation{1, 0, 0, 0};
    engine::Quaternion resetRotation{1, 0, 0, 0};
    bool _isSwinging = false;
};
