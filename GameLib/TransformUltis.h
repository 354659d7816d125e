#pragma once
// Direct children of a transform.
#include <vector>

#include "engine/core/Transform.h"

namespace GameLib {

class TransformUltis {
public:
    static std::vector<engine::Transform*> GetAllChilds(const engine::Transform* transform);
    // Destroys every direct child (at the end of the frame).
    static void DeleteAllChilds(const engine::Transform* transform);
};

}  // namespace GameLib
