#pragma once
// Destroys its object `lifeTime` seconds of game time after it starts (effects, debris).
//
// Scene fields: "lifeTime".
#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"

class AutoDestroy : public engine::Component {
public:
    float lifeTime = 1;

    void Start() override;
    SERIALIZE_FIELDS(AutoDestroy, engine::Component);
};
