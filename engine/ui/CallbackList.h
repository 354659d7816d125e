#pragma once
// A list of calls made when something happens (Unity's UnityEvent): saved calls, each naming a
// target object and a registered method (UiMethods), optionally with a fixed bool or float
// argument; then the listeners added in code. A list with a value (CallbackList<float> of a
// slider) hands it to the saved calls that fix no argument of their own.
//
// In a file: "onClick": [{"target": 12, "method": "OnClickPlay"},
//                        {"target": 12, "method": "SetSound", "argument": false}]
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/ui/UiMethods.h"

namespace engine {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    CallArgument argument;  // Kind::None: the list's own value, if it has one

    // An unregistered method name is a content error; so is an argument neither bool nor number.
    void Serialize(Archive& archive);
};

template <>
struct Serializer<CallArgument> {
    static void Read(Archive& a, const Json& j, CallArgument& v);
    static void Write(Archive& a, Json& j, const CallArgument& v);
};

template <class... Args>
class CallbackList {
    static_assert(sizeof...(Args) == 0 ||
                      (sizeof...(Args) == 1 && ((std::is_same_v<Args, bool> || std::is_same_v<Args, float>) && ...)),
                  "a callback list carries nothing, a bool or a float");

public:
    // Saved calls, in order; also what a file reads into.
    std::vector<PersistentCall> calls;

    EventHandle AddListener(std::function<void(Args...)> listener) { return _listeners.Add(std::move(listener)); }
    void RemoveListener(EventHandle handle) { _listeners.Remove(handle); }
    void RemoveAllListeners() { _listeners.Clear(); }

    void AddCall(GameObject* target, std::string method, CallArgument argument = {}) {
        calls.push_back({target, std::move(method), argument});
    }

    // Saved calls first, then the listeners. A missing target or method is reported and skipped.
    // A call may destroy the list's owner (a button destroyed by its own click): the rest is
    // then skipped.
    void Invoke(Args... args) {
        CallArgument value;
        if constexpr (sizeof...(Args) == 1) value = CallArgument::Of(args...);
        std::shared_ptr<const bool> alive = _listeners.LifetimeToken();
        const std::vector<PersistentCall> snapshot = calls;  // a call may change the list
        for (const PersistentCall& call : snapshot) {
            if (!*alive) return;
            GameObject* target = call.target.Get();
            if (!target) {
                Log::Error("callback '{}': its target object is missing", call.method);
                continue;
            }
            const CallArgument& argument = call.argument.kind == CallArgument::Kind::None ? value : call.argument;
            if (!UiMethods::Invoke(*target, call.method, argument))
                Log::Error("callback '{}': no component of '{}' has that method", call.method, target->name);
        }
        if (*alive) _listeners.Invoke(args...);
    }

private:
    Event<Args...> _listeners;
};

// Only the saved calls are read and written; listeners belong to the running code.
template <class... Args>
struct Serializer<CallbackList<Args...>> {
    static void Read(Archive& a, const Json& j, CallbackList<Args...>& list) { a.Read(j, list.calls); }
    static void Write(Archive& a, Json& j, const CallbackList<Args...>& list) { a.Write(j, list.calls); }
};

}  // namespace engine
