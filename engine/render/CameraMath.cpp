/*
 * Turns a camera's parameters into view and projection matrices, pixel rectangles and rays, and
 * maps points between screen, viewport and world. The functions keep no state; the projection
 * paths take their numbers from UsableFrustum, so matrices and point conversions agree on the
 * clamped values. Screen functions divide by or scale with PixelRect and hand over to their
 * viewport counterparts. Going out to the world uses the tangent formula of ViewportToView, while
 * coming back multiplies by the matrices, so a change to one direction must be matched in the
 * other.
 */
#include "engine/render/CameraMath.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float MIN_FOV = 1e-5f;
// Stays below 180 because the tangent of half the angle grows without bound there.
constexpr float MAX_FOV = 179.0f;
constexpr float MIN_NEAR = 1e-5f;
constexpr float MIN_DEPTH_RANGE = 1e-5f;
constexpr float MIN_ORTHOGRAPHIC_SIZE = 1e-5f;
constexpr float MIN_W = 1e-7f;

// A value from content clamped into [low, high]; NaN becomes `low`.
float Bounded(float value, float low, float high) { return value >= low ? std::min(value, high) : low; }

// The projection parameters after the clamping the header describes.
struct Frustum {
    float fovRadians;
    float nearClip;
    float farClip;
    float aspect;
    float orthographicSize;
};

Frustum UsableFrustum(const CameraParams& camera) {
    Frustum f;
    f.fovRadians = glm::radians(Bounded(camera.fieldOfView, MIN_FOV, MAX_FOV));
    // An orthographic camera may start its clip range at or behind its position.
    f.nearClip = camera.orthographic ? (std::isfinite(camera.nearClip) ? camera.nearClip : 0.0f)
                                     : Bounded(camera.nearClip, MIN_NEAR, 1e30f);
    // The smallest gap grows with the near distance, since a fixed 1e-5 would be lost to float
    // rounding on large values: near 0.3 gives a far of at least 0.30001, near 1000 at least
    // 1000.01.
    f.farClip = Bounded(camera.farClip, f.nearClip + MIN_DEPTH_RANGE * std::max(1.0f, std::abs(f.nearClip)), 1e30f);
    f.aspect = EffectiveAspect(camera);
    float size = std::isfinite(camera.orthographicSize) ? camera.orthographicSize : 0.0f;
    // A negative size keeps its sign and so flips the picture; only sizes too close to zero, and
    // non-finite ones, become the positive minimum.
    f.orthographicSize = std::abs(size) < MIN_ORTHOGRAPHIC_SIZE ? MIN_ORTHOGRAPHIC_SIZE : size;
    return f;
}

// ViewMatrix inverts the rotation by conjugating it, which is right only for unit length. A
// quaternion too short to normalise counts as no rotation.
Quaternion UnitRotation(Quaternion q) {
    float length = glm::length(q);
    return length > 1e-6f ? q / length : Quaternion(1, 0, 0, 0);
}

// The view-space point at the given depth that shows at this viewport position.
Vector3 ViewportToView(const CameraParams& camera, Vector3 viewport) {
    // In perspective the half height grows with depth: 60 degrees at depth 10 gives 10 * tan(30) =
    // 5.77, so with aspect 2 the viewport point (1, 0.5) lands at (11.55, 0, 10). A negative depth
    // makes the half height negative, which mirrors x and y.
    Frustum f = UsableFrustum(camera);
    float halfHeight = camera.orthographic ? f.orthographicSize : viewport.z * std::tan(f.fovRadians * 0.5f);
    return {(viewport.x * 2.0f - 1.0f) * halfHeight * f.aspect, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
}

// An empty rectangle has no positions to tell apart, so each pixel maps to its middle instead of
// dividing by zero.
float ToViewport(float pixel, float start, float size) { return size > 0.0f ? (pixel - start) / size : 0.5f; }
}  // namespace

// Clamps the edges, not the size, so a part hanging off the screen is cut away: x -0.25 with width
// 0.5 on 800 pixels runs from 0 to 0.25 and is 200 wide. A negative width or height ends as 0.
Vector4 PixelRect(const CameraParams& camera) {
    const Vector4& r = camera.viewportRect;
    float x0 = Clamp01(r.x), y0 = Clamp01(r.y);
    float x1 = Clamp01(r.x + r.z), y1 = Clamp01(r.y + r.w);
    Vector2 size = camera.screenSize;
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

float EffectiveAspect(const CameraParams& camera) {
    if (camera.aspect > 0.0f && std::isfinite(camera.aspect)) return camera.aspect;
    Vector4 rect = PixelRect(camera);
    return rect.z > 0.0f && rect.w > 0.0f ? rect.z / rect.w : 1.0f;
}

// The inverse of rotating and then moving the camera: the translation is undone first, so it
// stands on the right.
Matrix4x4 ViewMatrix(const CameraParams& camera) {
    return glm::mat4_cast(glm::conjugate(UnitRotation(camera.rotation))) *
           glm::translate(Matrix4x4(1.0f), -camera.position);
}

Matrix4x4 ProjectionMatrix(const CameraParams& camera) {
    Frustum f = UsableFrustum(camera);
    if (camera.orthographic) {
        float halfWidth = f.orthographicSize * f.aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -f.orthographicSize, f.orthographicSize, f.nearClip,
                               f.farClip);
    }
    return glm::perspectiveLH_NO(f.fovRadians, f.aspect, f.nearClip, f.farClip);
}

Ray ViewportPointToRay(const CameraParams& camera, Vector2 viewportPoint) {
    Frustum f = UsableFrustum(camera);
    Quaternion rotation = UnitRotation(camera.rotation);
    Vector3 origin = ViewportToWorldPoint(camera, Vector3(viewportPoint, f.nearClip));
    // Perspective rays fan out from the camera, so the view-space point at depth 1 doubles as the
    // direction through that viewport position; orthographic rays all run along +z.
    Vector3 viewDirection =
        camera.orthographic ? Vector3(0, 0, 1) : ViewportToView(camera, Vector3(viewportPoint, 1));
    return Ray(origin, rotation * viewDirection);
}

Ray ScreenPointToRay(const CameraParams& camera, Vector2 pixel) {
    Vector4 rect = PixelRect(camera);
    return ViewportPointToRay(camera, {ToViewport(pixel.x, rect.x, rect.z), ToViewport(pixel.y, rect.y, rect.w)});
}

Vector3 ViewportToWorldPoint(const CameraParams& camera, Vector3 viewportAndDepth) {
    return camera.position + UnitRotation(camera.rotation) * ViewportToView(camera, viewportAndDepth);
}

Vector3 ScreenToWorldPoint(const CameraParams& camera, Vector3 pixelAndDepth) {
    Vector4 rect = PixelRect(camera);
    return ViewportToWorldPoint(camera, {ToViewport(pixelAndDepth.x, rect.x, rect.z),
                                         ToViewport(pixelAndDepth.y, rect.y, rect.w), pixelAndDepth.z});
}

Vector3 WorldToViewportPoint(const CameraParams& camera, Vector3 worldPoint) {
    // Goes through the same matrices GL renders with, so picking matches the picture.
    Vector4 view = ViewMatrix(camera) * Vector4(worldPoint, 1.0f);
    Vector4 clip = ProjectionMatrix(camera) * view;
    // In perspective w equals the view depth and reaches zero in the camera's own plane. Keeping
    // its sign leaves points just behind the camera mirrored, as those further back are.
    float w = std::abs(clip.w) < MIN_W ? std::copysign(MIN_W, clip.w) : clip.w;
    // Returns the view depth, not the projected z, so the result can go straight back into
    // ViewportToWorldPoint.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 WorldToScreenPoint(const CameraParams& camera, Vector3 worldPoint) {
    Vector3 viewport = WorldToViewportPoint(camera, worldPoint);
    Vector4 rect = PixelRect(camera);
    return {rect.x + viewport.x * rect.z, rect.y + viewport.y * rect.w, viewport.z};
}

// Tangents of the half angles, not the angles, scale with the aspect: 90 degrees across at 16:9 is
// atan(1 / 1.778) * 2, about 58.7 degrees. The negated test also catches a NaN aspect.
float HorizontalToVerticalFov(float horizontalFov, float aspect) {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(horizontalFov) * 0.5f) / aspect));
}

float VerticalToHorizontalFov(float verticalFov, float aspect) {
    if (!(aspect > 0.0f)) aspect = 1.0f;
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(verticalFov) * 0.5f) * aspect));
}

}  // namespace engine
