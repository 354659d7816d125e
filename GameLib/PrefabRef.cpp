/*
 * Both Instantiate overloads go through Get, so an empty path or a template that fails to load
 * yields null instead of an instance.
 */
#include "GameLib/PrefabRef.h"

#include "engine/serial/Resources.h"

namespace GameLib {

const engine::Prefab* PrefabRef::Get() const {
    // The empty check keeps "no template" from reaching the loader as a path.
    return empty() ? nullptr : engine::Resources::LoadPrefab(path);
}

engine::GameObject* PrefabRef::Instantiate(engine::Transform* parent) const {
    const engine::Prefab* prefab = Get();
    return prefab ? engine::Instantiate(prefab, parent) : nullptr;
}

engine::GameObject* PrefabRef::Instantiate(engine::Vector3 position, engine::Quaternion rotation,
                                           engine::Transform* parent) const {
    const engine::Prefab* prefab = Get();
    return prefab ? engine::Instantiate(prefab, position, rotation, parent) : nullptr;
}

}  // namespace GameLib
