#pragma once
// Alpha and input switches for a whole subtree (Unity's CanvasGroup): each multiplies (alpha) or
// ands (interactable, blocksRaycasts) into the groups above it, unless ignoreParentGroups.
#include "engine/ui/UiComponent.h"

namespace engine {

class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(Role::Group) {}

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    SERIALIZE_FIELDS(CanvasGroup, UiComponent);
};

// The combined effect of the groups on the way down a hierarchy.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state below `object`, given the state above it.
    GroupState Enter(const GameObject& object) const;
    // The state at `object`, from every group on it and above it.
    static GroupState At(const GameObject& object);
};

}  // namespace engine
