/*
 * Sets the object's own layer, then recurses through its children, active or not; null does
 * nothing.
 */
#include "GameLib/GameObjectExtension.h"

namespace GameLib {

void GameObjectExtension::SetLayerRecursively(engine::GameObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    for (const auto& child : obj->children()) SetLayerRecursively(child.get(), layer);
}

}  // namespace GameLib
