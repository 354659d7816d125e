/*
 * Keeps the list of enabled cameras, gathers a camera's fields and transform into CameraParams for
 * the projection functions, and reads and writes those fields. OnEnable adds a camera to the list;
 * OnDisable and the destructor take it out, and main() searches it in order. The coordinate
 * conversions all start from params(), so they share one view of the camera's state.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(Camera);

namespace {
// Holds plain pointers and owns nothing, so a camera must leave the list before it is destroyed.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Indexed by the enum value minus one, so the order must follow CameraClearFlags.
constexpr const char* CLEAR_FLAG_NAMES[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
}  // namespace

// The flag has no priority over the name: an object named "Main Camera" enabled earlier wins over
// a later camera with isMain set.
Camera* Camera::main() {
    for (Camera* camera : Registry())
        if (camera->isMain || camera->gameObject()->name == "Main Camera") return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

float Camera::aspect() const { return EffectiveAspect(params()); }

Vector2 Camera::targetSize() const {
    // Get may load the texture here; if it yields none, the window's size is used.
    if (RenderTexture* target = targetTexture.Get()) return {float(target->width()), float(target->height())};
    glm::ivec2 screen = Renderer::screenSize();
    return {float(screen.x), float(screen.y)};
}

Vector4 Camera::pixelRect() const { return PixelRect(params()); }

// Built afresh on each call, so changes to a field or the transform show at once.
CameraParams Camera::params() const {
    CameraParams p;
    p.position = transform()->position();
    p.rotation = transform()->rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.aspect = _aspect;
    p.viewportRect = rect;
    p.screenSize = targetSize();
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    return p;
}

// The engine:: prefix is needed because the member of the same name hides the free function.
Ray Camera::ScreenPointToRay(Vector2 pixel) const { return engine::ScreenPointToRay(params(), pixel); }

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const {
    return engine::ViewportPointToRay(params(), viewportPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 pixelAndDepth) const {
    return engine::ScreenToWorldPoint(params(), pixelAndDepth);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportAndDepth) const {
    return engine::ViewportToWorldPoint(params(), viewportAndDepth);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return engine::WorldToScreenPoint(params(), worldPoint);
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    return engine::WorldToViewportPoint(params(), worldPoint);
}

void Camera::OnEnable() {
    // A second entry would outlive the camera, as Unregister removes only one.
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void Camera::OnDisable() { Unregister(); }

Camera::~Camera() { Unregister(); }

void Camera::Unregister() {
    if (!_registered) return;
    auto& list = Registry();
    // The _registered check guarantees that find succeeds; erasing end() would be undefined.
    // Erasing keeps the others in enabling order, on which main() depends.
    list.erase(std::find(list.begin(), list.end(), this));
    _registered = false;
}

void Camera::SerializeFields(Archive& archive) {
    archive.Field("fieldOfView", fieldOfView);
    archive.Field("nearClipPlane", nearClipPlane);
    archive.Field("farClipPlane", farClipPlane);
    archive.Field("cullingMask", cullingMask);
    archive.Field("depth", depth);
    archive.Field("clearFlags", clearFlags);
    archive.Field("backgroundColor", backgroundColor);
    archive.Field("rect", rect);
    archive.Field("targetTexture", targetTexture);
    archive.Field("orthographic", orthographic);
    archive.Field("orthographicSize", orthographicSize);
    archive.Field("aspect", _aspect);
    archive.Field("isMain", isMain);
    if (!archive.IsReading()) return;
    // CameraMath clamps such values where they are used; the file is named here, once.
    const std::string& owner = gameObject()->name;
    // Written as a negated range so that NaN, which fails every comparison, is reported too. The
    // value is kept as read.
    if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
        Log::Error("{}: {}: Camera on '{}': fieldOfView {} is outside (0, 180)", archive.file(), archive.Path(), owner,
                   fieldOfView);
    // An orthographic camera may have a near plane at or below zero: 0..100 passes there but is
    // reported for a perspective one.
    if (!(farClipPlane > nearClipPlane) || (!orthographic && !(nearClipPlane > 0)))
        Log::Error("{}: {}: Camera on '{}': clip planes {}..{} are not a range in front of the camera", archive.file(),
                   archive.Path(), owner, nearClipPlane, farClipPlane);
    // A negative size passes; zero, infinity and NaN are reported.
    if (orthographic && !(orthographicSize != 0 && std::isfinite(orthographicSize)))
        Log::Error("{}: {}: Camera on '{}': orthographicSize {} is not usable", archive.file(), archive.Path(), owner,
                   orthographicSize);
}

void Serializer<CameraClearFlags>::Read(Archive& a, const Json& j, CameraClearFlags& flags) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        for (int i = 0; i < 4; ++i)
            if (name == CLEAR_FLAG_NAMES[i]) {
                // Names count from 0 and flags from 1: "Depth" at index 2 becomes 3.
                flags = CameraClearFlags(i + 1);
                return;
            }
        if (name == "Color") {  // Unity's old name of SolidColor
            flags = CameraClearFlags::SolidColor;
            return;
        }
        a.Fail("expected a clear flag (Skybox, SolidColor, Depth or Nothing), not '" + name + "'");
    }
    // The type is tested first, so get runs only on a number. Comparing as 64 bits keeps
    // 4294967297 from narrowing to 1 and passing.
    a.Expect(j.is_number_integer() && j.get<int64_t>() >= 1 && j.get<int64_t>() <= 4, "a clear flag (1 to 4)");
    flags = CameraClearFlags(j.get<int>());
}

void Serializer<CameraClearFlags>::Write(Archive&, Json& j, CameraClearFlags flags) {
    // Writes the name even if the file gave a number. The clamp keeps the index within the table:
    // a value of 0 is written as "Skybox", 7 as "Nothing".
    j = CLEAR_FLAG_NAMES[std::clamp(int(flags), 1, 4) - 1];
}

}  // namespace engine
