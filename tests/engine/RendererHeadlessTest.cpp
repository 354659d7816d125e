// The scene renderer's components and assets without any GL context: what game logic tests
// and headless runs rely on. Nothing here may reach GL.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/ObjectIO.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Fixture for the tests below. They share the world, the resource registry and the screen size
// held by static calls, so each test builds its own objects and the numbers it expects follow from
// the size set in the constructor.
class SceneRenderHeadless : public EngineTest {
protected:
    // A new fixture is constructed for each test, so the size returns to 540 by 960 even after a
    // test has called RenderFrame with another. The camera tests depend on it: the screen centre
    // is (270, 480) and the aspect is 540 / 960 = 0.5625.
    SceneRenderHeadless() { Renderer::SetScreenSize({540, 960}); }

    // A cube whose vertices all follow bone 0, which is why the mesh test finds exactly one entry
    // in its boneBounds.
    static std::unique_ptr<Mesh> BoneMesh() {
        auto mesh = Mesh::FromGlMesh(gl::CreateCube());
        mesh->boneIndices.assign(mesh->vertices.size(), 0);
        return mesh;
    }

    // The default position puts the world origin 10 units straight ahead, since an unrotated
    // camera looks along +z. The depths of 10 expected below come from this.
    Camera* MakeCamera(std::string name, Vector3 position = {0, 0, -10}) {
        GameObject* go = GameObject::Create(std::move(name));
        go->transform()->SetPosition(position);
        return go->AddComponent<Camera>();
    }
};

// Adds the kinds together so that a single comparison before and after a test covers them all.
int64_t Created(const GpuCounts& counts) {
    int64_t total = 0;
    for (int64_t n : counts.created) total += n;
    return total;
}
}  // namespace

TEST_F(SceneRenderHeadless, ComponentsAndAssetsLiveAndDieWithoutTouchingGl) {
    // An assertion rather than an expectation: with a current context the null GPU handles checked
    // below would prove nothing, so the test must stop here.
    ASSERT_FALSE(GpuContext::Check()) << "this test needs a thread without a current GL context";
    // Taken as a baseline because the counters may already hold objects made earlier in the same
    // process.
    int64_t before = Created(GpuContext::counts());
    LogCapture log;
    // Registered ahead of the load, so that anything in the scene naming this path can find it.
    Resources::Add("Meshes/RenderTestSkin", BoneMesh());
    ASSERT_NE(SceneManager::LoadScene("RenderTestScene"), nullptr);
    // Gives the particle system time to emit; the check for more than 10 particles needs these
    // frames.
    Frames(30);
    Renderer::RenderFrame({300, 600});
    EXPECT_EQ(Renderer::screenSize(), glm::ivec2(300, 600)) << "the size is kept for the cameras";
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    EXPECT_EQ(Camera::main()->gameObject()->name, "Main Camera");

    // Everything a game script may do with them.
    auto* coins = FindObjectOfType<ParticleSystem>();
    EXPECT_GT(coins->particleCount(), 10);
    // A box of zero width passes, but an inverted one or a NaN fails the comparison.
    for (Renderer* r : Renderer::allRenderers()) EXPECT_GE(r->bounds().Size().x, 0.0f) << r->name();
    GameObject* filler = World::Current().Find("Filler");
    // Asking for material() gives the renderer a material of its own, so the clone made next has
    // to carry over 0.9 from that copy and not the value in the shared asset.
    filler->GetComponent<MeshRenderer>()->material()->SetFloat("_FillRate", 0.9f);
    GameObject* clone = Instantiate(filler);
    EXPECT_FLOAT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial()->GetFloat("_FillRate"), 0.9f);
    EXPECT_TRUE(ObjectIO::WriteObject(*World::Current().Find("Coins")).contains("components"));
    Texture2D texture(4, 4);
    texture.SetPixel(1, 1, {1, 0, 0, 1});
    texture.Apply();
    // Apply must be harmless without a context: the pixels stay on the CPU side and no texture is
    // made. The handles asked for below must be null in the same way.
    EXPECT_EQ(texture.GpuTexture(), nullptr);
    RenderTexture target(8, 8);
    EXPECT_EQ(target.GpuTarget(), nullptr);
    EXPECT_EQ(Mesh::FindByPath("Cube")->GpuMesh(), nullptr);
    EXPECT_EQ(ShaderLibrary::Program(ShaderLibrary::Lit()), nullptr);
    Frames(2);

    // The scene goes before the assets, so that its components are gone when the meshes and
    // materials they use are unloaded.
    ASSERT_NE(SceneManager::LoadScene("RenderTestEmpty"), nullptr);
    Resources::UnloadAll();
    EXPECT_EQ(Renderer::allRenderers().size(), 0u);
    // Compared last, so it covers loading, frames, cloning and teardown alike.
    EXPECT_EQ(Created(GpuContext::counts()), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SceneRenderHeadless, CameraPointsAreMeasuredOnTheScreenOrOnTheTargetTexture) {
    Camera* camera = MakeCamera("Main Camera");
    Vector3 ahead{0, 0, 0};
    // x and y are pixels and z is the distance ahead of the camera: 0 - (-10) = 10.
    // ScreenToWorldPoint below takes the same z to find its way back.
    EXPECT_TRUE(ApproxEqual(camera->WorldToScreenPoint(ahead), {270, 480, 10}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 10}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(camera->ScreenToWorldPoint({270, 480, 10}), ahead, 1e-4f));
    Ray ray = camera->ScreenPointToRay(Vector2(270, 480));
    EXPECT_TRUE(ApproxEqual(ray.direction, {0, 0, 1}, 1e-5f));
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 1e-5f);
    EXPECT_TRUE(ApproxEqual(camera->ViewportPointToRay(Vector2(0.5f, 0.5f)).direction, {0, 0, 1}, 1e-5f));
    EXPECT_NEAR(camera->aspect(), 540.0f / 960.0f, 1e-6f);
    EXPECT_EQ(camera->pixelWidth(), 540);

    // The rect is x, y, width and height as fractions of the screen. Here it spans pixels 270 to
    // 540 across and 0 to 480 up, so its centre is (405, 240).
    camera->rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_TRUE(ApproxEqual(camera->WorldToScreenPoint(ahead), {405, 240, 10}, 1e-3f)) << "centre of its viewport";

    RenderTexture target(100, 50);
    camera->targetTexture = &target;
    // The full rect is restored so that only the target's size matters: half of 100 by 50 is (50,
    // 25). With the previous rect the centre would be (75, 12.5).
    camera->rect = {0, 0, 1, 1};
    EXPECT_TRUE(ApproxEqual(camera->WorldToScreenPoint(ahead), {50, 25, 10}, 1e-3f));
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // A set aspect wins over the one derived from the target until ResetAspect, which brings back
    // 100 / 50 = 2.
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

TEST_F(SceneRenderHeadless, MainCameraIsTheFirstEnabledOneNamedOrFlaggedMain) {
    Camera* other = MakeCamera("Other");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* named = MakeCamera("Main Camera");
    Camera* flagged = MakeCamera("Scanner");
    flagged->isMain = true;
    // Both cameras qualify here, and the one created first is chosen.
    EXPECT_EQ(Camera::main(), named);
    named->SetEnabled(false);
    EXPECT_EQ(Camera::main(), flagged);
    // The disabled camera has left the list, and the rest keep the order they were created in.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, flagged}));
    flagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Destroy takes effect at the end of the frame, so the count is only checked after one has
    // run.
    Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(SceneRenderHeadless, CameraFieldsReadFromSceneFilesWithUnityNames) {
    Json node = Json::parse(R"({"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 40,
        "nearClipPlane": 0.1, "farClipPlane": 50, "cullingMask": 4294967040, "depth": 2, "clearFlags": "Depth",
        "backgroundColor": "#102030", "rect": [0, 0.5, 1, 0.5], "targetTexture": "RenderTextures/RenderTestXray",
        "orthographic": true, "orthographicSize": 3, "aspect": 1.5, "isMain": true, "enabled": false}]})");
    GameObject* go = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(go, nullptr);
    Camera* camera = go->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    // 4294967040 does not fit a signed 32-bit integer, so the mask has to be read as unsigned. Its
    // low eight bits are clear, which leaves out layers 0 to 7.
    EXPECT_EQ(camera->cullingMask, 0xFFFFFF00u);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(camera->backgroundColor, Color::FromHex("#102030"));
    EXPECT_EQ(camera->rect, Vector4(0, 0.5f, 1, 0.5f));
    ASSERT_NE(camera->targetTexture.Get(), nullptr);
    EXPECT_EQ(camera->targetTexture->width(), 32);
    EXPECT_TRUE(camera->orthographic);
    // The aspect from the file takes precedence over one derived from the target texture and rect.
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    EXPECT_FALSE(camera->enabled());
    // The component exists, but a disabled camera is not counted.
    EXPECT_EQ(Camera::allCamerasCount(), 0);

    // Written back as it was read.
    Json written = ObjectIO::WriteObject(*go)["components"][0];
    // The enum goes out by name and the texture by its path, the same forms the reader accepts.
    EXPECT_EQ(written["clearFlags"], "Depth");
    EXPECT_EQ(written["targetTexture"], "RenderTextures/RenderTestXray");

    // Each case pairs the faulty fields with a fragment of the message they must cause.
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("clearFlags": "Sky")", "expected a clear flag"},
        {R"("clearFlags": 7)", "a clear flag (1 to 4)"},
        {R"("fieldOfView": 190)", "fieldOfView 190 is outside (0, 180)"},
        {R"("nearClipPlane": 5, "farClipPlane": 1)", "clip planes 5..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // check.
        LogCapture log;
        Json bad = Json::parse(std::string(R"({"name": "Bad", "components": [{"type": "Camera", )") + c.fields + "}]}");
        ObjectIO::ReadObject(bad, "bad.json", {});
        // On failure this prints the first captured line, or nothing if the log stayed empty,
        // since indexing an empty list would be invalid.
        EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains("bad.json"));
    }
}

TEST_F(SceneRenderHeadless, MaterialsStartWithTheirShadersDefaultsAndCopyByValue) {
    Material* fill = Resources::Load<Material>("Materials/RenderTestFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->shaderName(), "Fill");
    EXPECT_EQ(fill->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(fill->GetColor("_EmptyColor"), (Color{0, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(fill->GetFloat("_FillRate"), 0.25f);
    EXPECT_FLOAT_EQ(fill->GetFloat("_Max"), 2);
    EXPECT_FLOAT_EQ(fill->GetFloat("_Min"), 0) << "the shader's default";
    EXPECT_EQ(fill->GetTextureScale("_MainTex"), Vector2(2, 1));
    EXPECT_EQ(fill->GetTextureOffset("_MainTex"), Vector2(0, 0.5f));
    EXPECT_EQ(fill->mainTexture(), nullptr);
    // Which properties exist depends on the shader: _WorldSpace belongs to Fill, while _Speed only
    // arrives when the copy below switches to Beam.
    EXPECT_TRUE(fill->HasProperty("_WorldSpace"));
    EXPECT_FALSE(fill->HasProperty("_Speed"));
    EXPECT_EQ(fill->renderQueue(), 2000);
    EXPECT_FALSE(fill->isTransparent());

    Material copy(*fill);
    copy.SetFloat("_FillRate", 1);
    copy.SetShader("Beam");
    EXPECT_FLOAT_EQ(fill->GetFloat("_FillRate"), 0.25f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_FillRate"), 1) << "a new shader keeps the values set";
    EXPECT_FLOAT_EQ(copy.GetFloat("_Speed"), 1) << "and adds its own defaults";
    EXPECT_TRUE(copy.isTransparent());
    // Transparency follows the render queue, not the shader alone: Beam counts as transparent
    // until its queue is overridden with 2400.
    copy.SetRenderQueue(2400);
    EXPECT_FALSE(copy.isTransparent());
    // An unknown property reads as zero, or as a fully transparent black, instead of failing.
    EXPECT_FLOAT_EQ(copy.GetFloat("_Nothing"), 0);
    EXPECT_EQ(copy.GetColor("_Nothing"), (Color{0, 0, 0, 0}));

    // A material written and read back is the same material.
    Json written;
    Archive writer = Archive::Writer(written);
    // The same Serialize call writes or reads depending on the archive it is given.
    copy.Serialize(writer);
    Material read;
    Archive reader = Archive::Reader(written, "written");
    read.Serialize(reader);
    // Called by hand because this material does not come through Resources::Load. The unknown
    // shader below is likewise checked only after this step.
    read.OnLoaded();
    EXPECT_EQ(read.shaderName(), "Beam");
    EXPECT_EQ(read.renderQueue(), 2400);
    EXPECT_FLOAT_EQ(read.GetFloat("_FillRate"), 1);
    EXPECT_EQ(read.GetTextureScale("_MainTex"), Vector2(2, 1));

    LogCapture log;
    EXPECT_EQ(Resources::Load<Material>("Materials/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Materials/Missing"));
    Json unknown = Json::parse(R"({"shader": "Glow"})");
    Material odd;
    Archive oddReader = Archive::Reader(unknown, "odd");
    odd.Serialize(oddReader);
    odd.OnLoaded();
    EXPECT_EQ(odd.shaderName(), "Lit");
    EXPECT_TRUE(log.Contains("unknown shader 'Glow'"));
}

TEST_F(SceneRenderHeadless, RenderersShareMaterialsUntilAskedForTheirOwnAndClonesKeepThat) {
    Material shared("Unlit");
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::string("Sphere"));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({&shared, &shared});
    EXPECT_EQ(renderer->materialCount(), 2);

    // Cloned before materials() is called, while the renderer still points at the shared material.
    // After that call a clone gets copies instead, as checked further down.
    GameObject* sharing = Instantiate(go);
    EXPECT_EQ(sharing->GetComponent<MeshRenderer>()->sharedMaterial(), &shared) << "a code-made material is shared";

    // Every slot gets its own copy, even though both slots held the same shared material. Turning
    // the first one green therefore leaves the shared one white.
    std::vector<Material*> own = renderer->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], &shared);
    EXPECT_NE(own[0], own[1]);
    own[0]->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared.color(), (Color{1, 1, 1, 1}));

    GameObject* clone = Instantiate(go);
    Material* cloneMaterial = clone->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_NE(cloneMaterial, own[0]) << "the clone has copies of its own";
    EXPECT_EQ(cloneMaterial->color(), (Color{0, 1, 0, 1}));
    // The clone must not depend on the source object: its material stays in place once the
    // original is gone.
    DestroyImmediate(go);
    EXPECT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial(), cloneMaterial);

    Json emptySlot = Json::parse(R"({"name": "E", "components": [{"type": "MeshRenderer", "materials": [null]}]})");
    GameObject* e = ObjectIO::ReadObject(emptySlot, "inline", {});
    EXPECT_EQ(e->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    // sharedMaterial() reports the empty slot as null, while material() fills it.
    EXPECT_EQ(e->GetComponent<MeshRenderer>()->material()->shaderName(), "Lit") << "a new material for it";
}

TEST_F(SceneRenderHeadless, MeshesByPrimitiveNameOrRegisteredPath) {
    Mesh* cube = Mesh::FindByPath("Cube");
    ASSERT_NE(cube, nullptr);
    // Looking up by name and by primitive type gives the same mesh object, not two equal ones.
    EXPECT_EQ(cube, Mesh::Builtin(gl::PrimitiveType::Cube));
    EXPECT_EQ(cube->bounds().Size(), Vector3(1, 1, 1));
    EXPECT_EQ(Mesh::FindByPath("Capsule")->bounds().Size().y, 2.0f);
    Mesh* body = static_cast<Mesh*>(Resources::Add("Meshes/Body", BoneMesh()));
    EXPECT_EQ(Mesh::FindByPath("Meshes/Body"), body);

    EXPECT_EQ(body->bounds().max.x, 0.5f);
    // Bounds are cached. The cube reaches 0.5 on x, and moving a vertex to 5 shows only once
    // MarkModified has dropped the cached box.
    body->vertices[0] = {5, 0, 0};
    EXPECT_EQ(body->bounds().max.x, 0.5f) << "until MarkModified";
    body->MarkModified();
    EXPECT_EQ(body->bounds().max.x, 5.0f);
    EXPECT_EQ(body->boneBounds().bounds.size(), 1u);

    LogCapture log;
    auto* filter = GameObject::Create("F")->AddComponent<MeshFilter>();
    filter->SetSharedMesh(std::string("Meshes/Nowhere"));
    // Read twice on purpose: the failed lookup must not log again on the second call.
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once";
}

TEST_F(SceneRenderHeadless, TexturePixelsCountFromTheBottomLeft) {
    Texture2D texture(3, 2);
    texture.SetPixel(0, 0, {1, 0, 0, 1});
    texture.SetPixel(2, 1, {0, 0, 1, 1});
    texture.SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
    EXPECT_EQ(texture.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    // Rows are flipped between the two: image row = height - 1 - y, so y = 0 lands in row 2 - 1 -
    // 0 = 1, and y = 1 in row 0.
    EXPECT_EQ(texture.image().Pixel(0, 1), glm::u8vec4(255, 0, 0, 255)) << "the image's last row is the bottom";
    EXPECT_EQ(texture.image().Pixel(2, 0), glm::u8vec4(0, 0, 255, 255));
    // The list runs row by row from the bottom, so pixel (2, 1) is at 1 * 3 + 2 = 5.
    EXPECT_EQ(texture.GetPixels()[5], (Color{0, 0, 1, 1}));

    LogCapture log;
    // The list must hold exactly 3 * 2 = 6 colours; five are reported in the log.
    texture.SetPixels(std::vector<Color>(5));
    EXPECT_TRUE(log.Contains("5 colours for 3x2 pixels"));
    std::vector<Color> all(6, Color{0, 1, 0, 1});
    texture.SetPixels(all);
    EXPECT_EQ(texture.GetPixel(2, 1), (Color{0, 1, 0, 1}));
}
