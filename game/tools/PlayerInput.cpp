/*
 * Watches for presses and starts the current level's tool swap when one hits the switch.
 * SetScanner is separate and is not called from Update.
 */
#include "game/tools/PlayerInput.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/GameControl.h"
#include "game/core/LevelControl.h"

REGISTER_COMPONENT(PlayerInput);

void PlayerInput::Serialize(engine::Archive& a) {
    a.Field("toolChangeLayer", toolChangeLayer);
    a.Field("toolCam", toolCam);
}

void PlayerInput::Start() { _scannerDistance = 0.75f; }

void PlayerInput::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    LevelControl* level = GameControl::CurrentLevel.Get();
    // A camera set in the scene wins; otherwise the level's is taken at the first press and kept.
    if (!toolCam && level) toolCam = level->toolCam;
    engine::Camera* camera = toolCam.Get();
    if (!camera || !level) return;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // Trigger colliders are ignored, so the switch needs a solid collider within 10 units of the
    // camera.
    if (engine::Physics::Raycast(ray, RAY_LENGTH, toolChangeLayer, engine::QueryTriggerInteraction::Ignore))
        StartCoroutine(level->SwapTool());
}

// Does nothing while toolCam is empty, since only Update fills it in from the level.
void PlayerInput::SetScanner(engine::Vector2 p) {
    LevelControl* level = GameControl::CurrentLevel.Get();
    engine::Camera* camera = toolCam.Get();
    if (!level || !camera) return;
    if (engine::Transform* scanner = level->levelScanner.Get())
        scanner->SetPosition(camera->ScreenToWorldPoint({p.x, p.y, _scannerDistance}));
}
