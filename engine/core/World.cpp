/*
 * Drives component callbacks through one list per phase and tears down objects and scenes.
 * Activate puts a component into the lists its callback mask names and queues its Start; RunList
 * skips it until RunStarts has delivered that Start. Deferred destruction travels as object ids
 * through _pendingDestroy to FlushDestroyed, while scenes taken out during a frame wait in
 * _unloading until that queue is empty. Constructing a World makes it current and destroying it
 * brings back the one before, so worlds must be destroyed in the reverse order of their creation.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Contain.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
World* g_world = nullptr;
// Each number is an index into _lists and LIST_NAME and also a bit position in a component's
// _callbacks mask, so all three must change together.
constexpr int FIXED = 0, UPDATE = 1, LATE = 2, ANIMATION = 3, PARTICLES = 4, AUDIO = 5;
constexpr int LISTS = Component::CALLBACK_LISTS;
constexpr const char* LIST_NAME[LISTS] = {"FixedUpdate",     "Update",         "LateUpdate",
                                          "AnimationUpdate", "ParticleUpdate", "AudioUpdate"};
}  // namespace

World::World() : _previous(g_world) {
    g_world = this;
    RoutineScheduler::SetCurrent(&_routines);
}

World::~World() {
    // Must run while this world is still current, because DestroyImmediate finds its world through
    // Current().
    UnloadAll();
    g_world = _previous;
    RoutineScheduler::SetCurrent(_previous ? &_previous->_routines : nullptr);
}

World& World::Current() {
    assert(g_world && "no World: create one (the Engine does)");
    return *g_world;
}

bool World::HasCurrent() { return g_world != nullptr; }

Scene* World::CreateScene(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = _scenes.back().get();
    scene->_loaded = true;
    if (!_activeScene) _activeScene = scene;
    return scene;
}

// In reverse, so later scenes (which may reference earlier ones) go first.
void World::UnloadAll() {
    while (!_scenes.empty()) UnloadScene(_scenes.back().get());
    // Scenes that left during a frame are no longer in _scenes, so the loop above does not reach
    // their objects.
    for (auto& scene : _unloading)
        while (!scene->_roots.empty()) DestroyImmediate(scene->_roots.back().get());
    _unloading.clear();
}

void World::Call(Component* c, void (Component::*callback)(), const char* name) {
    Contain(name, c->GetInstanceID(), [&] { (c->*callback)(); });
}

void World::UnloadScene(Scene* scene) {
    if (!scene) return;
    while (!scene->_roots.empty()) DestroyImmediate(scene->_roots.back().get());
    // Owns the scene until this function returns. The objects went first, so their callbacks still
    // found the scene in the list and marked loaded.
    std::unique_ptr<Scene> doomed;
    ForgetScene(scene, &doomed);
}

void World::UnloadSceneAtEndOfFrame(Scene* scene) {
    if (!scene) return;
    if (!_inFrame) {
        UnloadScene(scene);
        return;
    }
    std::unique_ptr<Scene> leaving;
    ForgetScene(scene, &leaving);
    // Nothing was handed over, so the scene was not in the list (it may have left already), and
    // its roots are not queued again.
    if (!leaving) return;
    // Roots are enough: DestroyNow takes the whole tree below each one.
    for (const auto& root : scene->_roots) QueueDestroy(root.get());
    _unloading.push_back(std::move(leaving));
}

// Hands ownership to `keep` instead of freeing the scene, so callers can still use the pointer.
// `keep` stays as it was when the scene is not listed.
void World::ForgetScene(Scene* scene, std::unique_ptr<Scene>* keep) {
    if (scene == _persistent) _persistent = nullptr;
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    *keep = std::move(*it);
    _scenes.erase(it);
    scene->_loaded = false;
    if (_activeScene == scene) {
        _activeScene = nullptr;
        // The first remaining scene in load order takes over, passing over the persistent one.
        // With A, persistent and B loaded, unloading an active A makes B active; with only the
        // persistent scene left, none is active.
        for (auto& s : _scenes)
            if (s.get() != _persistent) {
                _activeScene = s.get();
                break;
            }
    }
}

Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    _activeScene = scene;
    return true;
}

Scene* World::persistentScene() {
    if (!_persistent) {
        Scene* active = _activeScene;
        _persistent = CreateScene("DontDestroyOnLoad");
        _activeScene = active ? active : _activeScene;
    }
    return _persistent;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots are owned by a scene, so asking for a child moves its entire tree.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    // The call also creates the scene on first use, so _persistent is set for the lines below.
    if (root->scene() == persistentScene()) return;
    std::unique_ptr<GameObject> owned = root->DetachFromOwner();
    root->SetSceneRecursive(_persistent);
    _persistent->_roots.push_back(std::move(owned));
}

GameObject* World::Find(std::string_view name) const {
    struct Search {
        // Depth first, a parent before its children. An inactive object ends the search of its
        // branch.
        static GameObject* In(GameObject* g, std::string_view name) {
            if (!g->activeInHierarchy()) return nullptr;
            if (g->name == name) return g;
            for (const auto& c : g->children())
                if (GameObject* hit = In(c.get(), name)) return hit;
            return nullptr;
        }
    };
    for (const auto& s : _scenes)
        for (const auto& r : s->roots())
            if (GameObject* hit = Search::In(r.get(), name)) return hit;
    return nullptr;
}

// Awake runs once, even for a disabled component. Each flag is set before its callback, so a
// callback that leads back here does not repeat the step.
void World::Activate(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        Call(c, &Component::Awake, "Awake");
    }
    // Read after Awake, which may have disabled the component.
    if (c->_enabled && !c->_live && c->_gameObject->activeInHierarchy()) {
        c->_live = true;
        AddToLists(c);
        Call(c, &Component::OnEnable, "OnEnable");
        // Switching off and on again before the first Start must not queue it twice.
        if (!c->_started && !c->_startPending) {
            c->_startPending = true;
            _pendingStart.push_back(c->GetInstanceID());
        }
    }
}

void World::Deactivate(Component* c) {
    if (c->_live) {
        c->_live = false;
        RemoveFromLists(c);
        Call(c, &Component::OnDisable, "OnDisable");
    }
    // Outside the check above, so routines stop even for a component that was not live.
    _routines.StopAllTiedTo(c);
}

void World::AddToLists(Component* c) {
    for (int k = 0; k < LISTS; ++k) {
        // Bit k of the mask selects list k: a mask of 5 (bits 0 and 2) joins FixedUpdate and
        // LateUpdate. An index of -1 means not in that list.
        if (!(c->_callbacks & (1u << k)) || c->_listIndex[k] >= 0) continue;
        c->_listIndex[k] = int(_lists[k].size());
        _lists[k].push_back(c);
    }
}

void World::RemoveFromLists(Component* c) {
    for (int k = 0; k < LISTS; ++k) {
        int i = c->_listIndex[k];
        if (i < 0) continue;
        // Leaves a hole instead of erasing, which would shift later entries under a running pass
        // and make their stored indices wrong. RunList closes the holes.
        _lists[k][i] = nullptr;
        c->_listIndex[k] = -1;
        _listDirty[k] = true;
    }
}

void World::RunStarts() {
    // Starts queued by these Start calls run next frame (snapshot).
    std::vector<ObjectId> due;
    due.swap(_pendingStart);
    for (ObjectId id : due) {
        // Held by id because an earlier Start in this loop may have destroyed the component.
        auto* c = static_cast<Component*>(Object::Find(id));
        if (!c) continue;
        c->_startPending = false;
        if (!c->_live || c->_started) continue;  // disabled before Start: queued again on enable
        c->_started = true;
        Call(c, &Component::Start, "Start");
    }
}

void World::RunList(int k, void (Component::*callback)()) {
    // A count, not a flag: a callback may run the same list again, and only the outermost pass may
    // compact it.
    ++_iterating[k];
    size_t count = _lists[k].size();  // added during the pass: next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = _lists[k][i];
        if (c && c->_started) Call(c, callback, LIST_NAME[k]);
    }
    if (--_iterating[k] == 0 && _listDirty[k]) {
        auto& list = _lists[k];
        size_t out = 0;
        // Closes the holes in order and renumbers: A, null, C becomes A, C, and C's index goes
        // from 2 to 1. Entries added during the pass are kept.
        for (Component* c : list)
            if (c) {
                c->_listIndex[k] = int(out);
                list[out++] = c;
            }
        list.resize(out);
        _listDirty[k] = false;
    }
}

void World::RunFixedUpdate() { RunList(FIXED, &Component::FixedUpdate); }
void World::RunUpdate() { RunList(UPDATE, &Component::Update); }
void World::RunAnimationUpdate() { RunList(ANIMATION, &Component::AnimationUpdate); }
void World::RunParticleUpdate() { RunList(PARTICLES, &Component::ParticleUpdate); }
void World::RunAudioUpdate() { RunList(AUDIO, &Component::AudioUpdate); }
void World::RunLateUpdate() { RunList(LATE, &Component::LateUpdate); }

void World::FlushDestroyed() {
    // Destruction callbacks may queue more; those go in the same flush.
    while (!_pendingDestroy.empty() || !_unloading.empty()) {
        // Queued objects go first; the leaving scenes are emptied only once no ids are left.
        if (_pendingDestroy.empty()) {
            // What was made in a leaving scene after it left goes with it.
            std::vector<std::unique_ptr<Scene>> leaving;
            leaving.swap(_unloading);
            for (auto& scene : leaving)
                while (!scene->_roots.empty()) DestroyImmediate(scene->_roots.back().get());
            continue;
        }
        std::vector<ObjectId> due;
        // Swapped out because callbacks may push to _pendingDestroy while this batch is being
        // walked.
        due.swap(_pendingDestroy);
        for (ObjectId id : due) {
            Object* o = Object::Find(id);
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyImmediate(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->_gameObject;
    // Takes the component out of the lists before it is freed, and gives OnDisable before
    // OnDestroy.
    Deactivate(c);
    if (c->_awoken) Call(c, &Component::OnDestroy, "OnDestroy");
    auto& list = g->_components;
    // Looked up after OnDestroy, which may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::QueueDestroy(GameObject* object) {
    if (object->_destroyPending) return;
    object->_destroyPending = true;
    _pendingDestroy.push_back(object->GetInstanceID());
}

void Destroy(GameObject* object) {
    ENGINE_ASSERT_MAIN_THREAD("Destroy");
    if (object) World::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    ENGINE_ASSERT_MAIN_THREAD("Destroy");
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("cannot destroy the Transform of '{}': destroy the GameObject instead",
                   component->gameObject()->name);
        return;
    }
    World::Current()._pendingDestroy.push_back(component->GetInstanceID());
}

void DestroyImmediate(GameObject* object) {
    ENGINE_ASSERT_MAIN_THREAD("DestroyImmediate");
    if (object) World::Current().DestroyNow(object);
}

// Deactivates the tree, then runs OnDestroy on parents before children, and only then detaches and
// frees it, so the callbacks still see the hierarchy whole.
void World::DestroyNow(GameObject* object) {
    World& world = *this;
    // Makes a Destroy of this object from its own callbacks do nothing.
    object->_destroyPending = true;
    if (object->_activeInHierarchy) object->UpdateActiveInHierarchy(false);
    struct Teardown {
        static void Run(World& w, GameObject* g) {
            // By index: OnDestroy may add components.
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                w._routines.StopAllTiedTo(c);
                if (c->_awoken) {
                    // Cleared first, so a nested teardown does not call OnDestroy a second time.
                    c->_awoken = false;
                    Call(c, &Component::OnDestroy, "OnDestroy");
                }
            }
            for (size_t i = 0; i < g->_children.size(); ++i) Run(w, g->_children[i].get());
        }
    };
    Teardown::Run(world, object);
    std::unique_ptr<GameObject> owned = object->DetachFromOwner();
    owned.reset();
}

}  // namespace engine
