/*
 * Folds the canvas groups of a hierarchy into one GroupState: At recurses to the topmost object,
 * then Enter applies each object's groups on the way back down.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void CanvasGroup::SerializeFields(Archive& archive) {
    archive.Field("alpha", alpha);
    archive.Field("interactable", interactable);
    archive.Field("blocksRaycasts", blocksRaycasts);
    archive.Field("ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupState::Enter(const GameObject& object) const {
    GroupState state = *this;
    const auto& components = object.components();
    for (size_t i = 1; i < components.size(); ++i) {  // [0] is the Transform
        auto* ui = dynamic_cast<const UiComponent*>(components[i].get());
        if (!ui || ui->uiRole() != UiComponent::Role::Group || !ui->enabled()) continue;
        // The cast relies on Role::Group being used by CanvasGroup alone.
        auto* group = static_cast<const CanvasGroup*>(ui);
        // Drops the state from above, and that of earlier groups on this object. With alpha 0.5
        // above and 0.5 here the result is 0.5 instead of 0.25.
        if (group->ignoreParentGroups) state = GroupState{};
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

GroupState GroupState::At(const GameObject& object) {
    GroupState above = object.parent() ? At(*object.parent()) : GroupState{};
    return above.Enter(object);
}

REGISTER_COMPONENT(CanvasGroup);

}  // namespace engine
