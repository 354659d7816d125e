#pragma once
// UI singleton: the first T in the loaded scenes, or a new object named after T carrying one.
#include "GameLib/BaseUIComp.h"
#include "GameLib/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace GameLib {

template <class T>
class SingletonUI : public BaseUIComp {
public:
    static T* I() {
        if (T* live = singleton.Get()) return live;
        T* found = engine::FindObjectOfType<T>();
        if (!found) found = engine::GameObject::Create(SimpleTypeName<T>())->template AddComponent<T>();
        singleton = found;
        return found;
    }
    static T* instance() { return I(); }
    static bool IsInstanceValid() { return bool(singleton); }

protected:
    static inline engine::Ref<T> singleton;
};

}  // namespace GameLib
