#pragma once
// The expression of a mannequin: which face part (FaceTexture) each face slot of its body shows.
// Beside the resting face it blinks now and then, moves the mouth while talking (from the Talk
// clip's "StartTalking" event until the animator leaves Talk) and, with reactToStates, looks
// zapped while dying and shocked while scared. Sits on the Animator's object, which is where
// animation events arrive.
//
// Scene fields: "body" (id of the SkinnedMeshRenderer), "eyes", "nose", "mouth" (part names),
// "blink", "reactToStates".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
}  // namespace engine

class MannequinFace : public engine::Component {
public:
    static constexpr float BLINK_SECONDS = 0.12f;
    static constexpr float MIN_BLINK_GAP = 2.5f, MAX_BLINK_GAP = 4.5f;
    static constexpr float MOUTH_FLAP_SECONDS = 0.14f;

    engine::Ref<engine::SkinnedMeshRenderer> body;
    std::string eyes = "EyeOpen";
    std::string nose = "NoseStandard";
    std::string mouth = "MouthSmile";
    bool blink = true;
    bool reactToStates = true;

    // Sets the resting part and shows it now; an unknown part is logged and changes nothing.
    void SetEyes(std::string_view part);
    void SetNose(std::string_view part);
    void SetMouth(std::string_view part);
    // What a face slot of the body shows now (Mannequin::SLOT_EYES...): the part's name, or ""
    // when the slot holds something else.
    std::string_view Shown(int slot) const;

    // Animation event at the start of "Talk".
    void StartTalking();
    bool isTalking() const { return _talking; }

    void Start() override;
    void Update() override;
    SERIALIZE_FIELDS(MannequinFace, engine::Component);

private:
    void Show(int slot, std::string_view part);
    void ShowResting();
    float NextBlinkGap();

    bool _talking = false;
    float _talkClock = 0;
    float _blinkIn = MIN_BLINK_GAP;
    float _blinkLeft = 0;
    uint32_t _random = 0;
    std::array<engine::Ref<engine::Material>, 3> _shown;  // what Show last put in the eyes, nose, mouth slots
};
