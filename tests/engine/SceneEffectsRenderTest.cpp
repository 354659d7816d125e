// What moves or is built each frame: skinned meshes, particles, lines and 3D text.
#include "SceneRenderTest.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using namespace scenetest;

namespace {
// Holds only static helpers, so the tests share no state through this class.
class SceneRenderEffects : public SceneRenderTest {
protected:
    // Two unit squares facing the camera, left one on bone 0 (sub-mesh 0), right one on bone 1
    // (sub-mesh 1), authored where they stand at bind time.
    static std::unique_ptr<Mesh> TwoSquares() {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = "two squares";
        for (float x : {-1.0f, 1.0f})
            for (Vector2 corner : {Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(0.5f, 0.5f), Vector2(-0.5f, 0.5f)})
                mesh->vertices.push_back({x + corner.x, corner.y, 0});
        // One bone index per vertex. The loop above adds the square at x = -1 first, so vertices 0
        // to 3 follow bone 0 and 4 to 7 follow bone 1; this list has to change along with the
        // loop.
        mesh->boneIndices = {0, 0, 0, 0, 1, 1, 1, 1};
        mesh->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        // Each entry is a first index and a count. The first six indices draw the left square with
        // material 0, the next six the right square with material 1.
        mesh->subMeshes = {{0, 6}, {6, 6}};
        return mesh;
    }

    // How many pixels of the image have this colour.
    static int Count(const gl::Image& image, glm::u8vec4 color) {
        // Matches with PixelIs, so a pixel counts here exactly when it would pass in the tests.
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += PixelIs(image, x, y, color) ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(SceneRenderEffects, SkinnedPartsFollowTheirBonesThroughTheBindPoses) {
    Camera* camera = MakeCamera();
    GameObject* body = GameObject::Create("Body");
    GameObject* still = GameObject::Create("Still", body->transform());
    GameObject* arm = GameObject::Create("Arm", body->transform());
    arm->transform()->SetLocalPosition({1, 0, 0});
    auto mesh = TwoSquares();
    // The arm's bone stands at x = 1 at bind time: its bind pose takes that away again.
    mesh->bindposes = {Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(-1, 0, 0))};
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->SetSharedMesh(mesh.get());
    // The order is the contract: entry i pairs with bindposes[i] and with the value i in
    // boneIndices. For the arm, a vertex at x = 0.5 becomes -0.5 through the bind pose, then 0.5
    // again through the bone at x = 1, so the square is drawn where it was authored.
    skin->bones = {still->transform(), arm->transform()};
    skin->SetSharedMaterials({MakeMaterial("Unlit", {1, 0, 0, 1}), MakeMaterial("Unlit", {0, 1, 0, 1})});

    glm::ivec2 left = PixelOf(camera, {-1, 0, 0}), right = PixelOf(camera, {1, 0, 0}),
               raised = PixelOf(camera, {1, 1.5f, 0});
    gl::Image image = Render();
    EXPECT_TRUE(PixelIs(image, left.x, left.y, RED));
    EXPECT_TRUE(PixelIs(image, right.x, right.y, GREEN)) << "bind pose: the arm is where it was authored";
    EXPECT_TRUE(PixelIs(image, raised.x, raised.y, BLUE));

    // Only the arm moves. The top edge of its square goes from y = 0.5 to 2.0, which is the upper
    // bound expected below.
    arm->transform()->SetLocalPosition({1, 1.5f, 0});
    image = Render();
    EXPECT_TRUE(PixelIs(image, left.x, left.y, RED)) << "the other bone's part stays";
    EXPECT_TRUE(PixelIs(image, right.x, right.y, BLUE));
    EXPECT_TRUE(PixelIs(image, raised.x, raised.y, GREEN));
    gl::Bounds bounds = skin->bounds();
    EXPECT_NEAR(bounds.max.y, 2.0f, 1e-5f) << "bounds follow the bones";

    // Both bones are children of the body, so the arm ends at world y = 1.5 - 1.5 = 0 and its
    // square covers the first sample point again.
    body->transform()->SetPosition({0, -1.5f, 0});
    image = Render();
    EXPECT_TRUE(PixelIs(image, right.x, right.y, GREEN)) << "the whole body moved down with its bones";
}

TEST_F(SceneRenderEffects, ParticlesAppearAndDieWithTheirLifetime) {
    MakeCamera();
    GameObject* go = GameObject::Create("Zap");
    auto* zap = go->AddComponent<ParticleSystem>();
    zap->main.looping = false;
    zap->main.duration = 0.1f;
    zap->main.startLifetime = 0.5f;
    // With no speed here and a zero radius below, the particles stay together at the origin, which
    // is the centre pixel the test reads.
    zap->main.startSpeed = 0;
    zap->main.startSize = 1;
    zap->main.startColor = {1, 0, 0, 1};
    // Leaves the burst as the only source, so the count is exactly its 20 particles at time 0.
    zap->emission.rateOverTime = 0;
    zap->emission.bursts = {{0, 20}};
    zap->shape.shapeType = ParticleSystemShapeType::Sphere;
    zap->shape.radius = 0;
    EXPECT_TRUE(zap->isPlaying()) << "plays on awake";

    Frames(1);
    EXPECT_EQ(zap->particleCount(), 20);
    // Closes the statistics gathered so far, so that Current() covers just the render on the next
    // line.
    gl::FrameStats::EndFrame(0);
    EXPECT_TRUE(PixelIs(Render(), MID, MID, RED));
    EXPECT_EQ(gl::FrameStats::Current().drawCalls, 1) << "one batch for all particles";
    // Two triangles for each of the 20 particles.
    EXPECT_EQ(gl::FrameStats::Current().triangles, 40);

    // At 60 frames a second, 31 frames come to about 0.52 s, just past the 0.5 s lifetime. The 0.1
    // s duration is long over and the system does not loop, so it has stopped as well.
    Frames(30);
    EXPECT_EQ(zap->particleCount(), 0);
    EXPECT_FALSE(zap->isPlaying());
    gl::FrameStats::EndFrame(0);
    EXPECT_TRUE(PixelIs(Render(), MID, MID, BLUE));
    EXPECT_EQ(gl::FrameStats::Current().drawCalls, 0);
}

TEST_F(SceneRenderEffects, LineRibbonFacesTheCameraWithItsWidth) {
    struct Case {
        const char* what;
        Vector3 eye;
        Vector3 beside;  // a point half a unit off the line, across the view
    };
    // A ribbon that did not turn to the camera would look thinner or vanish from some of these
    // eyes. The eye above is kept slightly off the y axis, so its direction to the line is not
    // exactly vertical.
    const Case cases[] = {
        {"from the front", {0, 0, -5}, {0, 0.5f, 0}},
        {"from above", {0, 5, -0.01f}, {0, 0, 0.5f}},
        {"from the side, at a slant", {-3, 1, -4}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, gone at the end of the pass, so no line or camera of an
        // earlier case gets into the picture.
        Engine fresh;
        Camera* camera = MakeCamera(c.eye);
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->positions = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
        // A width of 0.4 reaches 0.2 to each side of the line, well short of the points half a
        // unit away that must stay blue.
        line->startWidth = line->endWidth = 0.4f;
        line->SetSharedMaterial(MakeMaterial("Unlit", {1, 0, 0, 1}));
        gl::Image image = Render();
        // x = 0.5 lies inside the second segment, away from the joint at the middle point.
        glm::ivec2 on = PixelOf(camera, {0.5f, 0, 0}), off = PixelOf(camera, c.beside);
        EXPECT_TRUE(PixelIs(image, on.x, on.y, RED));
        EXPECT_TRUE(PixelIs(image, off.x, off.y, BLUE));
    }
}

TEST_F(SceneRenderEffects, TextIsReadableFromTheFrontAndAnchoredOnItsTransform) {
    Camera* camera = MakeCamera({0, 0, -3});
    auto* text = GameObject::Create("Label")->AddComponent<TextMesh>();
    text->text = "L";
    text->characterSize = 1;
    text->fontSize = 10;
    text->anchor = TextAnchor::MiddleCenter;
    text->color = {1, 0, 0, 1};
    // The glyph is the L itself: no higher than the line's ascent, no lower than its baseline.
    gl::Bounds b = text->bounds();
    EXPECT_NEAR(b.Center().x, 0.0f, 0.05f);
    // Looser than in x: the box is that of the glyph, which need not sit in the exact middle of
    // its line.
    EXPECT_NEAR(b.Center().y, 0.0f, 0.15f);
    EXPECT_GT(b.Size().y, 0.6f) << "a line of size 10 is about characterSize tall";
    EXPECT_LT(b.Size().y, 1.0f);

    // The L's upright is on the left of its box, its foot along the bottom.
    gl::Image image = Render();
    // The samples are fractions of the measured box, so they do not depend on the font's exact
    // proportions. The low ones sit only 5% above the bottom edge, to land within the thickness of
    // the foot.
    glm::ivec2 lowLeft = PixelOf(camera, {b.min.x + 0.1f * b.Size().x, b.min.y + 0.05f * b.Size().y, 0});
    glm::ivec2 highLeft = PixelOf(camera, {b.min.x + 0.1f * b.Size().x, b.max.y - 0.1f * b.Size().y, 0});
    glm::ivec2 highRight = PixelOf(camera, {b.max.x - 0.1f * b.Size().x, b.max.y - 0.1f * b.Size().y, 0});
    glm::ivec2 lowRight = PixelOf(camera, {b.max.x - 0.1f * b.Size().x, b.min.y + 0.05f * b.Size().y, 0});
    // Asks for strong red rather than the exact colour, since a thin stroke may be partly blended
    // with the blue behind it.
    auto inked = [&](glm::ivec2 p) { return image.Pixel(p.x, p.y).x > 200; };
    EXPECT_TRUE(inked(highLeft));
    EXPECT_TRUE(inked(lowRight));
    EXPECT_TRUE(inked(lowLeft));
    // This corner tells an L from its mirror image, which would be inked here and empty at the
    // upper left.
    EXPECT_TRUE(PixelIs(image, highRight.x, highRight.y, BLUE));

    // The text now hangs below and to the right of the transform. The small gaps allowed leave
    // room for the space above the letter and at its left side.
    text->anchor = TextAnchor::UpperLeft;
    b = text->bounds();
    EXPECT_LE(b.max.y, 0.0f);
    EXPECT_GT(b.max.y, -0.35f);
    EXPECT_GE(b.min.x, 0.0f);
    EXPECT_LT(b.min.x, 0.15f);

    // The camera must also be turned round. Moved alone it would look away from the text, and the
    // count would be zero even if the glyphs were drawn from both sides.
    camera->transform()->SetPosition({0, 0, 3});
    camera->transform()->LookAt(Vector3(0.0f));
    EXPECT_EQ(Count(Render(), RED), 0) << "seen from behind, the glyphs are culled";
}
