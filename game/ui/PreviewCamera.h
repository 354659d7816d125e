#pragma once
// Marks a camera placeholder that only frames the shop's stage while it is laid out: it
// removes its own object when it starts, so it never draws.
#include "engine/core/Component.h"

class PreviewCamera : public engine::Component {
public:
    void Start() override;
    SERIALIZE_FIELDS(PreviewCamera, engine::Component);
};
