#pragma once
// On the x-ray camera, a child of the world camera: keeps its projection the world camera's
// and its picture the size of half the screen, so the scanner's screen, which samples the
// picture where it stands on screen, shows exactly what lies behind it.
//
// Scene fields: "source" (the world camera).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class XrayCamera : public engine::Component {
public:
    static constexpr int PICTURE_DIVISOR = 2;

    engine::Ref<engine::Camera> source;

    void LateUpdate() override;
    void Serialize(engine::Archive& a) override;
};
