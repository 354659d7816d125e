/*
 * Copies a transform's direct children into a list, empty for a null transform, and destroys them
 * by walking that copy rather than the live child list.
 */
#include "GameLib/TransformUltis.h"

#include "engine/core/GameObject.h"

namespace GameLib {

std::vector<engine::Transform*> TransformUltis::GetAllChilds(const engine::Transform* transform) {
    std::vector<engine::Transform*> out;
    if (!transform) return out;
    for (int i = 0; i < transform->childCount(); ++i) out.push_back(transform->GetChild(i));
    return out;
}

void TransformUltis::DeleteAllChilds(const engine::Transform* transform) {
    for (engine::Transform* child : GetAllChilds(transform)) engine::Destroy(child->gameObject());
}

}  // namespace GameLib
