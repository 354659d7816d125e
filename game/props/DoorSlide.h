#pragma once
// A sliding door: each trigger moves it by `offset` from where it is, with the door sound.
//
// Scene fields: "offset", "moveDuration".
#include "engine/core/MathTypes.h"
#include "engine/core/SerializeFields.h"
#include "game/core/Triggerable.h"

class DoorSlide : public Triggerable {
public:
    engine::Vector3 offset{-1, 0, 0};  // world units
    float moveDuration = 0.2f;

    void Trigger() override;
    void ResetTrigger() override {}  // a slid door stays open

    SERIALIZE_FIELDS(DoorSlide, Triggerable);
};
