#pragma once
// The touch input of the older test scenes (booted by GameControl): a tap on the tool switch
// runs the scene's tool swap, and SetScanner puts the scene's scanner under a screen point.
//
// Scene fields: "toolChangeLayer", "toolCam".
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Camera;
}

class PlayerInput : public engine::Component {
public:
    static constexpr float RAY_LENGTH = 10;

    engine::LayerMask toolChangeLayer;
    engine::Ref<engine::Camera> toolCam;

    void SetScanner(engine::Vector2 p);

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

private:
    float _scannerDistance = 0;
};
