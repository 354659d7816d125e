#pragma once
#include "engine/core/GameObject.h"

namespace GameLib {

class GameObjectExtension {
public:
    // The render layer of the object and all its descendants.
    static void SetLayerRecursively(engine::GameObject* obj, int layer);
};

}  // namespace GameLib
