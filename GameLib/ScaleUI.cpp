/*
 * Chooses the scaler's match once, at Start, from the screen size at that moment; later size
 * changes are not followed.
 */
#include "GameLib/ScaleUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"

namespace GameLib {

REGISTER_COMPONENT_AS(ScaleUI, "ScaleUI");

void ScaleUI::Start() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    float heightRatio = baseHeight / float(engine::Screen::height());
    float widthRatio = baseWidth / float(engine::Screen::width());
    // The quotient is the screen's aspect over the base aspect. With a 1280x720 base, 2400x1080
    // gives 0.667 / 0.533 = 1.25, so 1; 1080x1920 gives 0.375 / 1.185 = 0.32, so 0.
    ratio = heightRatio / widthRatio >= 1 ? 1.0f : 0.0f;
    scaler->matchWidthOrHeight = ratio;
}

void ScaleUI::SerializeFields(engine::Archive& a) {
    a.Field("baseWidth", baseWidth);
    a.Field("baseHeight", baseHeight);
    a.Field("ratio", ratio);
}

}  // namespace GameLib
