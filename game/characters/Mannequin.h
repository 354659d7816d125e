#pragma once
// The game's people, built by code: a low-poly humanoid of boxes and tapered prisms, each part
// following one bone (rigid skinning), flat-shaded by the Lit shader. Under the object it is
// built on:
//
//   Root / Hips / Spine / Spine.001 / Spine.002 / Neck / Head / Head_end
//                                              / Shoulder.L / UpperArm.L / LowerArm.L / Hand.L / Finger.L
//                                              / Shoulder.R / ... / Finger.R
//              / UpperLeg.L / LowerLeg.L / Foot.L,  UpperLeg.R / ... / Foot.R
//   Body    the SkinnedMeshRenderer (bones in Bone order, root bone Hips)
//   Inside  optional: the skeleton inside the body, on its own layer (what the x-ray shows),
//           following the same bones
//
// The model faces +z with its feet on y = 0; ".L" is its left (-x). Every bone rests with an
// identity local rotation, so clips key plain Euler angles: +x swings a hanging limb backward
// and bows the head, +z swings it toward +x. The mesh has one sub-mesh per material slot (Slot):
// clothes, skin, then the face parts, flat quads on the head's front whose material is swapped to
// change the expression (FaceTexture, MannequinFace).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/serial/Archive.h"

namespace engine {
class Animator;
class GameObject;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

enum class MannequinVariant {
    Human = 0,
    Alien = 1,     // green, with a bigger head and antennae
    Skeleton = 2,  // bone-white and thin: the x-ray view of a human
    King = 3,      // a human with a crown and royal colours
};

// "Human", "Alien", "Skeleton", "King" or the number.
template <>
struct engine::Serializer<MannequinVariant> {
    static void Read(Archive& a, const Json& j, MannequinVariant& variant);
    static void Write(Archive& a, Json& j, MannequinVariant variant);
};

// What to build. Unset colours are the variant's own, or picked by the seed from palettes.
struct MannequinLook {
    MannequinVariant variant = MannequinVariant::Human;
    // Not 0: height, build and head vary a little, and the seed picks the unset colours, the hair
    // and the sleeves. The same seed always gives the same person.
    uint32_t seed = 0;
    float height = 1.75f;  // metres from the soles to the top of a human head
    float build = 1;       // girth of the torso and limbs
    float headSize = 1;    // over the variant's own head
    std::optional<engine::Color> skinTone, shirt, trousers;
};

struct MannequinParts;

class Mannequin {
public:
    enum Bone : int {
        ROOT, HIPS, SPINE, SPINE_1, SPINE_2, NECK, HEAD, HEAD_END,
        SHOULDER_L, UPPER_ARM_L, LOWER_ARM_L, HAND_L, FINGER_L,
        SHOULDER_R, UPPER_ARM_R, LOWER_ARM_R, HAND_R, FINGER_R,
        UPPER_LEG_L, LOWER_LEG_L, FOOT_L,
        UPPER_LEG_R, LOWER_LEG_R, FOOT_R,
        BONE_COUNT
    };
    enum Slot : int { SLOT_BODY, SLOT_SKIN, SLOT_EYES, SLOT_NOSE, SLOT_MOUTH, SLOT_COUNT };

    // Indexed by Bone; every parent comes before its children (-1: the built-on object).
    static constexpr std::array<std::string_view, BONE_COUNT> BONE_NAMES = {
        "Root", "Hips", "Spine", "Spine.001", "Spine.002", "Neck", "Head", "Head_end",
        "Shoulder.L", "UpperArm.L", "LowerArm.L", "Hand.L", "Finger.L",
        "Shoulder.R", "UpperArm.R", "LowerArm.R", "Hand.R", "Finger.R",
        "UpperLeg.L", "LowerLeg.L", "Foot.L",
        "UpperLeg.R", "LowerLeg.R", "Foot.R"};
    static constexpr std::array<int, BONE_COUNT> BONE_PARENTS = {
        -1, ROOT, HIPS, SPINE, SPINE_1, SPINE_2, NECK, HEAD,
        SPINE_2, SHOULDER_L, UPPER_ARM_L, LOWER_ARM_L, HAND_L,
        SPINE_2, SHOULDER_R, UPPER_ARM_R, LOWER_ARM_R, HAND_R,
        HIPS, UPPER_LEG_L, LOWER_LEG_L,
        HIPS, UPPER_LEG_R, LOWER_LEG_R};

    // The animator's states; state "X" plays the clip "Anim/X". Idle is the default.
    static constexpr std::array<std::string_view, 7> STATES = {"Idle", "Walk", "Wave", "Talk",
                                                               "Dance", "Die", "Scared"};
    static std::string ClipPath(std::string_view state) { return "Anim/" + std::string(state); }

    // The face parts (FaceTexture names) a variant starts with.
    struct Face {
        std::string_view eyes, nose, mouth;
    };
    static Face DefaultFace(MannequinVariant variant);

    // The mesh of a look, made once and kept in Resources under "Meshes/Mannequin/<key>" (again
    // after Resources dropped it). InsideMeshFor is the skeleton fitting the same bones.
    static engine::Mesh* MeshFor(const MannequinLook& look);
    static engine::Mesh* InsideMeshFor(const MannequinLook& look);

    // Builds the bones, "Body" and (with insideLayer >= 0) "Inside" under `owner`, on owner's
    // layer; gives owner an Animator with STATES (one that already has states is kept and
    // rebound) and a MannequinFace showing the variant's face.
    static MannequinParts Build(const MannequinLook& look, engine::GameObject& owner, int insideLayer = -1);
};

// What Build made; the pointers are valid as long as the objects live.
struct MannequinParts {
    engine::Transform* root = nullptr;
    std::array<engine::Transform*, Mannequin::BONE_COUNT> bones{};  // by Bone
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::SkinnedMeshRenderer* inside = nullptr;  // null unless asked for
    engine::Animator* animator = nullptr;
};
