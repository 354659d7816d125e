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
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Resources.h"
#include "game/characters/FaceTexture.h"
#include "game/characters/MannequinFace.h"
#include "game/characters/MannequinShape.h"

namespace {

constexpr const char* VARIANT_NAMES[] = {"Human", "Alien", "Skeleton", "King"};
constexpr const char* BODY_MATERIAL = "Materials/MannequinBody";
constexpr const char* SKIN_MATERIAL = "Materials/MannequinSkin";

// Meshes by key; a look seen again shares its mesh. Resources owns them, so UnloadAll empties
// these references and the mesh is built afresh on the next use.
engine::Mesh* MeshOf(const MannequinShape& shape, MannequinVariant geometry) {
    static std::map<std::string, engine::Ref<engine::Mesh>, std::less<>> meshes;
    std::string path = "Meshes/Mannequin/" + shape.MeshKey(geometry);
    engine::Ref<engine::Mesh>& cached = meshes[path];
    if (engine::Mesh* live = cached.Get()) return live;
    auto* mesh = static_cast<engine::Mesh*>(engine::Resources::Add(path, shape.BuildMesh(geometry)));
    cached = mesh;
    return mesh;
}

engine::SkinnedMeshRenderer* AddRenderer(engine::GameObject& owner, const char* name, engine::Mesh* mesh,
                                         const MannequinParts& parts, int layer, const Mannequin::Face& face) {
    engine::GameObject* object = engine::GameObject::Create(name, owner.transform());
    object->SetLayer(layer);
    auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->bones.assign(parts.bones.begin(), parts.bones.end());
    renderer->rootBone = parts.bones[Mannequin::HIPS];
    std::vector<engine::Material*> materials(Mannequin::SLOT_COUNT, nullptr);
    materials[Mannequin::SLOT_BODY] = engine::Resources::Load<engine::Material>(BODY_MATERIAL);
    materials[Mannequin::SLOT_SKIN] = engine::Resources::Load<engine::Material>(SKIN_MATERIAL);
    materials[Mannequin::SLOT_EYES] = FaceTexture::Material(face.eyes);
    materials[Mannequin::SLOT_NOSE] = FaceTexture::Material(face.nose);
    materials[Mannequin::SLOT_MOUTH] = FaceTexture::Material(face.mouth);
    renderer->SetSharedMaterials(materials);
    return renderer;
}

}  // namespace

void engine::Serializer<MannequinVariant>::Read(Archive& a, const Json& j, MannequinVariant& variant) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        for (int i = 0; i < 4; ++i)
            if (name == VARIANT_NAMES[i]) {
                variant = MannequinVariant(i);
                return;
            }
        a.Fail("expected a mannequin variant (Human, Alien, Skeleton or King), not '" + name + "'");
    }
    a.Expect(j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= 3, "a mannequin variant (0 to 3)");
    variant = MannequinVariant(j.get<int>());
}

void engine::Serializer<MannequinVariant>::Write(Archive&, Json& j, MannequinVariant variant) {
    j = VARIANT_NAMES[std::clamp(int(variant), 0, 3)];
}

Mannequin::Face Mannequin::DefaultFace(MannequinVariant variant) {
    switch (variant) {
        case MannequinVariant::Alien: return {"EyeAlien", "NoseStandard", "MouthGrin"};
        case MannequinVariant::Skeleton: return {"EyeSockets", "NoseSkull", "MouthTeeth"};
        case MannequinVariant::King: return {"EyeSmugCat", "NoseStandard", "MouthSmugCat"};
        case MannequinVariant::Human: break;
    }
    return {"EyeOpen", "NoseStandard", "MouthSmile"};
}

engine::Mesh* Mannequin::MeshFor(const MannequinLook& look) {
    MannequinShape shape = MannequinShape::Resolve(look);
    return MeshOf(shape, shape.variant);
}

engine::Mesh* Mannequin::InsideMeshFor(const MannequinLook& look) {
    return MeshOf(MannequinShape::Resolve(look), MannequinVariant::Skeleton);
}

MannequinParts Mannequin::Build(const MannequinLook& look, engine::GameObject& owner, int insideLayer) {
    MannequinShape shape = MannequinShape::Resolve(look);
    std::array<engine::Vector3, BONE_COUNT> positions = shape.BonePositions();
    MannequinParts parts;
    for (int b = 0; b < BONE_COUNT; ++b) {
        int parent = BONE_PARENTS[size_t(b)];
        engine::Transform* under = parent < 0 ? owner.transform() : parts.bones[size_t(parent)];
        engine::GameObject* bone = engine::GameObject::Create(std::string(BONE_NAMES[size_t(b)]), under);
        bone->SetLayer(owner.layer());
        engine::Vector3 origin = parent < 0 ? engine::Vector3(0.0f) : positions[size_t(parent)];
        bone->transform()->SetLocalPosition(positions[size_t(b)] - origin);
        parts.bones[size_t(b)] = bone->transform();
    }
    parts.root = parts.bones[ROOT];

    Face face = DefaultFace(shape.variant);
    parts.body = AddRenderer(owner, "Body", MeshOf(shape, shape.variant), parts, owner.layer(), face);
    if (insideLayer >= 32) {
        engine::Log::Warning("Mannequin on '{}': inside layer {} does not exist; no skeleton inside", owner.name,
                             insideLayer);
    } else if (insideLayer >= 0) {
        parts.inside = AddRenderer(owner, "Inside", MeshOf(shape, MannequinVariant::Skeleton), parts, insideLayer,
                                   DefaultFace(MannequinVariant::Skeleton));
    }

    engine::Animator* animator = owner.GetComponent<engine::Animator>();
    if (!animator) animator = owner.AddComponent<engine::Animator>();
    if (animator->states.empty()) {
        for (std::string_view state : STATES) animator->states.push_back({std::string(state), ClipPath(state)});
        animator->defaultState = std::string(STATES[0]);
    }
    // Binds now, while every bone is still at its bind pose.
    animator->Rebind();
    parts.animator = animator;

    // A face placed with the object (a scene file's) keeps its own parts and shows them once it runs.
    MannequinFace* faceComponent = owner.GetComponent<MannequinFace>();
    if (!faceComponent) {
        faceComponent = owner.AddComponent<MannequinFace>();
        faceComponent->eyes = std::string(face.eyes);
        faceComponent->nose = std::string(face.nose);
        faceComponent->mouth = std::string(face.mouth);
        // A skull neither blinks nor pulls faces.
        bool living = shape.variant != MannequinVariant::Skeleton;
        faceComponent->blink = living;
        faceComponent->reactToStates = living;
    }
    faceComponent->body = parts.body;
    return parts;
}
