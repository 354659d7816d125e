#pragma once
// Base of the components the canvas walks look at (graphics, groups, masks), so a walk tells
// them apart with one cast per component: dynamic casts across the shared libraries compare
// type names, and a walk visits every component of every UI object each frame.
#include "engine/core/Component.h"

namespace engine {

class UiComponent : public Component {
public:
    enum class Role { Graphic, Group, Mask, RectMask };
    Role uiRole() const { return _role; }

protected:
    explicit UiComponent(Role role) : _role(role) {}

private:
    Role _role;
};

class Graphic;
struct GroupState;

// What a canvas walk needs of one object, from one pass over its components.
struct UiNode {
    Graphic* graphic = nullptr;  // the first enabled one
    bool clipsChildren = false;  // an enabled Mask or RectMask2D
    bool hidesGraphic = false;   // an enabled Mask with showMaskGraphic off (the graphic still takes the pointer)
    bool hasGroup = false;       // an enabled CanvasGroup

    explicit UiNode(const GameObject& object);
};

}  // namespace engine
