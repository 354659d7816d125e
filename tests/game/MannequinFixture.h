#pragma once
// Shared setup of the mannequin tests: a fresh engine with the game's resources, a mannequin
// built on demand, and its vertices as the skinning places them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Resources.h"
#include "game/characters/Mannequin.h"

namespace mannequintest {

class MannequinTest : public ::testing::Test {
protected:
    MannequinTest() { engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources"); }
    ~MannequinTest() override { engine::Resources::UnloadAll(); }

    MannequinParts Make(MannequinLook look = {}, int insideLayer = -1, std::string name = "Person") {
        engine::GameObject* owner = engine::GameObject::Create(std::move(name));
        return Mannequin::Build(look, *owner, insideLayer);
    }

    static MannequinLook Look(MannequinVariant variant, uint32_t seed = 0) {
        MannequinLook look;
        look.variant = variant;
        look.seed = seed;
        return look;
    }

    // Every vertex in world space, moved by its bone as the renderer draws it.
    static std::vector<engine::Vector3> Skinned(engine::SkinnedMeshRenderer& renderer) {
        const std::vector<engine::Matrix4x4>& skin = renderer.BoneMatrices();
        const engine::Mesh& mesh = *renderer.sharedMesh();
        std::vector<engine::Vector3> out;
        for (size_t v = 0; v < mesh.vertices.size(); ++v)
            out.push_back(engine::Vector3(skin[mesh.boneIndices[v]] * engine::Vector4(mesh.vertices[v], 1.0f)));
        return out;
    }

    engine::Engine engine;
};

}  // namespace mannequintest
