#pragma once
// Beside a camera: fits its vertical field of view to the screen's shape when it starts
// (height / width x 45 degrees, within [minFieldOfView, maxFieldOfView]). Without a camera
// beside it, it removes itself.
//
// Scene fields: "minFieldOfView", "maxFieldOfView".
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class CamSetting : public engine::Component {
public:
    static constexpr float DEGREES_PER_ASPECT = 45;

    void SetCameraSize();

    void Start() override;
    void Serialize(engine::Archive& a) override;

private:
    int _minFieldOfView = 50;
    int _maxFieldOfView = 160;
    engine::Ref<engine::Camera> _cam;
};
