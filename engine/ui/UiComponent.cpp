/*
 * Sums up an object's enabled UI components in one pass, for the canvas walks.
 */
#include "engine/ui/UiComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {

UiNode::UiNode(const GameObject& object) {
    const auto& components = object.components();
    for (size_t i = 1; i < components.size(); ++i) {  // [0] is the Transform
        auto* ui = dynamic_cast<UiComponent*>(components[i].get());
        if (!ui || !ui->enabled()) continue;
        // The role stands in for further dynamic casts, so a component that reports Graphic or
        // Mask must really be of that class, or the static_casts below are undefined.
        switch (ui->uiRole()) {
            case UiComponent::Role::Graphic:
                if (!graphic) graphic = static_cast<Graphic*>(ui);
                break;
            case UiComponent::Role::Group: hasGroup = true; break;
            case UiComponent::Role::Mask:
                clipsChildren = true;
                // With several masks, one that hides the graphic is enough.
                hidesGraphic = hidesGraphic || !static_cast<Mask*>(ui)->showMaskGraphic;
                break;
            case UiComponent::Role::RectMask: clipsChildren = true; break;
        }
    }
}

}  // namespace engine
