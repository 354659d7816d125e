// Cameras: culling masks, depth order and clear flags, viewports, render textures shown
// through a mask, renderer enable flags, culling and frame statistics.
#include "SceneRenderTest.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Primitives.h"

using namespace engine;
using namespace scenetest;

namespace {
class SceneRenderCameras : public SceneRenderTest {};
}  // namespace

TEST_F(SceneRenderCameras, DrawsOnlyEnabledRenderersOnActiveObjectsInTheCameraMask) {
    struct Case {
        const char* what;
        uint32_t mask;
        bool rendererEnabled;
        bool objectActive;
        bool visible;
    };
    const Case cases[] = {
        {"everything", 0xFFFFFFFFu, true, true, true},
        {"only layer 3", 1u << 3, true, true, true},
        {"layer 3 left out", ~(1u << 3), true, true, false},
        {"renderer disabled", 0xFFFFFFFFu, false, true, false},
        {"object inactive", 0xFFFFFFFFu, true, false, false},
    };
    Camera* camera = MakeCamera();
    MeshRenderer* cube = MakeShape("Cube", {0, 0, 0}, MakeMaterial("Unlit", {1, 0, 0, 1}), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->cullingMask = c.mask;
        cube->SetEnabled(c.rendererEnabled);
        cube->gameObject()->SetActive(c.objectActive);
        EXPECT_TRUE(PixelIs(Render(), MID, MID, c.visible ? RED : BLUE));
    }
}

TEST_F(SceneRenderCameras, LaterCameraClearingDepthOnlyDrawsOverTheEarlierPicture) {
    // The overlay's cube stands behind the scene's: only a depth clear lets it show in front.
    Camera* scene = MakeCamera();
    MakeShape("Cube", {0, 0, 0}, MakeMaterial("Unlit", {1, 0, 0, 1}), 0, 2);
    Camera* overlay = MakeCamera({0, 0, -5}, {0, 1, 0, 1}, "Overlay");
    MakeShape("Cube", {0, 0, 3}, MakeMaterial("Unlit", {1, 1, 1, 1}), 5, 1);
    scene->cullingMask = 1u << 0;
    overlay->cullingMask = 1u << 5;
    overlay->clearFlags = CameraClearFlags::Depth;

    struct Case {
        const char* what;
        float sceneDepth, overlayDepth;
        CameraClearFlags overlayClear;
        glm::u8vec4 centre, corner;
    };
    const Case cases[] = {
        {"overlay after, depth only", 0, 1, CameraClearFlags::Depth, WHITE, BLUE},
        {"overlay after, clears nothing", 0, 1, CameraClearFlags::Nothing, RED, BLUE},
        {"overlay after, clears colour", 0, 1, CameraClearFlags::SolidColor, WHITE, GREEN},
        {"overlay first", 1, -1, CameraClearFlags::Depth, RED, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->depth = c.sceneDepth;
        overlay->depth = c.overlayDepth;
        overlay->clearFlags = c.overlayClear;
        gl::Image image = Render();
        EXPECT_TRUE(PixelIs(image, MID, MID, c.centre));
        EXPECT_TRUE(PixelIs(image, 1, 1, c.corner));
    }
}

TEST_F(SceneRenderCameras, ViewportRectsClearAndDrawOnlyTheirOwnPart) {
    Camera* left = MakeCamera({0, 0, -5}, {1, 0, 0, 1}, "Left");
    Camera* right = MakeCamera({0, 0, -5}, {0, 1, 0, 1}, "Right");
    left->rect = {0, 0, 0.5f, 1};
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    MakeShape("Sphere", {0, 0, 0}, MakeMaterial("Unlit", {1, 1, 1, 1}), 0, 1);
    gl::Image image = Render();
    // Each half shows the whole sphere, centred in that half, squeezed to its aspect.
    EXPECT_TRUE(PixelIs(image, SIZE / 4, MID, WHITE));
    EXPECT_TRUE(PixelIs(image, 3 * SIZE / 4, MID, WHITE));
    EXPECT_TRUE(PixelIs(image, 1, 1, RED));
    EXPECT_TRUE(PixelIs(image, SIZE - 2, 1, GREEN));
    EXPECT_FLOAT_EQ(left->aspect(), 0.5f);
}

TEST_F(SceneRenderCameras, RenderTexturePictureShowsThroughTheScreenMaskOnly) {
    constexpr int XRAY_LAYER = 8;
    // The x-ray camera sees a red cube left of centre on a green background.
    RenderTexture picture(SIZE, SIZE);
    Camera* xray = MakeCamera({0, 0, -5}, {0, 1, 0, 1}, "Xray");
    xray->cullingMask = 1u << XRAY_LAYER;
    xray->targetTexture = &picture;
    xray->depth = 10;  // still drawn before the window's camera: it renders into a texture
    MakeShape("Cube", {-1, 0, 0}, MakeMaterial("Unlit", {1, 0, 0, 1}), XRAY_LAYER, 1.5f);

    // The lens: a quad over the whole view whose mask keeps only its lower half.
    Texture2D mask(2, 2);
    mask.SetPixel(0, 0, {1, 1, 1, 1});
    mask.SetPixel(1, 0, {1, 1, 1, 1});
    mask.SetFilterMode(FilterMode::Point);
    mask.SetWrapMode(TextureWrapMode::Clamp);
    Material* lens = MakeMaterial("ScreenMasked", {1, 1, 1, 1});
    lens->SetTexture("_MainTex", &picture);
    lens->SetTexture("_Mask", &mask);
    Camera* main = MakeCamera();
    main->cullingMask = 1u << 0;
    MakeShape("Quad", {0, 0, 0}, lens, 0, 10);

    gl::Image image = Render();
    glm::ivec2 cube = PixelOf(main, {-1, 0, 0});
    int lower = MID + 4, upper = MID - 4;  // rows just below and above the mask's edge
    EXPECT_TRUE(PixelIs(image, cube.x, lower, RED)) << "the picture, at its own screen position";
    EXPECT_TRUE(PixelIs(image, SIZE - 4, lower, GREEN)) << "the picture's background";
    EXPECT_TRUE(PixelIs(image, cube.x, upper, BLUE)) << "masked out: the window camera's background";
    EXPECT_TRUE(PixelIs(image, SIZE - 4, upper, BLUE));
    gl::Image texture = gl::ReadPixels(*picture.GpuTarget());
    EXPECT_TRUE(PixelIs(texture, cube.x, upper, RED)) << "the texture itself holds the whole cube";
}

TEST_F(SceneRenderCameras, RenderersOutsideTheViewAreNotDrawnAndDrawsAreCounted) {
    MakeCamera();
    Material* red = MakeMaterial("Unlit", {1, 0, 0, 1});
    MakeShape("Cube", {0, 0, 0}, red);
    MakeShape("Cube", {0.5f, 0.5f, 1}, red);
    MakeShape("Cube", {0, 0, -10}, red);   // behind the camera
    MakeShape("Cube", {40, 0, 0}, red);    // far to the right
    MakeShape("Sphere", {0, 0, 0}, nullptr)->gameObject()->SetLayer(1);  // error material, still drawn
    gl::FrameStats::EndFrame(0);
    Render();
    EXPECT_EQ(gl::FrameStats::Current().drawCalls, 3);
    EXPECT_EQ(gl::FrameStats::Current().triangles, 12 * 2 + gl::CreateSphere().TriangleCount());
}

// A render texture's picture painted anew each frame goes into one of its framebuffers in
// turn (the GPU may still read the last one); the texture always gives the latest, and a
// camera that paints only part of it draws over the latest, keeping the rest.
TEST_F(SceneRenderCameras, RenderTextureGivesTheLatestPictureAndPartialCamerasKeepTheRest) {
    RenderTexture picture(SIZE, SIZE);
    Camera* whole = MakeCamera({0, 0, -5}, {1, 0, 0, 1}, "Whole");
    whole->cullingMask = 0;
    whole->targetTexture = &picture;
    Camera* main = MakeCamera();
    main->cullingMask = 0;
    constexpr glm::u8vec4 YELLOW{255, 255, 0, 255};
    for (glm::u8vec4 colour : {RED, GREEN, YELLOW}) {
        whole->backgroundColor = {colour.x / 255.0f, colour.y / 255.0f, colour.z / 255.0f, 1};
        Render();
        gl::Image texture = gl::ReadPixels(*picture.GpuTarget());
        EXPECT_TRUE(PixelIs(texture, MID, MID, colour)) << "this frame's picture, not the one before";
    }

    // The whole picture is now yellow; a camera over its left half paints it white.
    whole->gameObject()->SetActive(false);
    Camera* half = MakeCamera({0, 0, -5}, {1, 1, 1, 1}, "Half");
    half->cullingMask = 0;
    half->targetTexture = &picture;
    half->rect = {0, 0, 0.5f, 1};
    for (int frame = 0; frame < 2; ++frame) {
        Render();
        gl::Image texture = gl::ReadPixels(*picture.GpuTarget());
        EXPECT_TRUE(PixelIs(texture, SIZE / 4, MID, WHITE));
        EXPECT_TRUE(PixelIs(texture, 3 * SIZE / 4, MID, YELLOW)) << "the right half is kept, frame " << frame;
    }
}

// A picture painted anew every frame is sampled from two frames before (the pacer has waited
// for that frame) while that one holds all a lens shows, else from the frame before; a lens
// beyond both, or a picture the last two frames did not paint, shows this frame's. The part
// painted follows the lens's last move ahead, once per frame of lag.
TEST_F(SceneRenderCameras, LensesShowThePictureOfTwoFramesBeforeWhileItHoldsWhatTheyShow) {
    RenderTexture picture(SIZE, SIZE);
    Camera* xray = MakeCamera({0, 0, -5}, {0, 0, 0, 1}, "Xray");
    xray->cullingMask = 0;
    xray->targetTexture = &picture;
    Material* lens = MakeMaterial("ScreenMasked", {1, 1, 1, 1});
    lens->SetTexture("_MainTex", &picture);
    Camera* main = MakeCamera();
    main->cullingMask = 1u << 0;
    MeshRenderer* quad = MakeShape("Quad", {0, 0, 0}, lens);

    constexpr glm::u8vec4 YELLOW{255, 255, 0, 255};
    struct Step {
        const char* what;
        float lensX;  // a lens is about 11 pixels wide; half a unit is 5 or 6 pixels
        bool painted;
        glm::u8vec4 paint, shown;
    };
    const Step steps[] = {
        {"a first picture: this frame's", -1.5f, true, RED, RED},
        {"none two frames old yet: the frame before", -1.5f, true, GREEN, RED},
        {"two frames before", -1.5f, true, YELLOW, RED},
        {"two frames before again", -1.5f, true, WHITE, GREEN},
        {"the lens moved beyond both: this frame's", -1.0f, true, RED, RED},
        {"moved as far again: the frame before, painted ahead", -0.5f, true, GREEN, RED},
        {"and again: two frames before, painted two moves ahead", 0.0f, true, YELLOW, RED},
        {"moved across the view: this frame's", 1.5f, true, WHITE, WHITE},
        {"nothing painted: the latest", 1.5f, false, RED, WHITE},
        {"nothing painted again: the latest", 1.5f, false, GREEN, WHITE},
        {"painted after two frames without: this frame's", 1.5f, true, YELLOW, YELLOW},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        xray->SetEnabled(step.painted);
        xray->backgroundColor = {step.paint.x / 255.0f, step.paint.y / 255.0f, step.paint.z / 255.0f, 1};
        quad->transform()->SetPosition({step.lensX, 0, 0});
        gl::Image image = Render();
        glm::ivec2 centre = PixelOf(main, {step.lensX, 0, 0});
        EXPECT_TRUE(PixelIs(image, centre.x, centre.y, step.shown));
    }
}
