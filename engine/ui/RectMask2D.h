#pragma once
// Clips the children to this object's rect without needing a Graphic (Unity's RectMask2D);
// the same scissor as Mask.
#include "engine/ui/UiComponent.h"

namespace engine {

class RectMask2D : public UiComponent {
public:
    RectMask2D() : UiComponent(Role::RectMask) {}
};

}  // namespace engine
