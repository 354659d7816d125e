// Drawing through the GL layer into render targets, asserted on the pixels read back.
#include "GlTestContext.h"

#include "engine/core/Log.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Primitives.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Texture.h"

using namespace engine;
using namespace engine::gl;
using namespace gltest;

namespace {
// Draws small scenes into a 32 by 32 render target and compares the pixels read back with exact
// colours. Before each test the fixture binds its target and clears it to blue, so blue in an
// image means that nothing was drawn there. Tests then set matrix and tint, often through
// DrawMesh, draw, and read the target. Frame counters and captured logs cover what pixels can't
// show, such as draws that must be skipped.
constexpr int SIZE = 32;
constexpr glm::vec4 CLEAR{0, 0, 1, 1};

class GlRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(color.IsValid());
        // Bind comes before Clear, which acts on whatever target is bound.
        ASSERT_TRUE(target.Bind());
        Clear(CLEAR);
    }

    // Draws `mesh` (uploaded here) in `tint` as seen from `eye`, model transform `model`.
    void DrawMesh(Mesh& mesh, glm::vec3 eye, glm::vec4 tint, glm::mat4 model = glm::mat4(1.0f)) {
        // Uploads on first use only, so a test can draw the same mesh repeatedly. A failure here
        // returns from this helper, not from the calling test.
        ASSERT_TRUE(mesh.IsUploaded() || mesh.Upload());
        color.Set("uMvp", CameraLookingAt(eye) * model);
        color.Set("uColor", tint);
        mesh.DrawAll(color);
    }

    // googletest builds the fixture anew for each test, after the suite's context has opened, so
    // these members can create GL objects in their constructors.
    Shader color{"color", COLOR_VERTEX, COLOR_FRAGMENT};
    RenderTarget target{SIZE, SIZE, "test target"};
};

// Scales first and translates second, so `position` stays in world units whatever the scale.
glm::mat4 At(glm::vec3 position, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}
}  // namespace

TEST_F(GlRender, CubeCoversTheCentreAndLeavesTheCornersClear) {
    Mesh cube = CreateCube();
    // Ends the running frame to zero the counters; the draw below is then the only one counted.
    FrameStats::EndFrame(0);
    DrawMesh(cube, {0, 0, -3}, {1, 0, 0, 1});
    EXPECT_EQ(FrameStats::Current().drawCalls, 1);
    EXPECT_EQ(FrameStats::Current().triangles, 12);
    Image image = ReadPixels(target);
    ASSERT_EQ(image.width, SIZE);
    // The front face is 2.5 from the eye, where a 60 degree view reaches 1.44 to each side. Half
    // the cube, 0.5, covers about 5.5 of the 16 pixels from centre to edge, well short of the
    // corners.
    EXPECT_TRUE(PixelIs(image, SIZE / 2, SIZE / 2, RED));
    for (auto [x, y] : {std::pair{0, 0}, {SIZE - 1, 0}, {0, SIZE - 1}, {SIZE - 1, SIZE - 1}})
        EXPECT_TRUE(PixelIs(image, x, y, BLUE));

    // Moves the running counts to Last together with the frame time, and starts Current again from
    // zero.
    FrameStats::EndFrame(0.016);
    EXPECT_EQ(FrameStats::Last().drawCalls, 1);
    EXPECT_DOUBLE_EQ(FrameStats::Last().frameTime, 0.016);
    EXPECT_EQ(FrameStats::Current().drawCalls, 0);
}

TEST_F(GlRender, WorldAxesAppearUnmirroredOnScreen) {
    // Left-handed, camera looking down +Z: +X is to the right, +Y is up.
    Mesh cube = CreateCube();
    DrawMesh(cube, {0, 0, -5}, {1, 0, 0, 1}, At({1.2f, 0, 0}, 0.5f));
    DrawMesh(cube, {0, 0, -5}, {0, 1, 0, 1}, At({0, 1.2f, 0}, 0.5f));
    Image image = ReadPixels(target);
    // Integer division makes SIZE / 5 equal 6, so `right` is 22 and `up` is 10. The red cube
    // covers roughly columns 21 to 24, and the mirrored column, 31 - 22 = 9, must stay blue.
    int right = SIZE / 2 + SIZE / 5, up = SIZE / 2 - SIZE / 5;  // image rows count from the top
    EXPECT_TRUE(PixelIs(image, right, SIZE / 2, RED));
    EXPECT_TRUE(PixelIs(image, SIZE - 1 - right, SIZE / 2, BLUE));
    EXPECT_TRUE(PixelIs(image, SIZE / 2, up, GREEN));
    EXPECT_TRUE(PixelIs(image, SIZE / 2, SIZE - 1 - up, BLUE));
}

TEST_F(GlRender, BackFacesAreCulled) {
    struct Case {
        const char* what;
        PrimitiveType shape;
        glm::vec3 eye;
        bool visible;
    };
    // The plane's eye is moved to z = -1 because a view straight along Y would be parallel to the
    // camera's up vector and leave the rotation undefined.
    const Case cases[] = {
        {"quad from the front", PrimitiveType::Quad, {0, 0, -2}, true},
        {"quad from behind", PrimitiveType::Quad, {0, 0, 2}, false},
        {"plane from above", PrimitiveType::Plane, {0, 3, -1}, true},
        {"plane from below", PrimitiveType::Plane, {0, -3, -1}, false},
        {"inside a sphere", PrimitiveType::Sphere, {0, 0, -0.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's red, which would otherwise make a culled shape look visible.
        Clear(CLEAR);
        Mesh mesh = CreatePrimitive(c.shape);
        DrawMesh(mesh, c.eye, {1, 0, 0, 1});
        EXPECT_TRUE(PixelIs(ReadPixels(target), SIZE / 2, SIZE / 2, c.visible ? RED : BLUE));
    }
}

TEST_F(GlRender, NearerSurfaceWinsWhateverTheDrawOrder) {
    Mesh quad = CreateQuad();
    for (bool nearFirst : {false, true}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        // Clears depth along with colour, so the second order isn't tested against depths left by
        // the first.
        Clear(CLEAR);
        for (int pass = 0; pass < 2; ++pass) {
            // With nearFirst the near quad is drawn in pass 0 and the far one in pass 1; without
            // it the passes swap.
            bool drawNear = (pass == 0) == nearFirst;
            // Red is 2 units from the eye and green 2.5, and both cover the centre. Only a depth
            // test keeps red in both orders.
            DrawMesh(quad, {0, 0, -2}, drawNear ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1),
                     At({0, 0, drawNear ? 0.0f : 0.5f}));
        }
        EXPECT_TRUE(PixelIs(ReadPixels(target), SIZE / 2, SIZE / 2, RED));
    }
}

TEST_F(GlRender, SubMeshDrawsOnlyItsRangeInVertexColours) {
    // Left square red, right square green, one sub-mesh each.
    Mesh mesh;
    mesh.name = "halves";
    mesh.positions = {{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0},
                      {0, -0.5f, 0},  {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}};
    mesh.colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1},
                   {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh.subMeshes = {{0, 6}, {6, 6}};
    ASSERT_TRUE(mesh.Upload());
    // Bounds span all vertices, not one sub-mesh: x from -1 to 1, y from -0.5 to 0.5, and no
    // depth.
    EXPECT_EQ(mesh.bounds().Size(), glm::vec3(2, 1, 0));
    color.Set("uMvp", CameraLookingAt({0, 0, -2}));
    color.Set("uColor", glm::vec4(1));
    mesh.Draw(color, 1);
    Image image = ReadPixels(target);
    // Column 8 lies in the left square, which belongs to sub-mesh 0 and isn't drawn, so the clear
    // colour remains. Column 24 lies in the right one.
    EXPECT_TRUE(PixelIs(image, SIZE / 4, SIZE / 2, BLUE));
    EXPECT_TRUE(PixelIs(image, SIZE * 3 / 4, SIZE / 2, GREEN));

    LogCapture log;
    // The counter already includes the valid draw above, so the check compares against this value
    // and not against zero.
    int drawsBefore = FrameStats::Current().drawCalls;
    mesh.Draw(color, 2);
    mesh.Draw(color, 2);
    EXPECT_EQ(FrameStats::Current().drawCalls, drawsBefore);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once, not every frame";
    EXPECT_TRUE(log.Contains("no sub-mesh 2"));
}

TEST_F(GlRender, TextureAppearsUprightOnAQuadFacingTheCamera) {
    // Image rows are top-down: the top-left texel must land at the top left of the screen.
    Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    Texture texture = Texture::FromImage(image, "quadrants");
    ASSERT_TRUE(texture.IsValid());
    // Nearest filtering keeps each texel one flat colour over its 16 by 16 pixel quarter, so the
    // samples can be compared exactly.
    texture.SetFilter(TextureFilter::Nearest);
    texture.Bind(0);
    Shader textured("textured", TEXTURE_VERTEX, TEXTURE_FRAGMENT);
    textured.Set("uTexture", 0);
    textured.Set("uSingleChannel", 0);
    textured.Set("uMvp", At({0, 0, 0.5f}, 2.0f));  // straight to clip space: the quad fills the target
    Mesh quad = CreateQuad();
    ASSERT_TRUE(quad.Upload());
    quad.DrawAll(textured);
    Image shown = ReadPixels(target);
    EXPECT_TRUE(PixelIs(shown, 4, 4, RED));
    EXPECT_TRUE(PixelIs(shown, SIZE - 4, 4, GREEN));
    EXPECT_TRUE(PixelIs(shown, 4, SIZE - 4, BLUE));
    EXPECT_TRUE(PixelIs(shown, SIZE - 4, SIZE - 4, WHITE));
}

TEST_F(GlRender, RenderTargetResizesAndRefusesBadSizes) {
    ASSERT_TRUE(target.Resize(16, 8));
    EXPECT_EQ(target.width(), 16);
    EXPECT_EQ(target.colorTexture().height(), 8);
    ASSERT_TRUE(target.Bind());
    Clear({0, 1, 0, 1});
    Image image = ReadPixels(target);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    // The last pixel of a 16 by 8 image shows that the clear reached the far corner of the new
    // size.
    EXPECT_TRUE(PixelIs(image, 15, 7, GREEN));

    LogCapture log;
    RenderTarget bad(0, 10, "empty");
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(bad.Bind());
    EXPECT_TRUE(log.Contains("render target 'empty'"));
    EXPECT_TRUE(ReadPixels(bad).IsEmpty());
    EXPECT_FALSE(target.Resize(-1, 4));
    // A refused resize leaves the target invalid; it doesn't fall back to its former 16 by 8.
    EXPECT_FALSE(target.IsValid());
}

TEST_F(GlRender, MovedObjectsKeepTheirGlResources) {
    Mesh cube = CreateCube();
    ASSERT_TRUE(cube.Upload());
    Mesh moved = std::move(cube);
    // The source must give up its GL objects, or both destructors would delete the same ones.
    EXPECT_FALSE(cube.IsUploaded());
    Shader shader = std::move(color);
    EXPECT_FALSE(color.IsValid());
    ASSERT_TRUE(shader.IsValid());
    shader.Set("uMvp", CameraLookingAt({0, 0, -3}));
    shader.Set("uColor", glm::vec4(1, 0, 0, 1));
    moved.DrawAll(shader);
    // TearDown checks for GL errors, so one raised by this draw would fail the test.
    cube.DrawAll(shader);  // moved-from: draws nothing, no GL error
    EXPECT_TRUE(PixelIs(ReadPixels(target), SIZE / 2, SIZE / 2, RED));
}
