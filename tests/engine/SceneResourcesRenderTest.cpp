// The renderer's GL objects: made while drawing, freed with their owners, released on request,
// and never used or deleted in a context other than their own.
#include "SceneRenderTest.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

using namespace engine;
using namespace scenetest;

namespace {
// Renders scenes and compares live object counts around each step. The counts are process-wide
// figures from GpuContext, so the tests compare them with a baseline or read them right after a
// release.
class SceneRenderResources : public SceneRenderTest {
protected:
    static std::unique_ptr<Mesh> SkinMesh() {
        auto mesh = Mesh::FromGlMesh(gl::CreateCube());
        // One zero per vertex, sized from the cube's own vertices, ties the whole mesh to bone 0.
        mesh->boneIndices.assign(mesh->vertices.size(), 0);
        return mesh;
    }
    static int64_t Live(GpuKind kind) { return GpuContext::counts().Live(kind); }
    static int64_t Live() { return GpuContext::counts().LiveTotal(); }
};
}  // namespace

// Runs the same load, draw and unload round twice; whatever the second round adds to the count
// left by the first was not given back.
TEST_F(SceneRenderResources, SceneLoadsLeaveNoGlObjectsBehind) {
    auto loadAndDraw = [&] {
        // Registered anew in each round and before the scene loads, because unload() ends with
        // Resources::UnloadAll.
        Resources::Add("Meshes/RenderTestSkin", SkinMesh());
        // A failing ASSERT inside a lambda leaves only the lambda; the test body goes on with its
        // next call.
        ASSERT_NE(SceneManager::LoadScene("RenderTestScene"), nullptr);
        Frames(10);
        gl::Image image = Render();
        EXPECT_TRUE(PixelIs(image, 1, 1, BLUE));
    };
    auto unload = [&] {
        ASSERT_NE(SceneManager::LoadScene("RenderTestEmpty"), nullptr);
        Resources::UnloadAll();
        Render();
    };
    // The first round makes what stays for good: shader programs, built-in meshes and textures.
    loadAndDraw();
    unload();
    int64_t shared = Live();
    int64_t sharedTextures = Live(GpuKind::Texture);
    int64_t sharedMeshes = Live(GpuKind::Mesh);

    loadAndDraw();
    EXPECT_EQ(Live(GpuKind::RenderTarget), 1) << "the x-ray camera's texture";
    EXPECT_EQ(Live(GpuKind::Mesh) - sharedMeshes, 4) << "particles, line, text and the registered skin mesh";
    unload();
    EXPECT_EQ(Live(), shared);
    EXPECT_EQ(Live(GpuKind::Texture), sharedTextures);
    EXPECT_EQ(Live(GpuKind::RenderTarget), 0);
}

TEST_F(SceneRenderResources, ReleasedObjectsAreMadeAgainOnTheNextFrame) {
    MakeCamera();
    MakeShape("Cube", {0, 0, 0}, MakeMaterial("Unlit", {1, 0, 0, 1}));
    EXPECT_TRUE(PixelIs(Render(), MID, MID, RED));
    ASSERT_GT(Live(), 0);
    // Releases while the cube, its material and the camera still exist, so the next Render has to
    // rebuild from the engine-side data.
    GpuContext::ReleaseAll();
    EXPECT_EQ(Live(), 0);
    EXPECT_TRUE(PixelIs(Render(), MID, MID, RED));
    EXPECT_GT(Live(), 0);
}

// Two contexts in turn, as when the app reopens its window: the first one's objects are left
// to it, the second one gets its own.
TEST(SceneRenderContexts, ANewContextGetsObjectsOfItsOwn) {
    // This is a plain TEST without the fixture, so it does the fixture's setup by hand and undoes
    // it in its last lines.
    Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/tests/engine/fixtures/Resources");
    RenderSettings::SetAmbientLight({1, 1, 1, 1});
    WindowConfig config;
    config.width = config.height = SIZE;
    config.headless = true;
    // The pixels are read before the locals go out of scope, and red goes before engine. What
    // stays live afterwards is not owned by this scene.
    auto draw = [] {
        Engine engine;
        Renderer::SetScreenSize({SIZE, SIZE});
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform()->SetPosition({0, 0, -5});
        auto* camera = eye->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        Material red("Unlit");
        red.SetColor({1, 0, 0, 1});
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<MeshFilter>()->SetSharedMesh(std::string("Cube"));
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(&red);
        Renderer::RenderFrame({SIZE, SIZE});
        return gl::ReadPixels(SIZE, SIZE);
    };

    SdlPlatform first;
    ASSERT_TRUE(first.Open(config));
    EXPECT_TRUE(PixelIs(draw(), MID, MID, RED));
    int64_t leftBehind = GpuContext::counts().LiveTotal();
    ASSERT_GT(leftBehind, 0) << "the shared programs and meshes";
    int64_t abandoned = 0;
    // Takes away the earlier totals here and adds the later ones below, which leaves just the
    // increase: 3 before and 10 after give -3 + 10 = 7.
    for (int64_t n : GpuContext::counts().abandoned) abandoned -= n;

    {
        // Opened while first is still in scope, so objects of two windows are in play.
        SdlPlatform second;
        ASSERT_TRUE(second.Open(config));
        EXPECT_TRUE(PixelIs(draw(), MID, MID, RED));
        EXPECT_TRUE(gl::CheckGlError("second context"));
        for (int64_t n : GpuContext::counts().abandoned) abandoned += n;
        EXPECT_EQ(abandoned, leftBehind) << "the first context's objects, neither used nor deleted";
        // Has to run inside the block, while the second context is still current.
        GpuContext::ReleaseAll();
        EXPECT_EQ(GpuContext::counts().LiveTotal(), 0);
    }
    EXPECT_FALSE(GpuContext::Check()) << "closing the current context leaves none current";
    Resources::UnloadAll();
    RenderSettings::Reset();
}
