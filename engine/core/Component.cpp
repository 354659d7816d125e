/*
 * Implements what components share: the live count, the enable switch, type names and the starting
 * and stopping of routines. The current World holds the update lists and the routine scheduler, so
 * enabling, disabling and destruction all go through it.
 */
#include "engine/core/Component.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Built on first call, so a type can be named during static initialisation, whatever order the
// source files are initialised in.
std::unordered_map<std::type_index, std::string>& TypeNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
// Components are made and destroyed on the main thread only.
size_t liveComponents = 0;
}  // namespace

Component::Component() { ++liveComponents; }

size_t Component::LiveCount() { return liveComponents; }

Component::~Component() {
    --liveComponents;
    // A component may be destroyed when there is no current world, and then there are no lists or
    // routines to leave.
    if (World::HasCurrent()) {
        World& world = World::Current();
        world.RemoveFromLists(this);
        world.routines().StopAllTiedTo(this);
    }
}

Transform* Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const { return _gameObject->name; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; no callback runs here.
    if (!_gameObject->activeInHierarchy()) return;
    World& world = World::Current();
    if (enabled) {
        world.Activate(this);
    } else if (_live) {
        // Cleared before the callback, so isActiveAndEnabled already reads false inside OnDisable.
        _live = false;
        world.RemoveFromLists(this);
        World::Call(this, &Component::OnDisable, "OnDisable");
    }
}

std::string_view Component::TypeName() const {
    // typeid on the object gives its concrete type, so a subclass is found under its own name.
    auto it = TypeNames().find(typeid(*this));
    return it == TypeNames().end() ? std::string_view{} : std::string_view(it->second);
}

void Component::NameType(std::type_index type, std::string name) { TypeNames()[type] = std::move(name); }

Coroutine Component::StartCoroutine(Routine routine) {
    if (!_gameObject->activeInHierarchy()) {
        Log::Error("cannot start a routine on '{}': the object is inactive", _gameObject->name);
        return {};
    }
    // A routine can belong to one component and be hosted by another. Its subject must then be
    // alive and on an active object too; otherwise an empty Coroutine is returned.
    if (ObjectId subject = routine.subject(); subject && subject != GetInstanceID()) {
        auto* of = static_cast<Component*>(Object::Find(subject));
        if (!of || !of->gameObject()->activeInHierarchy()) {
            // It would stop at once: its component is gone or inactive.
            Log::Error("cannot start a routine of {} on '{}': its object is {}",
                       of ? "'" + of->name() + "'" : std::string("a destroyed component"), _gameObject->name,
                       of ? "inactive" : "destroyed");
            return {};
        }
    }
    return World::Current().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(Coroutine routine) { World::Current().routines().Stop(routine, this); }

void Component::StopAllCoroutines() { World::Current().routines().StopAll(this); }

}  // namespace engine
