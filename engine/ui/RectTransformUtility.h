#pragma once
// Screen pixels to UI rects, through the canvas the rect belongs to (the pointer's view of it:
// Canvas::worldToClip). Works for rotated rects and world-space canvases alike: the pixel's ray
// is intersected with the rect's plane.
#include <optional>

#include "engine/core/MathTypes.h"

namespace engine {

class RectTransform;

namespace RectTransformUtility {
// The line under a screen pixel, from the near plane toward the far one.
struct PixelRay {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
};
std::optional<PixelRay> ScreenPointToRay(const Matrix4x4& worldToClip, Vector2 screenPoint);
// Where the ray meets the rect's plane, in the rect's local space; nullopt when the plane is
// edge-on or behind the ray.
std::optional<Vector2> RayToLocalPoint(const RectTransform& rect, const PixelRay& ray);

// The same for a pixel; nullopt also when the rect is on no canvas the pointer can see.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
}  // namespace RectTransformUtility

}  // namespace engine
