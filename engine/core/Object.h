#pragma once
// Identity of every engine object and the weak handles that outlive it.
#include <cstdint>
#include <string>

#include "engine/core/MainThread.h"

namespace engine {

// Slot index plus generation: a freed slot gets a new generation, so a stale id never
// resolves to the object that later reuses the slot.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceID() const { return _id; }

    // The live object with this id, or nullptr once it has been destroyed. Inline: every
    // Ref<T> dereference goes through it.
    static Object* Find(ObjectId id);
    // Number of live objects (tests and statistics).
    static size_t LiveCount();

private:
    ObjectId _id;
};

// Weak handle: reads as empty once the target is destroyed ("a destroyed object counts as
// empty"). Cheap to copy; resolution is one indexed load and a generation compare.
namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// The registry's slot table (owned by Object.cpp), published for the inline lookup.
extern const ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;
}  // namespace detail

inline Object* Object::Find(ObjectId id) {
    ENGINE_ASSERT_MAIN_THREAD("Ref resolution (Object::Find)");
    if (id.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& slot = detail::g_objectSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->GetInstanceID() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once destroyed. The static_cast is safe: ids are only ever
    // taken from a T, and a dead slot resolves to nullptr before any cast.
    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId _id;
};

}  // namespace engine
