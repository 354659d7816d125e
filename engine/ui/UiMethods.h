#pragma once
// Methods callable by name from saved callback lists (a button's onClick in a template names
// "OnClickPlay"). A method takes nothing, a bool or a float:
//
//   REGISTER_UI_METHOD(HomeMenu, OnClickPlay);    in HomeMenu.cpp
//   UiMethods::Register<HomeMenu>("OnClickPlay", &HomeMenu::OnClickPlay);
//
// Several types may register the same name; a call goes to the first component of the target
// object whose type registered it.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"  // ENGINE_CONCAT

namespace engine {

class GameObject;

// The argument a call carries: none, a bool or a float. A method is handed what it takes
// (none gives false or 0; a bool for a float method gives 0 or 1, a float for a bool gives != 0).
struct CallArgument {
    enum class Kind { None, Bool, Float };
    Kind kind = Kind::None;
    bool boolValue = false;
    float floatValue = 0;

    static CallArgument Of(bool value) { return {Kind::Bool, value, value ? 1.0f : 0.0f}; }
    static CallArgument Of(float value) { return {Kind::Float, value != 0, value}; }
};

class UiMethods {
public:
    // Calls the method if `component` is of the registering type; false when it is not.
    using Invoker = std::function<bool(Component&, const CallArgument&)>;

    template <class T>
    static bool Register(std::string name, void (T::*method)()) {
        return Add(std::move(name), typeid(T).name(), [method](Component& c, const CallArgument&) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    template <class T>
    static bool Register(std::string name, void (T::*method)(bool)) {
        return Add(std::move(name), typeid(T).name(), [method](Component& c, const CallArgument& argument) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(argument.boolValue);
            return t != nullptr;
        });
    }
    template <class T>
    static bool Register(std::string name, void (T::*method)(float)) {
        return Add(std::move(name), typeid(T).name(), [method](Component& c, const CallArgument& argument) {
            T* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(argument.floatValue);
            return t != nullptr;
        });
    }

    static bool IsRegistered(std::string_view name);
    // Calls `name` on the first component of `target` (enabled or not, as Unity's events do)
    // whose type registered it; false when none did.
    static bool Invoke(GameObject& target, std::string_view name, const CallArgument& argument);

private:
    static bool Add(std::string name, const char* typeName, Invoker invoker);
};

}  // namespace engine

#define REGISTER_UI_METHOD(T, METHOD) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_ui_method_, __LINE__) = \
        ::engine::UiMethods::Register<T>(#METHOD, &T::METHOD)
