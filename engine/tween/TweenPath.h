#pragma once
// Geometry of path tweens: knots joined by straight segments or a Catmull-Rom curve, walked by
// arc length so that a linear ease moves at constant speed.
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

struct PathShape {
    PathType type = PathType::Linear;
    int resolution = 10;  // samples per curved segment for the length table (Linear needs one)
    bool closed = false;  // the knots end on a copy of the first; the curve wraps around it
};

namespace TweenPath {
// Fills `lengths` with the cumulative length at every sample and returns the total length.
float Measure(std::span<const Vector3> knots, PathShape shape, std::vector<float>& lengths);
// The point at fraction u (clamped to 0..1) of the length. Exactly the knot at a knot's
// distance on straight paths, and exactly the last knot at u = 1.
Vector3 PointAt(std::span<const Vector3> knots, std::span<const float> lengths, PathShape shape, float u);
}  // namespace TweenPath

}  // namespace engine
