#pragma once
// Base of everything attached to a GameObject: lifecycle callbacks, enable flag, routines.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Archive;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _live; }

    // Lifecycle, called by the engine in this order (see docs/ARCHITECTURE.md).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Lists the serialised fields once; used for scene files, templates and cloning.
    virtual void Serialize(Archive& archive) {}
    // The registered type name ("MeshRenderer", "LevelManger"); empty if unregistered.
    std::string_view TypeName() const;

    // Runs synchronously up to the first wait; the routine belongs to this component and is
    // stopped when its object is deactivated or destroyed (not when the component is disabled).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Which per-frame callbacks a concrete type overrides, so the frame loop visits only those.
    enum Callback : uint8_t { CALL_FIXED_UPDATE = 1, CALL_UPDATE = 2, CALL_LATE_UPDATE = 4 };
    template <class T>
    static constexpr uint8_t CallbacksOf() {
        uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= CALL_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= CALL_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= CALL_LATE_UPDATE;
        return mask;
    }

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    uint8_t _callbacks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // between OnEnable and OnDisable
    bool _startPending = false;
    int _routineCount = 0;      // routines it hosts
    int _tiedRoutineCount = 0;  // its member routines hosted by other components
    int _listIndex[3] = {-1, -1, -1};  // slots in the world's fixed/update/late lists
};

}  // namespace engine
