#pragma once
// Scene singleton that registers itself: the first T to wake takes the slot, later ones leave
// it alone (and live on); destroying the owner empties it. A T that overrides Awake or
// OnDestroy calls these first.
#include "GameLib/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace GameLib {

template <class T>
class ManualSingletonMono : public engine::Component {
public:
    static T* instance() { return _instance.Get(); }
    static T* I() { return instance(); }
    static void SetInstance(T* value) { _instance = value; }
    static bool IsInstanceValid() { return bool(_instance); }

    void Awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (_instance.Get() == this) _instance = nullptr;
    }
    // Authoring hook: names the object after the type.
    void Reset() { gameObject()->name = SimpleTypeName<T>(); }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace GameLib
