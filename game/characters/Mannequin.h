#pragma once
// The game's people and creatures, built by code: low-poly bodies of boxes and tapered prisms,
// each part following one bone (rigid skinning), flat-shaded by the Lit shader. Under the
// object it is built on:
//
//   Root / Hips / Spine / Spine.001 / Spine.002 / Neck / Head / Head_end
//                                              / Shoulder.L / UpperArm.L / LowerArm.L / Hand.L / Finger.L
//                                              / Shoulder.R / ... / Finger.R
//              / UpperLeg.L / LowerLeg.L / Foot.L,  UpperLeg.R / ... / Foot.R
//   Body    the SkinnedMeshRenderer (bones in Bone order, root bone Hips): one mesh per body, so
//           a crowd draws in a few calls
//   Inside  optional: the skeleton inside the body, on its own layer, following the same bones
//   Gun     optional, under Finger.R and switched off: the pistol an alien draws
//
// The model faces +z with its feet on y = 0; ".L" is its left (-x). Every bone rests with an
// identity local rotation, so clips key plain Euler angles: +x swings a hanging limb backward
// and bows the head, +z swings it toward +x. An animal stands on the same bones on all fours
// (the arms are its front legs). The mesh has one sub-mesh per material slot: clothes, skin
// (merged into the clothes on a three-material body), then the mouth and the eyes, flat quads
// on the head's front whose material is swapped to change the expression (FaceTexture,
// FaceControl).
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
    Alien = 1,      // green, with a bigger head and antennae
    Skeleton = 2,   // bone-white and thin: the x-ray view of a human
    King = 3,       // a human with a crown and royal colours
    AlienKing = 4,  // an alien with a crown: the king's x-ray
    Ship = 5,       // a flying saucer with a dome
    Animal = 6,     // a dog on all fours
    Parasite = 7,   // a squid-like blob that sits on a head
};
constexpr int MANNEQUIN_VARIANT_COUNT = 8;

enum class MannequinOutfit {
    Casual = 0,  // shirt and trousers
    Suit = 1,    // jacket with long sleeves, a white collar and a tie
    Dress = 2,   // a skirt to the knee over bare legs
};

// "Human", "Alien", "Skeleton", "King", "AlienKing", "Ship", "Animal", "Parasite" or the number.
template <>
struct engine::Serializer<MannequinVariant> {
    static void Read(Archive& a, const Json& j, MannequinVariant& variant);
    static void Write(Archive& a, Json& j, MannequinVariant variant);
};
// "Casual", "Suit", "Dress" or the number.
template <>
struct engine::Serializer<MannequinOutfit> {
    static void Read(Archive& a, const Json& j, MannequinOutfit& outfit);
    static void Write(Archive& a, Json& j, MannequinOutfit outfit);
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
    bool female = false;   // narrower shoulders, long hair unless the seed says otherwise
    MannequinOutfit outfit = MannequinOutfit::Casual;
    int materials = 4;     // 4: clothes, skin, mouth, eyes; 3: skin merged into the clothes
    bool gun = false;      // a pistol "Gun" under Finger.R, switched off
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
    // Material slots of a four-material body; a three-material one has no SLOT_SKIN and the
    // face one slot earlier (FaceSlot).
    enum Slot : int { SLOT_BODY, SLOT_SKIN, SLOT_MOUTH, SLOT_EYES, SLOT_COUNT };
    static int FaceSlot(int materialCount, Slot face) { return materialCount == 4 ? face : face - 1; }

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

    // The animator's states and their clips (under "Anim/"); the first is the default.
    struct State {
        std::string_view name, clip;
    };
    static const std::array<State, 21> STATES;
    static std::string ClipPath(std::string_view clip) { return "Anim/" + std::string(clip); }

    // The face parts (FaceTexture names) a variant starts with.
    struct Face {
        std::string_view eyes, mouth;
    };
    static Face DefaultFace(MannequinVariant variant);

    // The mesh of a look, made once and kept in Resources under "Meshes/Mannequin/<key>" (again
    // after Resources dropped it). InsideMeshFor is the skeleton fitting the same bones.
    static engine::Mesh* MeshFor(const MannequinLook& look);
    static engine::Mesh* InsideMeshFor(const MannequinLook& look);

    // Builds the bones, "Body", "Gun" when asked for and (with insideLayer >= 0) "Inside" under
    // `owner`, on owner's layer, showing the variant's face; gives owner an Animator with STATES
    // (one that already has states is kept and rebound).
    static MannequinParts Build(const MannequinLook& look, engine::GameObject& owner, int insideLayer = -1);
};

// What Build made; the pointers are valid as long as the objects live.
struct MannequinParts {
    engine::Transform* root = nullptr;
    std::array<engine::Transform*, Mannequin::BONE_COUNT> bones{};  // by Bone
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::SkinnedMeshRenderer* inside = nullptr;  // null unless asked for
    engine::GameObject* gun = nullptr;              // null unless asked for
    engine::Animator* animator = nullptr;
};
