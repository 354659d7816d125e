/*
 * Stores a box as two opposite corners and computes centre, size and half-size from them on each
 * call, so these cannot go stale.
 */
#pragma once
// Axis-aligned bounding box.
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace engine::gl {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    // Zero-sized box at the origin for no points.
    static Bounds FromPoints(std::span<const glm::vec3> points) {
        if (points.empty()) return {};
        // Starting from the first point, not the default box, keeps the origin from being pulled
        // into the bounds.
        Bounds b{points[0], points[0]};
        for (const glm::vec3& p : points) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
};

}  // namespace engine::gl
