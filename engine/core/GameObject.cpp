/*
 * Builds the tree of game objects and keeps its ownership and active state in step. An object in
 * the tree is owned by one list, its parent's children or its scene's roots, and reparenting moves
 * that ownership across. The Create overloads settle the scene and parent, then hand over to Make.
 * SetActive and SetParent both end in UpdateActiveInHierarchy, which has the World activate or
 * deactivate components when the effective state changes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Make(std::string name, Scene* scene, GameObject* parent, bool activeSelf,
                             std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* g = owned.get();
    g->name = std::move(name);
    g->_scene = parent ? parent->_scene : scene;
    g->_parent = parent;
    g->_activeSelf = activeSelf;
    // Set before Attach, which reads it to decide whether a component wakes at once. An object
    // with activeSelf true under an inactive parent gets false here.
    g->_activeInHierarchy = activeSelf && (!parent || parent->_activeInHierarchy);
    // Attached first so that it takes slot 0, which the next line and SwapTransform rely on.
    g->Attach(transform ? std::move(transform) : std::make_unique<Transform>(), 0);
    g->_transform = static_cast<Transform*>(g->_components[0].get());
    (parent ? parent->_children : g->_scene->_roots).push_back(std::move(owned));
    return g;
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    ENGINE_ASSERT_MAIN_THREAD("GameObject::Create");
    World& world = World::Current();
    if (!scene) scene = world.activeScene();
    if (!scene) scene = world.CreateScene("Untitled");
    return Make(std::move(name), scene, nullptr, true);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent) return Create(std::move(name), static_cast<Scene*>(nullptr));
    return Make(std::move(name), nullptr, parent->gameObject(), true);
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    ENGINE_ASSERT_MAIN_THREAD("GameObject::Create");
    if (parent) return Make(std::move(name), nullptr, parent->gameObject(), true, std::move(transform));
    World& world = World::Current();
    Scene* scene = world.activeScene();
    if (!scene) scene = world.CreateScene("Untitled");
    return Make(std::move(name), scene, nullptr, true, std::move(transform));
}

// Popping one at a time fixes the order, which the vector's own destruction does not promise.
GameObject::~GameObject() {
    // Children first, then components in reverse (the Transform last).
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} of '{}' is outside 0..31", layer, name);
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // Children depend on this object only through its effective state, so an unchanged value ends
    // the walk. Under an inactive parent, SetActive(true) therefore only records the flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    World& world = World::Current();
    // Components added by these callbacks ran their own Awake/OnEnable when attached.
    size_t count = _components.size();
    // Indexed, with the size read again each time, because a callback may grow or shrink the list.
    for (size_t i = 0; i < count && i < _components.size(); ++i) {
        // The nested call that flipped the state has already walked the components and children
        // itself.
        if (_activeInHierarchy != now) return;  // a callback flipped us back
        Component* c = _components[i].get();
        if (now) world.Activate(c); else world.Deactivate(c);
    }
    // Passes the current state, not `now`, since a callback may change it midway; children already
    // in the right state return at once.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_callbacks = callbacks;
    _components.push_back(std::move(component));
    // On an inactive object the component sleeps until UpdateActiveInHierarchy reaches it.
    if (_activeInHierarchy) World::Current().Activate(c);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component* c = component.get();
    Attach(std::move(component), callbacks);
    return c;
}

void GameObject::SwapTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = _transform;
    // The pose is copied first, as filling slot 0 below destroys the old Transform.
    replacement->_localPosition = old->_localPosition;
    replacement->_localRotation = old->_localRotation;
    replacement->_localScale = old->_localScale;
    replacement->_gameObject = this;
    _transform = replacement.get();
    _components[0] = std::move(replacement);
    _transform->_dirty = false;  // force the walk: the children may have clean caches
    _transform->MarkDirty();
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, int siblingIndex) {
    // The walk starts at `parent` itself, so parenting an object to itself is refused too.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Error("cannot parent '{}' under its own descendant '{}'", name, parent->name);
            return;
        }
    // Must precede the change of _parent, which tells DetachFromOwner which list to search.
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    _parent = parent;
    if (parent) SetSceneRecursive(parent->_scene);
    auto& list = parent ? parent->_children : _scene->_roots;
    // The index counts siblings after the detach: moving A in [A, B, C] to index 2 finds [B, C]
    // and gives [B, C, A]. Negative or too large means last.
    if (siblingIndex < 0 || siblingIndex > int(list.size())) siblingIndex = int(list.size());
    list.insert(list.begin() + siblingIndex, std::move(owned));
    _transform->MarkDirty();
    // Comes last, so callbacks see the object in its new place; they run only if the effective
    // state changed.
    UpdateActiveInHierarchy(parent ? parent->_activeInHierarchy : true);
}

}  // namespace engine
