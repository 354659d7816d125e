#pragma once
// The methods animation events may call, by function name. A game component registers the
// ones its clips name, once, beside its definition:
//   REGISTER_ANIMATION_EVENT(Talker, StartTalking);      // void StartTalking() or (string/float/int)
//   AnimationEvents::Register<Talker>("Say", &Talker::SayLine);
// A method taking a string gets the event's string parameter, a float its float, an int its int.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

class GameObject;

class AnimationEvents {
public:
    template <class T>
    static bool Register(std::string functionName, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "animation events call methods of components");
        return Add(std::move(functionName), typeid(T), [method](Component& c, const AnimationEvent&) {
            T* target = dynamic_cast<T*>(&c);
            if (target) (target->*method)();
            return target != nullptr;
        });
    }

    template <class T, class Arg>
    static bool Register(std::string functionName, void (T::*method)(Arg)) {
        static_assert(std::is_base_of_v<Component, T>, "animation events call methods of components");
        using A = std::remove_cvref_t<Arg>;
        constexpr bool TEXT = std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>;
        static_assert(TEXT || std::is_same_v<A, float> || std::is_same_v<A, int>,
                      "an animation event passes a string, a float or an int");
        return Add(std::move(functionName), typeid(T), [method](Component& c, const AnimationEvent& e) {
            T* target = dynamic_cast<T*>(&c);
            if (!target) return false;
            if constexpr (TEXT) (target->*method)(e.stringParameter);
            else if constexpr (std::is_same_v<A, float>) (target->*method)(e.floatParameter);
            else (target->*method)(e.intParameter);
            return true;
        });
    }

    // Calls the method registered under the event's function name on every component of
    // `target` that has one (disabled components included, as Unity does); returns how many.
    static int Send(GameObject& target, const AnimationEvent& event);

private:
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;
    static bool Add(std::string functionName, std::type_index type, Handler handler);
};

}  // namespace engine

#define REGISTER_ANIMATION_EVENT(T, METHOD)                                          \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_animation_event_, __LINE__) = \
        ::engine::AnimationEvents::Register<T>(#METHOD, &T::METHOD)
