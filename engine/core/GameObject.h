#pragma once
// A named node of a scene: layer, active flag, a Transform, components, owned children.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    // Creates an active object at the root of `scene` (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // Creates an active object under `parent` (local pose identity).
    static GameObject* Create(std::string name, Transform* parent);
    // The same with `transform` as its Transform (a RectTransform: see CreateUiObject). The
    // kind is chosen here for good: a Transform is never replaced, so a Transform* stays valid
    // as long as its object.
    static GameObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    std::string name;

    int layer() const { return _layer; }
    void SetLayer(int layer);

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Immediate: OnEnable/OnDisable run before this returns; deactivation stops the routines
    // of every component in the subtree.
    void SetActive(bool active);

    // A new component; Awake and OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), Component::CallbacksOf<T>());
        return raw;
    }
    // Used by the serializer's type registry, which only knows the type at run time.
    Component* AddComponent(std::unique_ptr<Component> component, uint8_t callbacks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->_parent)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    GameObject* parent() const { return _parent; }
    bool destroyPending() const { return _destroyPending; }

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class ObjectReader;

    GameObject() = default;
    // No callbacks run for an object made inactive; the reader activates a finished tree.
    static GameObject* Make(std::string name, Scene* scene, GameObject* parent, bool activeSelf,
                            std::unique_ptr<Transform> transform = nullptr);
    void Attach(std::unique_ptr<Component> component, uint8_t callbacks);
    // Only for the reader, while the tree it builds is asleep and unseen.
    void SwapTransform(std::unique_ptr<Transform> replacement);
    void SetParent(GameObject* parent, int siblingIndex);  // -1 = last
    std::unique_ptr<GameObject> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
    std::vector<std::unique_ptr<GameObject>> _children;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

// Deferred to the end of the frame (after LateUpdate). Safe on null and on repeats.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Immediate; for scene unloading and tools, not for game code in callbacks.
void DestroyImmediate(GameObject* object);

}  // namespace engine
