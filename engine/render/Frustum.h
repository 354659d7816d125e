#pragma once
// The planes of a view-projection's clip volume, and the box test the camera passes cull with.
#include <array>

#include "engine/core/MathTypes.h"
#include "engine/render/gl/Bounds.h"

namespace engine {

// Planes (a, b, c, d) with a point inside when a x + b y + c z + d >= 0.
using FrustumPlanes = std::array<Vector4, 6>;

// From GL's clip volume -w <= x, y, z <= w, narrowed in x and y to the part of normalised
// device coordinates inside `ndc` (min x, min y, max x, max y).
inline FrustumPlanes PlanesOf(const Matrix4x4& m, Vector4 ndc = {-1, -1, 1, 1}) {
    Vector4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    return {row[0] - ndc.x * row[3], ndc.z * row[3] - row[0], row[1] - ndc.y * row[3],
            ndc.w * row[3] - row[1], row[3] + row[2],         row[3] - row[2]};
}

inline bool Outside(const FrustumPlanes& planes, const gl::Bounds& b) {
    for (const Vector4& p : planes) {
        Vector3 farthest{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
        if (p.x * farthest.x + p.y * farthest.y + p.z * farthest.z + p.w < 0) return true;
    }
    return false;
}

}  // namespace engine
