#pragma once
// Base of everything attached to a GameObject: lifecycle callbacks, enable flag, routines.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"

namespace engine {

class Archive;
class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;
    // Number of live components (statistics).
    static size_t LiveCount();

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
    // The engine's own per-frame work, each kind in a named phase after Update, the routines and
    // the tweens (animators, particle systems, audio sources), so a Play from any of those lands
    // in the same frame whatever order the components were enabled in.
    virtual void AnimationUpdate() {}
    virtual void ParticleUpdate() {}
    virtual void AudioUpdate() {}

    // Lists the serialised fields once; used for scene files, templates and cloning.
    // Subclasses declare theirs with SERIALIZE_FIELDS, which reads the base's fields first.
    using SerializedType = Component;
    virtual void Serialize(Archive& archive) {}
    // The registered type name ("MeshRenderer", "LevelManger"); empty if unregistered.
    std::string_view TypeName() const;
    // Gives a type its name; the type registry (engine/serial) calls it as types register.
    static void NameType(std::type_index type, std::string name);

    // Runs synchronously up to the first wait; the routine belongs to this component and is
    // stopped when its object is deactivated or destroyed (not when the component is disabled).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Which per-frame callbacks a concrete type overrides, so the frame loop visits only those.
    enum Callback : uint8_t {
        CALL_FIXED_UPDATE = 1,
        CALL_UPDATE = 2,
        CALL_LATE_UPDATE = 4,
        CALL_ANIMATION_UPDATE = 8,
        CALL_PARTICLE_UPDATE = 16,
        CALL_AUDIO_UPDATE = 32,
    };
    static constexpr int CALLBACK_LISTS = 6;  // one per Callback flag, in flag order
    template <class T>
    static constexpr uint8_t CallbacksOf() {
        uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= CALL_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= CALL_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= CALL_LATE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::AnimationUpdate), void (Component::*)()>)
            mask |= CALL_ANIMATION_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::ParticleUpdate), void (Component::*)()>)
            mask |= CALL_PARTICLE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::AudioUpdate), void (Component::*)()>) mask |= CALL_AUDIO_UPDATE;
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
    int _listIndex[CALLBACK_LISTS] = {-1, -1, -1, -1, -1, -1};  // slots in the world's lists
};

}  // namespace engine
