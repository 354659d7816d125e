#pragma once
// Camera projection maths, usable without a GL context (picking, UI placement, tests).
//
// Spaces:
//   screen   pixels of the whole window, origin bottom left; z is the depth below.
//   viewport 0..1 across the camera's own viewportRect, origin bottom left; z is the depth.
//   view     the camera's local frame, left-handed like the world: x right, y up, +z forward.
//   depth    distance along the camera's forward axis (not along the ray), as in Unity.
//
// Handedness and GL: Unity's worldToCameraMatrix mirrors z so that it can use a right-handed
// OpenGL projection. Here the view matrix keeps the left-handed frame (+z forward) and the
// projection is glm's left-handed one with GL's -1..1 depth, so a point in front of the camera
// has positive view z and positive clip w, near maps to NDC z -1 and far to +1. That works with
// GL's default depth range, glDepthFunc(GL_LESS) and a depth clear of 1. Neither matrix mirrors
// the image, so what the viewer sees as counter-clockwise stays counter-clockwise on screen:
// with GL's default glFrontFace(GL_CCW), a triangle is front facing when its vertices run
// counter-clockwise as seen from its outside, i.e. its outward normal is
// cross(v2 - v0, v1 - v0) in this left-handed world. Unity's own mesh data is wound the other
// way (clockwise from outside); such data needs glFrontFace(GL_CW) or reversed indices.
#include "engine/core/MathTypes.h"
#include "engine/physics/Geometry.h"

namespace engine {

struct CameraParams {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Width over height. 0 follows the camera's pixel rectangle, as a Unity camera does until
    // its aspect is set.
    float aspect = 0.0f;
    Vector4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
    Vector2 screenSize{0, 0};           // pixels
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
};

// The camera's area on screen, (x, y, width, height) in pixels, clipped to the screen
// (what glViewport wants).
Vector4 PixelRect(const CameraParams& camera);
// The aspect the projection uses: `aspect` if set, else the pixel rectangle's, else 1.
float EffectiveAspect(const CameraParams& camera);

// Out-of-range content values (field of view outside (0, 180), clip planes in the wrong order,
// a zero orthographic size) are clamped to the nearest usable ones so no result is NaN; the
// camera component is where such values are reported.
Matrix4x4 ViewMatrix(const CameraParams& camera);
Matrix4x4 ProjectionMatrix(const CameraParams& camera);

// Rays start on the near plane, as Unity's do; their direction is unit length.
Ray ScreenPointToRay(const CameraParams& camera, Vector2 pixel);
Ray ViewportPointToRay(const CameraParams& camera, Vector2 viewportPoint);

// z of the argument and of the result is the depth. Points behind the camera come back with a
// negative depth (and x, y mirrored through the centre, as in Unity).
Vector3 ScreenToWorldPoint(const CameraParams& camera, Vector3 pixelAndDepth);
Vector3 ViewportToWorldPoint(const CameraParams& camera, Vector3 viewportAndDepth);
Vector3 WorldToScreenPoint(const CameraParams& camera, Vector3 worldPoint);
Vector3 WorldToViewportPoint(const CameraParams& camera, Vector3 worldPoint);

// Field of view conversions in degrees; aspect is width over height (a non-positive one
// counts as 1).
float HorizontalToVerticalFov(float horizontalFov, float aspect);
float VerticalToHorizontalFov(float verticalFov, float aspect);

}  // namespace engine
