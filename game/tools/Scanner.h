#pragma once
// The x-ray scanner on the rig: one model per catalogue scanner, each with its mask. While on,
// its covering layer is clear and the screen shows the insides behind it; it follows the finger
// at a fixed depth in front of the tool camera. Jammers keep it from switching on.
//
// Scene fields: "scanners", "scannerMask" (texture paths, same order), "scannerBody",
// "handleOffset", "screenMeshRend", "screenLineEffect", "screenBackground" (set by SetScanner),
// "backgroundColor", "isEnable", "scannerSoundSource", "jammedObj".
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

class Scanner : public engine::Component {
public:
    static constexpr float FADE_SECONDS = 0.25f;
    static constexpr float FOLLOW_RATE = 10;  // share of the remaining distance per second

    std::vector<engine::Ref<engine::GameObject>> scanners;
    std::vector<engine::AssetRef<engine::Texture>> scannerMask;
    engine::Ref<engine::Transform> scannerBody;
    engine::Ref<engine::MeshRenderer> screenMeshRend;
    engine::Ref<engine::MeshRenderer> screenLineEffect;
    engine::Ref<engine::MeshRenderer> screenBackground;
    engine::Color backgroundColor{0.08f, 0.12f, 0.16f, 1};
    bool isEnable = false;
    engine::Ref<engine::AudioSource> scannerSoundSource;
    engine::Ref<engine::GameObject> jammedObj;

    void EnableScanner();
    void DisableScanner();
    // The covering layer's alpha, faded over FADE_SECONDS or at once; `callback` runs when done.
    void SetAlpha(float alpha, bool isSmooth, std::function<void()> callback);
    void SetLineAlpha(float alpha, bool isSmooth);
    // Shows model scannerId alone and gives its screen parts its mask. An index outside the
    // models is logged and changes nothing.
    void SetScanner(int scannerId);
    // Eases the body toward the finger's world point (plus the hand's offset), facing away from
    // the tool camera.
    void SetScannerPos(engine::Vector3 inputPos);

    void OnEnable() override;
    void Serialize(engine::Archive& a) override;

private:
    engine::Transform* toolCamera() const;

    engine::Vector3 _handleOffset{0};
};
