#pragma once
// The tool switch on the rig: a tap swaps the scanner and the ray gun over half a second,
// moving the tool mode through Swapping. Each level starts with the scanner in hand, its screen
// covered, and the gun stowed.
//
// Scene fields: "stowedGunTransform", "stowedScannerTransform", "wieldGunTransform",
// "wieldScannerTransform" (empty marker nodes giving the four poses).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}
class PlayerController;
class RayGun;
class Scanner;

class ChangeTool : public engine::Component {
public:
    static constexpr float SWAP_SECONDS = 0.5f;

    engine::Ref<engine::Transform> stowedGunTransform;
    engine::Ref<engine::Transform> stowedScannerTransform;
    engine::Ref<engine::Transform> wieldGunTransform;
    engine::Ref<engine::Transform> wieldScannerTransform;
    engine::Ref<PlayerController> player;

    // Runs on whichever component starts it; a swap begun while Waiting or Swapping leaves the
    // mode at Swapping for the shot in flight to end.
    engine::Routine SwapTool();

    void OnEnable() override;
    void Serialize(engine::Archive& a) override;

private:
    // Tweens a tool to a pose's world position and rotation and its local scale.
    static void MoveTo(engine::Transform* tool, const engine::Transform* pose);

    engine::Ref<Scanner> _scanner;
    engine::Ref<RayGun> _rayGun;
    engine::Ref<engine::Transform> _scannerTrans;
    engine::Ref<engine::Transform> _rayGunTrans;
};
