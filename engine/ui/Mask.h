#pragma once
// Clips the children to this object's rect (Unity's Mask, by scissor rather than stencil: the
// rect's screen bounds, exact while it is not rotated). The object's own Graphic is drawn unless
// showMaskGraphic is off; the pointer only reaches children inside the rect.
#include "engine/ui/UiComponent.h"

namespace engine {

class Mask : public UiComponent {
public:
    Mask() : UiComponent(Role::Mask) {}

    bool showMaskGraphic = true;

    SERIALIZE_FIELDS(Mask, UiComponent);
};

}  // namespace engine
