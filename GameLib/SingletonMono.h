#pragma once
// Scene singleton: I() finds the first active T among the loaded scenes, or makes an object
// "[@T]" carrying a new T in the active scene. The slot is refilled whenever it is empty or
// its object was destroyed; nothing keeps the object alive across scene unloads.
#include "GameLib/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace GameLib {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* I() {
        if (T* live = _singleton.Get()) return live;
        T* found = engine::FindObjectOfType<T>();
        if (!found) {
            engine::GameObject* holder = engine::GameObject::Create("[@" + SimpleTypeName<T>() + "]");
            found = holder->AddComponent<T>();
        }
        _singleton = found;
        return found;
    }
    static T* instance() { return I(); }
    // True when the slot holds a live object; never finds or makes one.
    static bool IsInstanceValid() { return bool(_singleton); }

    // Authoring hook: names the object after the type.
    void Reset() { gameObject()->name = SimpleTypeName<T>(); }

private:
    static inline engine::Ref<T> _singleton;
};

}  // namespace GameLib
