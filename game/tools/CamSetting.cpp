/*
 * Sets a camera's field of view once, at start, from the screen's aspect.
 */
#include "game/tools/CamSetting.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(CamSetting);

void CamSetting::Serialize(engine::Archive& a) {
    a.Field("minFieldOfView", _minFieldOfView);
    a.Field("maxFieldOfView", _maxFieldOfView);
}

void CamSetting::Start() {
    _cam = GetComponent<engine::Camera>();
    if (!_cam) {
        engine::Destroy(this);
        return;
    }
    SetCameraSize();
}

void CamSetting::SetCameraSize() {
    engine::Camera* camera = _cam.Get();
    if (!camera || engine::Screen::width() <= 0) return;
    // A 1080 x 1920 portrait screen gives 1920 / 1080 x 45 = 80. A 1920 x 1080 one gives about 25,
    // which the default minimum raises to 50.
    float fieldOfView = float(engine::Screen::height()) / float(engine::Screen::width()) * DEGREES_PER_ASPECT;
    camera->fieldOfView = std::clamp(fieldOfView, float(_minFieldOfView), float(_maxFieldOfView));
}
