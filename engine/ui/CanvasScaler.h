#pragma once
// Sizes a screen-space canvas for the device (Unity's CanvasScaler). With ScaleWithScreenSize
// the canvas keeps the reference resolution's units: scale = 2^lerp(log2(w / refW), log2(h / refH),
// match), so a 1080 x 1920 layout fills a 540 x 960 screen at half scale.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  // ConstantPixelSize
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = match the width, 1 = the height

    // Canvas units to pixels on a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    SERIALIZE_FIELDS(CanvasScaler, Component);
};

}  // namespace engine
