#pragma once
// The running object world: loaded scenes, the per-frame callback lists, deferred
// destruction and the routine scheduler. One is current at a time (tests make their own).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Scenes in load order. The active scene receives new root objects.
    Scene* CreateScene(const std::string& name);
    void UnloadScene(Scene* scene);  // destroys its objects now
    // Takes the scene out of the world at once (lookups, the active scene) and destroys its
    // objects with the frame's deferred destruction, so a component of that scene which asked
    // for it finishes its callback. Outside a frame it is UnloadScene.
    void UnloadSceneAtEndOfFrame(Scene* scene);
    void UnloadAll();                // every scene, the last loaded first
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    Scene* FindScene(const std::string& name) const;
    Scene* activeScene() const { return _activeScene; }
    bool SetActiveScene(Scene* scene);
    // The scene of objects kept across loads (created on first use, never unloaded).
    Scene* persistentScene();
    Scene* persistentSceneIfAny() const { return _persistent; }
    void DontDestroyOnLoad(GameObject* object);

    // Held by the frame loop for the whole frame: while it lives, component code may be on
    // the stack, so scene unloads wait for the frame's deferred destruction.
    class FrameScope {
    public:
        explicit FrameScope(World& world) : _world(world) { _world._inFrame = true; }
        ~FrameScope() { _world._inFrame = false; }
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;

    private:
        World& _world;
    };
    bool inFrame() const { return _inFrame; }

    // Frame phases, in the order the frame loop calls them.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines() { _routines.Tick(); }
    void RunAnimationUpdate();
    void RunParticleUpdate();
    void RunAudioUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    RoutineScheduler& routines() { return _routines; }

    // First live component of type T in the loaded scenes, in load order, then hierarchy
    // order; inactive objects only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : _scenes)
            for (const auto& root : scene->roots())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& scene : _scenes)
            for (const auto& root : scene->roots()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    GameObject* Find(std::string_view name) const;  // first active object with this name

private:
    friend class Component;
    friend class GameObject;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);

    void QueueDestroy(GameObject* object);
    void DestroyNow(GameObject* object);

    void Activate(Component* c);
    void Deactivate(Component* c);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void RunList(int list, void (Component::*callback)());
    // Runs one callback; an exception is logged with the component and object, and the frame
    // goes on (one broken component must not stop the game).
    static void Call(Component* c, void (Component::*callback)(), const char* name);
    void DestroyComponentNow(Component* c);

    void ForgetScene(Scene* scene, std::unique_ptr<Scene>* keep);

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _unloading;  // gone from the world, objects not yet
    bool _inFrame = false;
    Scene* _activeScene = nullptr;
    Scene* _persistent = nullptr;
    std::vector<Component*> _lists[Component::CALLBACK_LISTS];
    bool _listDirty[Component::CALLBACK_LISTS] = {};
    int _iterating[Component::CALLBACK_LISTS] = {};
    std::vector<ObjectId> _pendingStart;
    std::vector<ObjectId> _pendingDestroy;
    RoutineScheduler _routines;
    World* _previous = nullptr;
};

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
