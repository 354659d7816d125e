/*
 * Turns a look into a posed character under an existing object. Build resolves the look to a
 * MannequinShape, creates the bone objects parent first, then hangs on them a skinned body and, on
 * request, a gun and an inner skeleton. The body and skeleton meshes come from a cache keyed by
 * the resolved shape, which MeshFor and InsideMeshFor also use, so they give the very meshes Build
 * would show. The bones have to exist before the renderers, which take the bone list, and before
 * the animator is rebound. The serializers read variants and outfits by name or number and write
 * them by name.
 */
#include "game/characters/Mannequin.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Resources.h"
#include "game/characters/FaceTexture.h"
#include "game/characters/MannequinShape.h"

namespace {

// Indexed by the enum's value, so the order here must follow MannequinVariant.
constexpr const char* VARIANT_NAMES[] = {"Human", "Alien", "Skeleton", "King", "AlienKing", "Ship", "Animal", "Parasite"};
constexpr const char* OUTFIT_NAMES[] = {"Casual", "Suit", "Dress"};
constexpr const char* GUN_MESH = "Meshes/Mannequin/Gun";
constexpr const char* GUN_MATERIAL = "Materials/MannequinGun";
constexpr const char* BODY_MATERIAL = "Materials/MannequinBody";
constexpr const char* SKIN_MATERIAL = "Materials/MannequinSkin";

// Meshes by key; a look seen again shares its mesh. Resources owns them, so UnloadAll empties
// these references and the mesh is built afresh on the next use.
engine::Mesh* MeshOf(const MannequinShape& shape, MannequinVariant geometry) {
    static std::map<std::string, engine::Ref<engine::Mesh>, std::less<>> meshes;
    std::string path = "Meshes/Mannequin/" + shape.MeshKey(geometry);
    // A new key makes an empty entry here, and an entry outlives its mesh. The reference stays
    // valid while the mesh is built, because std::map doesn't move its elements.
    engine::Ref<engine::Mesh>& cached = meshes[path];
    if (engine::Mesh* live = cached.Get()) return live;
    auto* mesh = static_cast<engine::Mesh*>(engine::Resources::Add(path, shape.BuildMesh(geometry)));
    cached = mesh;
    return mesh;
}

// The bone list must be in Bone order, since the mesh stores bone numbers per vertex and bind
// poses in that same order. The caller chooses the layer, which lets the inner skeleton sit on
// another one than the body.
engine::SkinnedMeshRenderer* AddRenderer(engine::GameObject& owner, const char* name, engine::Mesh* mesh,
                                         const MannequinParts& parts, int layer, const Mannequin::Face& face) {
    engine::GameObject* object = engine::GameObject::Create(name, owner.transform());
    object->SetLayer(layer);
    auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->bones.assign(parts.bones.begin(), parts.bones.end());
    renderer->rootBone = parts.bones[Mannequin::HIPS];
    int count = mesh->subMeshCount();
    // One material per sub-mesh. With four, the order is body, skin, mouth, eyes; with three,
    // there is no skin entry and FaceSlot moves the mouth to 1 and the eyes to 2.
    std::vector<engine::Material*> materials(size_t(count), nullptr);
    materials[Mannequin::SLOT_BODY] = engine::Resources::Load<engine::Material>(BODY_MATERIAL);
    if (count == Mannequin::SLOT_COUNT)
        materials[Mannequin::SLOT_SKIN] = engine::Resources::Load<engine::Material>(SKIN_MATERIAL);
    materials[size_t(Mannequin::FaceSlot(count, Mannequin::SLOT_MOUTH))] = FaceTexture::Material(face.mouth);
    materials[size_t(Mannequin::FaceSlot(count, Mannequin::SLOT_EYES))] = FaceTexture::Material(face.eyes);
    renderer->SetSharedMaterials(materials);
    return renderer;
}

// The pistol an alien draws: a small rigid mesh in the right hand, off until it is drawn.
engine::GameObject* AddGun(engine::Transform& hand, int layer) {
    engine::GameObject* gun = engine::GameObject::Create("Gun", &hand);
    gun->SetLayer(layer);
    // Along the hand, the barrel pointing forward out of the fist.
    gun->transform()->SetLocalPosition({0, -0.03f, 0.02f});
    gun->AddComponent<engine::MeshFilter>()->SetSharedMesh(MannequinShape::GunMesh(GUN_MESH));
    gun->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Resources::Load<engine::Material>(GUN_MATERIAL));
    gun->SetActive(false);
    return gun;
}

}  // namespace

void engine::Serializer<MannequinVariant>::Read(Archive& a, const Json& j, MannequinVariant& variant) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        // The comparison is exact, so "king" doesn't match "King".
        for (int i = 0; i < MANNEQUIN_VARIANT_COUNT; ++i)
            if (name == VARIANT_NAMES[i]) {
                variant = MannequinVariant(i);
                return;
            }
        a.Fail("expected a mannequin variant (Human, Alien, Skeleton, King, AlienKing, Ship, Animal or Parasite), not '" +
               name + "'");
    }
    // The range is checked on 64 bits before the value is narrowed. Otherwise 4294967297 could
    // wrap to 1 and pass for an alien. A number with a fraction part, even 3.0, is not accepted.
    a.Expect(j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() < MANNEQUIN_VARIANT_COUNT,
             "a mannequin variant (0 to 7)");
    variant = MannequinVariant(j.get<int>());
}

void engine::Serializer<MannequinVariant>::Write(Archive&, Json& j, MannequinVariant variant) {
    // A value outside the enum is written as the nearest name: -1 becomes "Human" and 9 becomes
    // "Parasite".
    j = VARIANT_NAMES[std::clamp(int(variant), 0, MANNEQUIN_VARIANT_COUNT - 1)];
}

void engine::Serializer<MannequinOutfit>::Read(Archive& a, const Json& j, MannequinOutfit& outfit) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        for (int i = 0; i < 3; ++i)
            if (name == OUTFIT_NAMES[i]) {
                outfit = MannequinOutfit(i);
                return;
            }
        a.Fail("expected an outfit (Casual, Suit or Dress), not '" + name + "'");
    }
    a.Expect(j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= 2, "an outfit (0 to 2)");
    outfit = MannequinOutfit(j.get<int>());
}

void engine::Serializer<MannequinOutfit>::Write(Archive&, Json& j, MannequinOutfit outfit) {
    j = OUTFIT_NAMES[std::clamp(int(outfit), 0, 2)];
}

// Build copies these into an animator that has no states and makes the first one its default.
// MannequinFace compares the animator's state names with "Talk", "Die" and "Scared", so renaming
// one of those here means changing it there too.
const std::array<Mannequin::State, 21> Mannequin::STATES = {{
    {"Idle", "Idle"},
    {"Walk", "Walk"},
    {"Wave", "Wave"},
    {"Talk", "Talk"},
    {"Dance", "Dance"},
    {"Die", "Die"},
    {"Scared", "Scared"},
    {"IdleLook", "IdleLook"},
    {"IdleArmsCrossed", "IdleArmsCrossed"},
    {"elecrify_0", "elecrify_0"},
    {"electic_death", "electic_death"},
    {"king_up", "king_up"},
    {"king_down", "king_down"},
    {"arguing", "arguing"},
    {"draw_gun", "draw_gun"},
    {"ducking", "ducking"},
    {"duck_loop", "duck_loop"},
    {"floating", "floating"},
    {"floating_fear", "floating_fear"},
    {"female_act_dance_01", "female_act_dance_01"},
    {"male_move_run_front", "male_move_run_front"},
}};

Mannequin::Face Mannequin::DefaultFace(MannequinVariant variant) {
    // A human, or a value outside the enum, leaves the switch and gets the face at the end.
    switch (variant) {
        case MannequinVariant::Alien:
        case MannequinVariant::AlienKing:
        case MannequinVariant::Ship:
        case MannequinVariant::Parasite: return {"EyeAlien", "MouthGrin"};
        case MannequinVariant::Skeleton: return {"EyeSockets", "MouthTeeth"};
        case MannequinVariant::King: return {"EyeSmugCat", "MouthSmugCat"};
        case MannequinVariant::Animal: return {"EyeOpen", "MouthFlat"};
        case MannequinVariant::Human: break;
    }
    return {"EyeOpen", "MouthSmile"};
}

engine::Mesh* Mannequin::MeshFor(const MannequinLook& look) {
    MannequinShape shape = MannequinShape::Resolve(look);
    // The resolved variant is used rather than the look's own, because Resolve turns an unknown
    // variant into a human.
    return MeshOf(shape, shape.variant);
}

engine::Mesh* Mannequin::InsideMeshFor(const MannequinLook& look) {
    // The shape stays that of the body and just the geometry changes, so the skeleton has the
    // body's joints and head size.
    return MeshOf(MannequinShape::Resolve(look), MannequinVariant::Skeleton);
}

MannequinParts Mannequin::Build(const MannequinLook& look, engine::GameObject& owner, int insideLayer) {
    MannequinShape shape = MannequinShape::Resolve(look);
    std::array<engine::Vector3, BONE_COUNT> positions = shape.BonePositions();
    MannequinParts parts;
    for (int b = 0; b < BONE_COUNT; ++b) {
        // Parents come before children in BONE_PARENTS, so the parent's transform has already been
        // stored when a child asks for it.
        int parent = BONE_PARENTS[size_t(b)];
        engine::Transform* under = parent < 0 ? owner.transform() : parts.bones[size_t(parent)];
        engine::GameObject* bone = engine::GameObject::Create(std::string(BONE_NAMES[size_t(b)]), under);
        bone->SetLayer(owner.layer());
        engine::Vector3 origin = parent < 0 ? engine::Vector3(0.0f) : positions[size_t(parent)];
        // Positions are in model space and the bones rest unrotated, so a plain difference gives
        // the local offset. At scale 1 a human's Spine is at 1.00 and its Hips at 0.92, which puts
        // Spine 0.08 above Hips.
        bone->transform()->SetLocalPosition(positions[size_t(b)] - origin);
        parts.bones[size_t(b)] = bone->transform();
    }
    parts.root = parts.bones[ROOT];

    Face face = DefaultFace(shape.variant);
    parts.body = AddRenderer(owner, "Body", MeshOf(shape, shape.variant), parts, owner.layer(), face);
    if (look.gun) parts.gun = AddGun(*parts.bones[FINGER_R], owner.layer());
    // Layers run from 0 to 31. A higher number is logged and the body is still built; a negative
    // one means no skeleton and is not reported.
    if (insideLayer >= 32) {
        engine::Log::Warning("Mannequin on '{}': inside layer {} does not exist; no skeleton inside", owner.name,
                             insideLayer);
    } else if (insideLayer >= 0) {
        parts.inside = AddRenderer(owner, "Inside", MeshOf(shape, MannequinVariant::Skeleton), parts, insideLayer,
                                   DefaultFace(MannequinVariant::Skeleton));
    }

    engine::Animator* animator = owner.GetComponent<engine::Animator>();
    if (!animator) animator = owner.AddComponent<engine::Animator>();
    // An animator that brings its own states keeps them along with its default state. It is still
    // rebound below, since the bones are new to it.
    if (animator->states.empty()) {
        for (const State& state : STATES) animator->states.push_back({std::string(state.name), ClipPath(state.clip)});
        animator->defaultState = std::string(STATES[0].name);
    }
    // Binds now, while every bone is still at its bind pose.
    animator->Rebind();
    parts.animator = animator;

    return parts;
}
