/*
 * Maps a screen pixel into a rect's own plane: the root canvas's clip matrix turns the pixel into
 * a ray, and the ray's hit on the plane becomes local x and y. A step without an answer returns
 * nullopt, which the callers pass on, so the containment test then yields false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<RectTransformUtility::PixelRay> RectTransformUtility::ScreenPointToRay(const Matrix4x4& worldToClip,
                                                                                   Vector2 screenPoint) {
    // Pixels to the -1..1 clip range: x = 270 on a 1080-wide screen becomes -0.5.
    Vector2 ndc = screenPoint / Vector2(float(Screen::width()), float(Screen::height())) * 2.0f - Vector2(1, 1);
    Matrix4x4 fromClip = glm::inverse(worldToClip);
    Vector4 nearPoint = fromClip * Vector4(ndc, -1, 1), farPoint = fromClip * Vector4(ndc, 1, 1);
    if (nearPoint.w == 0 || farPoint.w == 0) return std::nullopt;
    Vector3 origin = Vector3(nearPoint) / nearPoint.w;
    // The direction is left unnormalised, so t runs from 0 at the near plane to 1 at the far
    // plane.
    return PixelRay{origin, Vector3(farPoint) / farPoint.w - origin};
}

std::optional<Vector2> RectTransformUtility::RayToLocalPoint(const RectTransform& rect, const PixelRay& ray) {
    // Local (x, y, 0) is at planePoint + x * ex + y * ey; ex and ey need not be orthogonal or
    // unit long (scaled parents of rotated children skew them), and z scale does not matter.
    const Matrix4x4& toWorld = rect.localToWorldMatrix();
    Vector3 planePoint(toWorld[3]), ex(toWorld[0]), ey(toWorld[1]);
    Vector3 normal = glm::cross(ex, ey);
    float facing = glm::dot(ray.direction, normal);
    // The ray runs along the plane, or a zero x or y scale has left no normal.
    if (std::abs(facing) < 1e-12f) return std::nullopt;
    float t = glm::dot(planePoint - ray.origin, normal) / facing;
    // The plane is met before the ray's starting point on the near plane.
    if (t < 0) return std::nullopt;
    Vector3 d = ray.origin + ray.direction * t - planePoint;
    float xx = glm::dot(ex, ex), xy = glm::dot(ex, ey), yy = glm::dot(ey, ey);
    float dx = glm::dot(d, ex), dy = glm::dot(d, ey);
    // Solves d = x * ex + y * ey by least squares. With ex = (2, 0, 0), ey = (0, 3, 0) and d = (4,
    // 3, 0), the determinant is 36 and the result (2, 1).
    float determinant = xx * yy - xy * xy;
    if (std::abs(determinant) < 1e-20f) return std::nullopt;
    return Vector2((dx * yy - dy * xy) / determinant, (dy * xx - dx * xy) / determinant);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                               Vector2 screenPoint) {
    const Canvas* canvas = Canvas::RootCanvasOf(*rect.gameObject());
    std::optional<Matrix4x4> toClip = canvas ? canvas->worldToClip() : std::nullopt;
    if (!toClip) return std::nullopt;
    std::optional<PixelRay> ray = ScreenPointToRay(*toClip, screenPoint);
    return ray ? RayToLocalPoint(rect, *ray) : std::nullopt;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
    // Both sides are in local space with the pivot at the origin, so rotation and scale are
    // already accounted for.
    return local && rect.rect().Contains(*local);
}

}  // namespace engine
