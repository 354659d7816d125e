#pragma once
// The player rig in the main scene: its cameras and its tools, which the input, the scanner
// and the tool switch take from it. The rides along the level routes belong here too and come
// with the route work; until then the level flow finds no ILevelPlayer on the rig.
//
// Scene fields: "scanner", "rayGun", "changeTool", "worldCamera", "toolCamera".
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}
class ChangeTool;
class RayGun;
class Scanner;

class PlayerController : public engine::Component {
public:
    engine::Ref<Scanner> scanner;
    engine::Ref<RayGun> rayGun;
    engine::Ref<ChangeTool> changeTool;
    engine::Ref<engine::Camera> worldCamera;  // the level view
    engine::Ref<engine::Camera> toolCamera;   // the tool view

    void Serialize(engine::Archive& a) override;
};
