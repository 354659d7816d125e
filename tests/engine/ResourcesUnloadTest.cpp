/*
 * Checks which loaded assets Resources::UnloadUnusedAssets drops and which it keeps. A material
 * stays while a live renderer or an AssetRef field holds it, and a texture stays while a kept
 * material holds it. The Ref handles only observe: they turn false once a material or texture is
 * unloaded. Objects must really be gone before a sweep, so Destroy needs a frame first, while
 * DestroyImmediate does not.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/serial/ObjectIO.h"

using namespace engine;
using namespace enginetest;

namespace {
constexpr const char* FILL = "Materials/RenderTestFill";
constexpr const char* LENS = "Materials/RenderTestLens";  // holds RenderTextures/RenderTestXray

MeshRenderer* Showing(const char* name, const char* material) {
    auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Resources::Load<Material>(material));
    return renderer;
}
}  // namespace

class ResourcesUnload : public EngineTest {};

TEST_F(ResourcesUnload, WhatNoFieldHoldsGoesAndIsReadAgainOnItsNextUse) {
    MeshRenderer* fill = Showing("Fill", FILL);
    MeshRenderer* lens = Showing("Lens", LENS);
    Ref<Material> firstFill = fill->sharedMaterial();
    Ref<RenderTexture> xray = static_cast<RenderTexture*>(lens->sharedMaterial()->GetTexture("_MainTex"));
    ASSERT_TRUE(xray);
    Ref<AnimationClip> clip = Resources::Load<AnimationClip>("Anim/Idle");  // held by code alone
    GameObject* copy = Instantiate(lens->gameObject());
    // Cloning shares the material instead of copying it, which is what keeps the lens alive after
    // its first renderer goes.
    ASSERT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), lens->sharedMaterial());  // in use by the clone
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "everything is in use";

    Destroy(fill->gameObject());
    Destroy(lens->gameObject());
    Frames(1);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(firstFill) << "the material only the destroyed renderer used";
    EXPECT_TRUE(xray) << "the clone still shows the lens, and the lens holds its texture";
    EXPECT_TRUE(clip) << "code holds clips and configuration directly: they stay";

    DestroyImmediate(copy);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u) << "the lens, then the texture it held";
    EXPECT_FALSE(xray);

    AssetRef<Material> byPath(FILL);
    Material* again = byPath.Get();
    ASSERT_NE(again, nullptr) << "a path field reads its asset again";
    // The emptied handle does not attach itself to the newly read material.
    EXPECT_FALSE(firstFill == again);
    EXPECT_EQ(again->GetFloat("_FillRate"), 0.25f);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u) << "held by the field";
    byPath = nullptr;
    // The raw pointer from Get() does not count as a use, so clearing the field is enough to let
    // the material go.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
}
