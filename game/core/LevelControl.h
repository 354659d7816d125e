#pragma once
// The tools of a test scene, popped in by ShowTool.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

class LevelControl : public engine::Component {
public:
    static constexpr float POP_IN_DURATION = 0.3f;

    engine::Ref<engine::Transform> levelScanner;
    engine::Ref<engine::Transform> levelGun;
    engine::Ref<engine::Transform> changeTool;
    engine::Ref<engine::GameObject> levelPlayer;
    engine::Ref<engine::Camera> toolCam;

    // Pops the gun, the tool switch and the scanner in and activates this object.
    void ShowTool();
    // Waits one frame.
    engine::Routine SwapTool();

    SERIALIZE_FIELDS(LevelControl, engine::Component);
};
