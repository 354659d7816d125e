#pragma once
// Object hierarchies to and from JSON: scene files, templates (prefabs) and cloning.
//
// A node: {"name", "id", "layer", "active", "transform": {"id", position, rotation|quaternion,
// scale}, "components": [{"type", "id", "enabled", fields...}], "children": [nodes]}. A node with
// "prefab": "Prefabs/X" instantiates that template, then applies the node's own name,
// layer, active flag, transform and component fields on top. References name ids of the
// same file; a template's ids are its own.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

struct PlacementOptions {
    Scene* scene = nullptr;       // null: the active scene (ignored when parent is set)
    Transform* parent = nullptr;
    std::optional<Vector3> position;  // world pose set before Awake
    std::optional<Quaternion> rotation;
    std::string jsonKey;  // where the nodes sit in their file, for messages ("objects")
};

namespace ObjectIO {
// Builds the nodes; Awake/OnEnable run after all exist and references are resolved. On a
// content error nothing is left behind, the error is logged and the result is empty.
std::vector<GameObject*> ReadObjects(const Json& nodes, const std::string& file, const PlacementOptions& where);
GameObject* ReadObject(const Json& node, const std::string& file, const PlacementOptions& where);
// Same, but throws LoadError instead of logging (for callers that report themselves).
std::vector<GameObject*> ReadObjectsOrThrow(const Json& nodes, const std::string& file, const PlacementOptions& where);
Json WriteObject(const GameObject& root);
}  // namespace ObjectIO

// A parsed template, loaded by Resources::LoadPrefab.
struct Prefab {
    std::string path;
    Json node;
};

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Clones the component's object and returns the clone's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr);

namespace detail {
Component* MatchingComponent(const Component* original, GameObject* clone);
void DiscardUnmatchedClone(GameObject* clone);
}
template <class T>
T* Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    GameObject* clone = Instantiate(original->gameObject(), parent);
    if (!clone) return nullptr;
    if (Component* match = detail::MatchingComponent(original, clone)) return static_cast<T*>(match);
    detail::DiscardUnmatchedClone(clone);  // an unregistered component has no copy
    return nullptr;
}

}  // namespace engine
