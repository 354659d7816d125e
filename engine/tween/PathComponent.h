#pragma once
// A path authored in a scene: the world points a path tween goes through, kept on an object
// for whatever flies it. Data only: the flyer picks the tween's settings (Tweens::Path).
//
// Scene fields: "points".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SerializeFields.h"

namespace engine {

class PathComponent : public Component {
public:
    std::vector<Vector3> points;  // world space, in flying order

    SERIALIZE_FIELDS(PathComponent, Component);
};

}  // namespace engine
