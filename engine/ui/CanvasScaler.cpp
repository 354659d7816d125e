/*
 * Works out how many pixels a canvas unit takes, from a fixed factor or from the screen's ratio to
 * the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EnumField.h"

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    // Canvas divides the screen size by this, so zero or less falls back to 1.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Both sizes are kept at 1 or more, so the ratios stay positive for log2.
    Vector2 reference = glm::max(referenceResolution, Vector2(1, 1));
    Vector2 ratio = glm::max(screenSize, Vector2(1, 1)) / reference;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms balances doubling against halving: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average gives 1.25.
    float logScale = Lerp(std::log2(ratio.x), std::log2(ratio.y), matchWidthOrHeight);
    return std::exp2(logScale);
}

void CanvasScaler::SerializeFields(Archive& archive) {
    EnumField(archive, "uiScaleMode", uiScaleMode, {ScaleMode::ConstantPixelSize, ScaleMode::ScaleWithScreenSize});
    archive.Field("scaleFactor", scaleFactor);
    archive.Field("referenceResolution", referenceResolution);
    EnumField(archive, "screenMatchMode", screenMatchMode,
              {ScreenMatchMode::MatchWidthOrHeight, ScreenMatchMode::Expand, ScreenMatchMode::Shrink});
    archive.Field("matchWidthOrHeight", matchWidthOrHeight);
}

REGISTER_COMPONENT(CanvasScaler);

}  // namespace engine
