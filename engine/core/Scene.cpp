/*
 * Ends a scene's ownership of its roots and hands out non-owning snapshots of them.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Defaulted here, not in the header, because deleting the roots needs GameObject complete.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) out.push_back(r.get());
    return out;
}

}  // namespace engine
