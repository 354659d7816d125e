#pragma once
// A Unity camera: perspective or orthographic projection of the layers in its culling mask,
// into the window or into a RenderTexture, cleared as its flags say. Cameras draw in depth
// order (lower first), those with a target texture before those drawing to the window, so a
// picture rendered this frame can be shown by a later camera.
//
// Scene fields: "enabled", "fieldOfView" (vertical, degrees), "nearClipPlane",
// "farClipPlane", "cullingMask" (bit n = layer n), "depth", "clearFlags" ("Skybox",
// "SolidColor", "Depth", "Nothing", or Unity's numbers 1-4), "backgroundColor", "rect"
// ([x, y, width, height] of the viewport, 0..1), "targetTexture" (resource path of a
// RenderTexture), "orthographic", "orthographicSize", "aspect" (0: the viewport's), "isMain".
//
// There are no tags: Camera::main() is the first enabled camera flagged isMain or on an object
// named "Main Camera". Skybox clears to the background colour, as there is no sky.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/Geometry.h"
#include "engine/render/AssetRef.h"
#include "engine/render/CameraMath.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Component {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};  // Unity's default blue
    Vector4 rect{0, 0, 1, 1};
    AssetRef<RenderTexture> targetTexture;
    bool orthographic = false;
    float orthographicSize = 5;
    bool isMain = false;

    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }

    // Width over height: the one set, else the viewport's in pixels.
    float aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0; }

    // The size measured against: the target texture's, else Renderer::screenSize().
    Vector2 targetSize() const;
    // The viewport in pixels of that target.
    Vector4 pixelRect() const;
    int pixelWidth() const { return int(pixelRect().z); }
    int pixelHeight() const { return int(pixelRect().w); }

    CameraParams params() const;
    Matrix4x4 worldToCameraMatrix() const { return ViewMatrix(params()); }
    Matrix4x4 projectionMatrix() const { return ProjectionMatrix(params()); }

    // Screen points are pixels of the target from its bottom left; z is the depth in front.
    Ray ScreenPointToRay(Vector2 pixel) const;
    Ray ScreenPointToRay(Vector3 pixel) const { return ScreenPointToRay(Vector2(pixel)); }
    Ray ViewportPointToRay(Vector2 viewportPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const { return ViewportPointToRay(Vector2(viewportPoint)); }
    Vector3 ScreenToWorldPoint(Vector3 pixelAndDepth) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportAndDepth) const;
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
    SERIALIZE_FIELDS(Camera, Component);

private:
    void Unregister();

    float _aspect = 0;
    bool _registered = false;
};

template <>
struct Serializer<CameraClearFlags> {
    static void Read(Archive& a, const Json& j, CameraClearFlags& flags);
    static void Write(Archive&, Json& j, CameraClearFlags flags);
};

}  // namespace engine
