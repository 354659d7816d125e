// Characters drawn together (CrowdBatch), asserted on the pixels: the merged draw shows what
// one draw per slot shows, and follows the scene the frame it changes.
#include "SceneRenderTest.h"

#include "engine/core/Log.h"
#include "engine/render/CrowdBatch.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace scenetest;

namespace {
// A character as the game builds one: a body box and a face quad in front of it (toward -z,
// where the cameras are), each a sub-mesh following one bone, the face drawn Transparent.
class SceneRenderCrowd : public SceneRenderTest {
protected:
    SceneRenderCrowd() {
        mesh.name = "character";
        const gl::Mesh cube = gl::CreatePrimitive(gl::PrimitiveType::Cube);
        for (const glm::vec3& p : cube.positions) mesh.vertices.push_back(p * Vector3(0.6f, 1.2f, 0.6f));
        mesh.triangles = cube.indices;
        uint32_t base = uint32_t(mesh.vertices.size());
        float z = -0.31f;
        mesh.vertices.insert(mesh.vertices.end(), {{-0.25f, 0.1f, z}, {0.25f, 0.1f, z}, {0.25f, 0.4f, z}, {-0.25f, 0.4f, z}});
        mesh.uv.assign(base, Vector2(0.0f));
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Counter-clockwise seen from -z.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.triangles.push_back(base + i);
        mesh.subMeshes = {{0, uint32_t(cube.indices.size())}, {uint32_t(cube.indices.size()), 6}};
        mesh.boneIndices.assign(mesh.vertices.size(), 0);
        mesh.MarkModified();
        for (Color c : {Color{1, 1, 0, 1}, Color{0, 1, 1, 1}}) {
            auto& face = faces.emplace_back(std::make_unique<Texture2D>(4, 2));
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) face->SetPixel(x, y, x == 0 || x == 3 ? Color{0, 0, 0, 0} : c);
            face->SetWrapMode(TextureWrapMode::Clamp);
            face->Apply();
            Material* material = MakeMaterial("Transparent", {1, 1, 1, 1});
            material->SetMainTexture(face.get());
            faceMaterials.push_back(material);
        }
    }
    ~SceneRenderCrowd() override { CrowdBatch::SetEnabled(true); }

    SkinnedMeshRenderer* MakeCharacter(Vector3 position, Color body, int layer = 0) {
        GameObject* root = GameObject::Create("Character");
        root->SetLayer(layer);
        root->transform()->SetPosition(position);
        GameObject* bone = GameObject::Create("Bone", root->transform());
        auto* renderer = root->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(&mesh);
        renderer->bones = {bone->transform()};
        renderer->SetSharedMaterials({MakeMaterial("Lit", body), faceMaterials[0]});
        return renderer;
    }

    // Screen pixel of the face's middle and of the body below it.
    glm::ivec2 Face(Camera* camera, Vector3 position) { return PixelOf(camera, position + Vector3(0, 0.25f, -0.31f)); }
    glm::ivec2 Body(Camera* camera, Vector3 position) { return PixelOf(camera, position + Vector3(0, -0.3f, -0.31f)); }

    Mesh mesh;
    std::vector<std::unique_ptr<Texture2D>> faces;
    std::vector<Material*> faceMaterials;
};

int PixelsDifferingBeyond(const gl::Image& a, const gl::Image& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            glm::ivec4 d = glm::abs(glm::ivec4(a.Pixel(x, y)) - glm::ivec4(b.Pixel(x, y)));
            differing += std::max({d.x, d.y, d.z, d.w}) > tolerance;
        }
    return differing;
}

}  // namespace

TEST_F(SceneRenderCrowd, TheCrowdProgramCompilesAsDesktopGlAndAsGles) {
    for (int variant = 0; variant < 4; ++variant)
    for (gl::ShaderDialect dialect : {gl::ShaderDialect::Desktop, gl::ShaderDialect::Gles}) {
        ShaderLibrary::Sources sources = ShaderLibrary::CrowdSources(variant & 1, variant & 2);
        LogCapture log;
        gl::Shader shader("Crowd", sources.vertex, sources.fragment, dialect);
        // An ES context refuses desktop GLSL: only the context's own dialect must work.
        if (dialect == gl::DefaultShaderDialect()) {
            EXPECT_TRUE(shader.IsValid());
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
    }
}

TEST_F(SceneRenderCrowd, MergedCrowdLooksAsDrawnOneSlotAtATimeInOneDraw) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0.5f, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({30, -40, 0});
    sun->AddComponent<Light>()->intensity = 0.7f;
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 0.5f, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        SkinnedMeshRenderer* c = MakeCharacter({-1.5f + float(i), 0, float(i % 2) * 0.5f}, colours[i]);
        // Posed: the bone turned and moved, as an animation leaves it.
        Transform* bone = c->bones[0].Get();
        bone->SetLocalPosition({0, 0.1f * float(i), 0});
        bone->SetLocalEulerAngles({10.0f * float(i), 20.0f * float(i), 0});
    }
    RenderTexture picture(SIZE / 2, SIZE / 2);

    // Alone, then after a camera that draws the same crowd into a texture, as the x-ray does.
    for (bool offscreenFirst : {false, true}) {
        SCOPED_TRACE(offscreenFirst ? "after an offscreen pass" : "one camera");
        if (offscreenFirst) {
            Camera* other = MakeCamera({2, 1, -4}, {0, 0, 0, 1}, "Offscreen");
            other->targetTexture = &picture;
        }
        int passes = offscreenFirst ? 2 : 1;
        gl::FrameStats::EndFrame(0);
        gl::Image merged = Render();
        EXPECT_EQ(gl::FrameStats::Current().drawCalls, 2 * passes)
            << "four characters of two slots: the bodies in one draw a pass, the faces in another";
        EXPECT_EQ(CrowdBatch::memberCount(), 4);
        gl::FrameStats::EndFrame(0);
        CrowdBatch::SetEnabled(false);
        gl::Image apart = Render();
        CrowdBatch::SetEnabled(true);
        EXPECT_EQ(gl::FrameStats::Current().drawCalls, 8 * passes);
        EXPECT_LE(MostDifferentChannel(merged, apart), 2);
        glm::ivec2 face = Face(camera, {-1.5f, 0, 0});
        EXPECT_TRUE(PixelIs(merged, face.x, face.y, Rgba(255, 255, 0))) << "the face part, unlit";
    }
}

// A pass sends only the triangles that can show: those facing it, inside its view. From
// every side, close enough that some of the crowd is out of view, and orthographic, the
// picture is the one every triangle gives.
TEST_F(SceneRenderCrowd, TrianglesThatCannotShowAreLeftOutWithoutChangingThePicture) {
    struct View {
        const char* name;
        Vector3 position;
        bool orthographic;
    };
    const View views[] = {{"front", {0, 0.5f, -5}, false}, {"above", {0.3f, 6, 0.2f}, false},
                          {"behind", {1, 1, 4}, false},    {"close, partly out of view", {-1.2f, 0.3f, -1.5f}, false},
                          {"orthographic", {-2, 3, -4}, true}};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({30, -40, 0});
    sun->AddComponent<Light>()->intensity = 0.7f;
    RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    for (int i = 0; i < 6; ++i) {
        SkinnedMeshRenderer* c = MakeCharacter({-1.5f + 0.6f * float(i), 0, float(i % 3) * 0.7f},
                                               {0.2f * float(i), 1 - 0.15f * float(i), 0.5f, 1});
        c->bones[0].Get()->SetLocalEulerAngles({15.0f * float(i), 35.0f * float(i), 5.0f * float(i)});
    }
    Camera* camera = MakeCamera();
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        camera->transform()->SetPosition(view.position);
        camera->transform()->LookAt(Vector3(0.0f));
        camera->orthographic = view.orthographic;
        camera->orthographicSize = 2;
        gl::FrameStats::EndFrame(0);
        gl::Image merged = Render();
        int64_t sent = gl::FrameStats::Current().triangles;
        gl::FrameStats::EndFrame(0);
        CrowdBatch::SetEnabled(false);
        gl::Image apart = Render();
        CrowdBatch::SetEnabled(true);
        int64_t all = gl::FrameStats::Current().triangles;
        // The merged draw lights each facet from its face normal; drawn apart, the normal comes
        // from screen derivatives, which waver on a sliver seen almost edge-on.
        EXPECT_LE(PixelsDifferingBeyond(merged, apart, 2), 3);
        EXPECT_LT(sent, all * 2 / 3) << "a box shows at most three of its six sides";
    }
}

TEST_F(SceneRenderCrowd, ChangesShowTheFrameTheyAreMade) {
    Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    const Vector3 places[] = {{-1.5f, 0, 0}, {0, 0, 0}, {1.5f, 0, 0}};
    SkinnedMeshRenderer* talker = MakeCharacter(places[0], {1, 0, 0, 1});
    SkinnedMeshRenderer* leaver = MakeCharacter(places[1], {0, 1, 0, 1});
    SkinnedMeshRenderer* hidden = MakeCharacter(places[2], {1, 1, 1, 1});
    Frames(1);
    Render();

    talker->SetSharedMaterial(1, faceMaterials[1]);  // another face part in the face slot
    Destroy(leaver->gameObject());
    hidden->gameObject()->SetActive(false);
    Frames(1);  // destruction happens at the end of the frame
    gl::Image image = Render();
    glm::ivec2 face = Face(camera, places[0]);
    EXPECT_TRUE(PixelIs(image, face.x, face.y, Rgba(0, 255, 255))) << "the new face";
    for (int i : {1, 2}) {
        glm::ivec2 body = Body(camera, places[i]);
        EXPECT_TRUE(PixelIs(image, body.x, body.y, BLUE)) << "character " << i << " is gone";
    }
    EXPECT_EQ(CrowdBatch::memberCount(), 1);

    // A slot the crowd program cannot draw takes its character out of the batch; it still shows.
    talker->SetSharedMaterial(0, MakeMaterial("Unlit", {0, 1, 0, 1}));
    image = Render();
    EXPECT_EQ(CrowdBatch::memberCount(), 0);
    glm::ivec2 body = Body(camera, places[0]);
    EXPECT_TRUE(PixelIs(image, body.x, body.y, GREEN));
}

TEST_F(SceneRenderCrowd, TheXrayCameraDrawsOnlyWhatItsLensShows) {
    constexpr int INSIDE = 8;
    RenderTexture picture(SIZE, SIZE);
    Camera* xray = MakeCamera({0, 0, -5}, {0, 0, 0, 1}, "Xray");
    xray->cullingMask = 1u << INSIDE;
    xray->targetTexture = &picture;
    Vector3 seen{-1.2f, 0, 0}, unseen{1.2f, 0, 0};
    MakeCharacter(seen, {1, 1, 1, 1}, INSIDE);
    MakeCharacter(unseen, {1, 0, 0, 1}, INSIDE);

    // The lens: a small quad over the left character only.
    Material* lens = MakeMaterial("ScreenMasked", {1, 1, 1, 1});
    lens->SetTexture("_MainTex", &picture);
    Camera* main = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    main->cullingMask = 1u << 0;
    MakeShape("Quad", seen + Vector3(0, 0, -1), lens, 0, 1.2f);

    gl::Image image = Render();
    glm::ivec2 inLens = Body(main, seen);
    EXPECT_TRUE(PixelIs(image, inLens.x, inLens.y, WHITE)) << "the inside shows through the lens";
    gl::Image texture = gl::ReadPixels(*picture.GpuTarget());
    glm::ivec2 outside = Body(xray, unseen);
    EXPECT_FALSE(PixelIs(texture, outside.x, outside.y, RED)) << "an inside outside the lens is not drawn";
}
