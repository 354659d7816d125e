/*
 * Chooses the eyes and mouth to show in each frame and swaps face materials on the body's renderer
 * to match. Start shows the resting face; from then on Update begins with the resting parts and
 * lets the animator's state, talking and blinking replace them in that order, later ones winning.
 * The setters change the resting parts after checking the name. All of them go through Show, which
 * leaves the renderer alone when the part is unchanged, so Update can call it in every frame.
 */
#include "game/characters/MannequinFace.h"

#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/FaceTexture.h"
#include "game/characters/Mannequin.h"

REGISTER_COMPONENT(MannequinFace);
REGISTER_ANIMATION_EVENT(MannequinFace, StartTalking);

namespace {
constexpr std::string_view TALK_MOUTH = "MouthOpenHappy";
constexpr std::string_view FACE_MATERIALS = "Materials/Face/";

// The prefix keeps the kinds apart: "MouthSmile" may well exist as a part, but SetEyes still
// refuses it because it doesn't start with "Eye".
bool CheckPart(const MannequinFace& face, std::string_view part, std::string_view prefix) {
    if (FaceTexture::Exists(part) && part.starts_with(prefix)) return true;
    engine::Log::Warning("MannequinFace on '{}': '{}' is not a face part of the {} kind", face.name(), part, prefix);
    return false;
}
}  // namespace

void MannequinFace::SerializeFields(engine::Archive& archive) {
    archive.Field("body", body);
    archive.Field("eyes", eyes);
    archive.Field("nose", nose);
    archive.Field("mouth", mouth);
    archive.Field("blink", blink);
    archive.Field("reactToStates", reactToStates);
}

void MannequinFace::SetEyes(std::string_view part) {
    if (!CheckPart(*this, part, "Eye")) return;
    eyes = std::string(part);
    Show(Mannequin::SLOT_EYES, eyes);
}

void MannequinFace::SetNose(std::string_view part) {
    if (!CheckPart(*this, part, "Nose")) return;
    nose = std::string(part);
    Show(Mannequin::SLOT_NOSE, nose);
}

void MannequinFace::SetMouth(std::string_view part) {
    if (!CheckPart(*this, part, "Mouth")) return;
    mouth = std::string(part);
    Show(Mannequin::SLOT_MOUTH, mouth);
}

// The slot is a plain index into the renderer's materials. No renderer, a slot out of range, an
// empty slot or a material from another folder gives an empty view; otherwise the folder is cut
// off, so "Materials/Face/EyeOpen" gives "EyeOpen".
std::string_view MannequinFace::Shown(int slot) const {
    engine::SkinnedMeshRenderer* renderer = body.Get();
    if (!renderer || slot < 0 || slot >= renderer->materialCount()) return {};
    engine::Material* material = renderer->sharedMaterials()[size_t(slot)];
    if (!material) return {};
    std::string_view path = material->resourcePath();
    if (!path.starts_with(FACE_MATERIALS)) return {};
    return path.substr(FACE_MATERIALS.size());
}

void MannequinFace::StartTalking() {
    _talking = true;
    // Starting at zero makes the mouth begin with its open half.
    _talkClock = 0;
}

void MannequinFace::Start() {
    // Faces in a crowd must not blink in step.
    _random = GetInstanceID().index * 2654435761u + 1;
    _blinkIn = NextBlinkGap();
    ShowResting();
}

void MannequinFace::Update() {
    float dt = engine::Time::deltaTime();
    std::string_view state;
    if (engine::Animator* animator = GetComponent<engine::Animator>()) {
        // A fade toward a state already shows its face.
        state = animator->IsInTransition() ? animator->GetNextStateName() : animator->GetCurrentStateName();
    }
    // Talking ends as soon as the animator heads for another state. Without an Animator the state
    // is empty, so talking ends at the next Update.
    if (_talking && state != "Talk") _talking = false;

    std::string_view eyesNow = eyes, mouthNow = mouth;
    bool dead = false;
    if (reactToStates && state == "Die") {
        eyesNow = "EyeZapped";
        mouthNow = "MouthOpenSad";
        dead = true;
    } else if (reactToStates && state == "Scared") {
        eyesNow = "EyeShocked";
        mouthNow = "MouthOpenSad";
    }
    if (_talking) {
        _talkClock += dt;
        // Open and closed take turns every 0.14 s: at 0.20 s the quotient is 1 and the mouth is
        // closed, at 0.30 s it is 2 and the mouth is open.
        bool open = int(_talkClock / MOUTH_FLAP_SECONDS) % 2 == 0;
        // If the resting mouth is the open one, a flat mouth stands in for closed; otherwise the
        // mouth would not seem to move.
        std::string_view closed = mouth == TALK_MOUTH ? std::string_view("MouthFlat") : std::string_view(mouth);
        mouthNow = open ? TALK_MOUTH : closed;
    }
    if (blink && !dead) {
        // The countdown to the next blink runs only while no blink is in progress, and the whole
        // block pauses while dead.
        if (_blinkLeft <= 0 && (_blinkIn -= dt) <= 0) {
            _blinkLeft = BLINK_SECONDS;
            _blinkIn = NextBlinkGap();
        }
        if (_blinkLeft > 0) {
            // Time is taken off before the lids are shown, so even a very long frame shows one
            // closed frame. With frames of 0.05 s, a blink of 0.12 s lasts three of them.
            _blinkLeft -= dt;
            eyesNow = "EyeClosed";
        }
    }
    Show(Mannequin::SLOT_EYES, eyesNow);
    Show(Mannequin::SLOT_MOUTH, mouthNow);
}

void MannequinFace::ShowResting() {
    Show(Mannequin::SLOT_EYES, eyes);
    Show(Mannequin::SLOT_NOSE, nose);
    Show(Mannequin::SLOT_MOUTH, mouth);
}

void MannequinFace::Show(int slot, std::string_view part) {
    engine::SkinnedMeshRenderer* renderer = body.Get();
    if (!renderer) return;
    engine::Material* material = FaceTexture::Material(part);
    if (!material) return;  // FaceTexture reported it
    // Only a change of part touches the renderer, so a slot set by other code stays until then.
    engine::Ref<engine::Material>& shown = _shown[size_t(slot - Mannequin::SLOT_EYES)];
    if (shown.Get() == material) return;
    // The renderer takes the whole list, so it is copied, changed in one place and set again,
    // which keeps the other slots' materials.
    std::vector<engine::Material*> materials = renderer->sharedMaterials();
    if (slot >= int(materials.size())) materials.resize(size_t(slot) + 1, nullptr);
    materials[size_t(slot)] = material;
    renderer->SetSharedMaterials(materials);
    shown = material;
}

float MannequinFace::NextBlinkGap() {
    // A linear congruential step that wraps at 32 bits. Its low bits repeat quickly, so the top 24
    // are used: a half of their range gives 2.5 + 2.0 * 0.5 = 3.5 s.
    _random = _random * 1664525u + 1013904223u;
    return MIN_BLINK_GAP + (MAX_BLINK_GAP - MIN_BLINK_GAP) * float(_random >> 8) / float(1u << 24);
}
