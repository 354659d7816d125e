#pragma once
// A MannequinLook made definite: the seed and the variant applied to proportions and colours.
// It places the bones at bind time and builds the mesh of the body, or of the skeleton that fits
// inside that body (the same bone positions, thin bone-white parts).
#include <array>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"
#include "game/characters/Mannequin.h"

namespace engine {
class Mesh;
}

struct MannequinShape {
    MannequinVariant variant = MannequinVariant::Human;
    float scale = 1;  // height over the reference 1.75 m
    float build = 1;
    float head = 1;
    engine::Color skin, shirt, trousers, shoes, hair, belt;
    int hairStyle = 1;  // 0 bald, 1 short, 2 tall, 3 long
    bool longSleeves = false;
    bool female = false;
    MannequinOutfit outfit = MannequinOutfit::Casual;
    int materials = 4;  // 3: the skin slot merged into the clothes

    static MannequinShape Resolve(const MannequinLook& look);

    // Model-space position of every bone at bind time (all rotations are identity).
    std::array<engine::Vector3, Mannequin::BONE_COUNT> BonePositions() const;

    // Identifies the mesh Build makes for `geometry` (the shape's own variant or Skeleton).
    std::string MeshKey(MannequinVariant geometry) const;
    // The body of `geometry` on these bones: one bone index per vertex, a bind pose per bone,
    // Mannequin::SLOT_COUNT sub-meshes.
    std::unique_ptr<engine::Mesh> BuildMesh(MannequinVariant geometry) const;

    // The alien's pistol, made once and kept in Resources under `path`.
    static engine::Mesh* GunMesh(const std::string& path);
};
