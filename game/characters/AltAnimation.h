#pragma once
// Beside a Character: an enemy's inside body starts in its own animation state.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"

class AltAnimation : public engine::Component {
public:
    std::string animName;

    void Awake() override;
    SERIALIZE_FIELDS(AltAnimation, engine::Component);
};
