#pragma once
// What the renderer's coordinate conventions mean for meshes and pixels. The spaces and the
// matrices (left-handed view with +z forward, glm's left-handed projection with GL's -1..1
// depth, nothing mirrored between world and screen) are set out in engine/render/CameraMath.h.
//
// Winding: front faces are counter-clockwise on screen (glFrontFace(GL_CCW), GL's default),
// so triangles are wound counter-clockwise as seen from outside; in the left-handed world the
// outward normal of (a, b, c) is then cross(c - a, b - a) (FaceNormal). Meshes authored the
// other way (Unity, Direct3D) need their index order reversed when imported.
//
// Screen: pixels with the origin at the bottom left, as GL window coordinates.
//
// Textures: UV (0, 0) is the image's bottom left and v = 1 its top row. Pixel buffers on the
// CPU (Image, Texture uploads, read-backs) are rows top-down, as in an image file; they are
// flipped once on the way to and from GL.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine::gl {

// Unnormalised outward normal of a front-facing triangle; its length is twice the area.
inline glm::vec3 FaceNormalScaled(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::cross(c - a, b - a);
}

inline glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::normalize(FaceNormalScaled(a, b, c));
}

// Depth test (less-or-equal against a clear of 1), back faces culled with counter-clockwise
// front faces, no blending.
void ApplyDefaultRenderState();

}  // namespace engine::gl
