#pragma once
// Picks the canvas scaler's match for the screen's shape: screens relatively taller than the
// base layout match the height, others the width.
#include "engine/core/Component.h"

namespace GameLib {

class ScaleUI : public engine::Component {
public:
    float baseWidth = 1280;
    float baseHeight = 720;
    float ratio = 0;  // the match given to the scaler (1 = height, 0 = width)

    void Start() override;
    SERIALIZE_FIELDS(ScaleUI, engine::Component);
};

}  // namespace GameLib
