// Canvases drawn by the UI renderer into an offscreen target, asserted on the pixels.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "EngineFixture.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using namespace enginetest;

namespace {
// The window, the screen and the render target are all SIZE pixels square and the canvas has no
// scaler, so one canvas unit is one pixel and the tests can name exact pixels by their layout
// numbers.
constexpr int SIZE = 64;
using Rgba = glm::u8vec4;
constexpr Rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};

// One headless GL context for the suite; per test a canvas of SIZE x SIZE pixels (no scaler)
// drawn into a render target cleared to blue.
class UiRender : public EngineTest {
protected:
    // Runs once before the first test. The context has to exist before any UiRenderer or
    // RenderTarget is made, which is why those are built per test in SetUp, after the IsOpen
    // check.
    static void SetUpTestSuite() {
        platform = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = config.height = SIZE;
        config.headless = true;
        config.title = "ui test";
        platform->Open(config);
    }
    static void TearDownTestSuite() { platform.reset(); }

    // The asserts here stop a test before its body runs, so the bodies use renderer, target and
    // canvas without null checks. The screen size is set before the canvas is created.
    void SetUp() override {
        ASSERT_TRUE(platform->IsOpen()) << "no headless GL context";
        Screen::SetSize(SIZE, SIZE);
        renderer = std::make_unique<UiRenderer>();
        ASSERT_TRUE(renderer->IsValid());
        target = std::make_unique<gl::RenderTarget>(SIZE, SIZE, "ui test");
        canvas = CreateUiObject("Canvas")->gameObject()->AddComponent<Canvas>();
    }
    // The renderer and the target go while the suite's context is still open. The GL error check
    // comes last, so it also catches errors raised by the test's drawing and by freeing these two.
    void TearDown() override {
        renderer.reset();
        target.reset();
        Screen::Reset();
        EXPECT_TRUE(gl::CheckGlError("ui test"));
    }

    // With the first three pairs zero, (x, y) is the box's bottom left corner counted from the
    // parent's bottom left, and (w, h) its size. A box at 8 with width 32 covers pixels 8 to 39;
    // pixel 40 is already outside.
    static Image* Box(const char* name, Transform* parent, int x, int y, int w, int h, Color color) {
        RectTransform* rect = CreateUiObject(name, parent);
        rect->SetLayout({0, 0}, {0, 0}, {0, 0}, {float(w), float(h)}, {float(x), float(y)});
        auto* image = rect->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Binds and clears before drawing, so each call starts from plain blue and a test may change
    // the canvas and render again. Binding here also takes over from any other target a test has
    // bound meanwhile.
    gl::Image Render() {
        EXPECT_TRUE(target->Bind());
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer->Render();
        return gl::ReadPixels(*target);
    }
    // The pixel at (x, y) from the bottom left, as the canvas counts.
    static Rgba At(const gl::Image& image, int x, int y) { return image.Pixel(x, SIZE - 1 - y); }

    static inline std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<UiRenderer> renderer;
    std::unique_ptr<gl::RenderTarget> target;
    Canvas* canvas = nullptr;
};

::testing::AssertionResult Is(Rgba got, Rgba want, int tolerance = 1) {
    // Alpha is compared as well, so a blend that leaves the target less than opaque fails too. The
    // failure message gives both whole colours, not just the channel that differs.
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(got[c]) - int(want[c])) > tolerance)
            return ::testing::AssertionFailure() << "(" << int(got.x) << ", " << int(got.y) << ", " << int(got.z) << ", "
                                                 << int(got.w) << "), expected (" << int(want.x) << ", " << int(want.y)
                                                 << ", " << int(want.z) << ", " << int(want.w) << ")";
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST_F(UiRender, ImagesFillTheirRectsAndLaterSiblingsDrawOnTop) {
    // The two boxes cover 8 to 39 and 24 to 55 on both axes, so they overlap from 24 to 39. The
    // probes below sit on the edge pixels or just past them, which catches a rect that is off by
    // one.
    Box("First", canvas->transform(), 8, 8, 32, 32, {1, 0, 0, 1});
    Box("Second", canvas->transform(), 24, 24, 32, 32, {0, 1, 0, 1});
    gl::Image image = Render();
    EXPECT_EQ(renderer->lastDrawCalls(), 1) << "plain colours share one batch";
    EXPECT_TRUE(Is(At(image, 8, 8), RED)) << "the rect's first pixel";
    EXPECT_TRUE(Is(At(image, 16, 36), RED));
    EXPECT_TRUE(Is(At(image, 30, 30), GREEN)) << "the overlap shows the later sibling";
    EXPECT_TRUE(Is(At(image, 55, 55), GREEN));
    EXPECT_TRUE(Is(At(image, 7, 20), BLUE)) << "left of the first";
    EXPECT_TRUE(Is(At(image, 20, 40), BLUE)) << "above the first";
    EXPECT_TRUE(Is(At(image, 56, 40), BLUE)) << "right of the second";

    // A canvas with a higher sorting order draws over this one, whatever the creation order.
    Canvas* below = CreateUiObject("Below")->gameObject()->AddComponent<Canvas>();
    // The second canvas is created later, so creation order alone would put its white box on top.
    // Green at (30, 30) shows that the lower sorting order wins, and white at (2, 2) that the
    // canvas was drawn at all.
    below->sortingOrder = -1;
    Box("Under", below->transform(), 0, 0, SIZE, SIZE, {1, 1, 1, 1});
    image = Render();
    EXPECT_TRUE(Is(At(image, 30, 30), GREEN));
    EXPECT_TRUE(Is(At(image, 2, 2), {255, 255, 255, 255}));
}

TEST_F(UiRender, GroupAlphaAndColourAlphaBlendOverWhatIsBelow) {
    Image* half = Box("Half", canvas->transform(), 0, 0, 32, 64, {1, 0, 0, 1});
    // The group's alpha scales the image's own alpha of 1, giving 0.5. The other box carries its
    // alpha in its colour, so the two ways to fade are checked side by side.
    half->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box("Quarter", canvas->transform(), 32, 0, 32, 64, {1, 0, 0, 0.25f});
    gl::Image image = Render();
    // Half red over blue is 255 * 0.5 = 127.5 in both channels, and a quarter red is 63.75 red
    // with 191.25 blue, hence the tolerance of 2. Alpha has to stay 255: blending alpha like the
    // colours would give 0.5 * 0.5 + 0.5 = 0.75, about 191.
    EXPECT_TRUE(Is(At(image, 16, 32), {128, 0, 128, 255}, 2));
    EXPECT_TRUE(Is(At(image, 48, 32), {64, 0, 191, 255}, 2));
}

TEST_F(UiRender, MasksClipTheirChildren) {
    Image* window = Box("Window", canvas->transform(), 16, 16, 32, 32, {0, 1, 0, 1});
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // The offset is relative to the window at (16, 16), so this box starts at (0, 0) and covers
    // the whole target. Blue outside 16 to 47 can therefore only come from clipping.
    Box("Content", window->transform(), -16, -16, 64, 64, {1, 0, 0, 1});
    gl::Image image = Render();
    EXPECT_TRUE(Is(At(image, 16, 16), RED));
    EXPECT_TRUE(Is(At(image, 47, 47), RED));
    EXPECT_TRUE(Is(At(image, 15, 30), BLUE)) << "clipped on the left";
    EXPECT_TRUE(Is(At(image, 30, 48), BLUE)) << "clipped at the top";
}

TEST_F(UiRender, SpritesShowUprightAndRawImagesShowRenderTargets) {
    Image* sprite = Box("Sprite", canvas->transform(), 0, 0, 32, 32, {1, 1, 1, 1});
    sprite->sprite = "UI/TwoTone";  // top row red, bottom row green
    // The raw image is given a pointer to this texture, so the texture has to live until the last
    // Render below.
    RenderTexture source(8, 8);
    ASSERT_NE(source.GpuTarget(), nullptr);
    // Fills the texture with yellow by a plain clear. This leaves the texture's target bound, and
    // Render binds the test's own target again.
    ASSERT_TRUE(source.GpuTarget()->Bind());
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    auto* raw = CreateUiObject("Raw", canvas->transform())->gameObject()->AddComponent<RawImage>();
    raw->rectTransform()->SetLayout({0, 0}, {0, 0}, {0, 0}, {32, 32}, {32, 32});
    raw->SetTexture(&source);
    raw->color = {1, 0.5f, 1, 1};
    gl::Image image = Render();
    // Rows 28 and 4 lie in the upper and lower half of the 32 pixel box, so a sprite drawn upside
    // down would swap the two colours.
    EXPECT_TRUE(Is(At(image, 16, 28), RED));
    EXPECT_TRUE(Is(At(image, 16, 4), GREEN));
    // Yellow (1, 1, 0) times (1, 0.5, 1) is (1, 0.5, 0), and 0.5 * 255 rounds to 128.
    EXPECT_TRUE(Is(At(image, 48, 48), {255, 128, 0, 255}, 2)) << "the texture times the colour";
    EXPECT_EQ(renderer->lastDrawCalls(), 2);
    source.SetSize(16, 16);  // a new GL target: the image follows it, never the freed one
    ASSERT_TRUE(source.GpuTarget()->Bind());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    image = Render();
    EXPECT_TRUE(Is(At(image, 48, 48), {0, 0, 255, 255}, 2)) << "the resized texture times the colour";
}

TEST_F(UiRender, TextDrawsItsGlyphsInsideItsRectInItsColour) {
    RectTransform* rect = CreateUiObject("Label", canvas->transform());
    // A 48 by 32 rect at (8, 16) covers x 8 to 55 and y 16 to 47, the same bounds that inRect
    // tests below. Keep the two in step.
    rect->SetLayout({0, 0}, {0, 0}, {0, 0}, {48, 32}, {8, 16});
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->text = "HH";
    text->fontSize = 24;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    gl::Image image = Render();
    int lit = 0, outside = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            Rgba p = At(image, x, y);
            bool inRect = x >= 8 && x < 56 && y >= 16 && y < 48;
            // The blue background has no red or green, so these two channels tell white text from
            // it. Inside, only strongly covered pixels count as lit; outside, even a trace of red
            // from a soft glyph edge counts as a spill.
            if (inRect && p.x > 200 && p.y > 200) ++lit;
            if (!inRect && p.x > 0) ++outside;
        }
    EXPECT_GT(lit, 40) << "two capital H at 24 px";
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(Is(At(image, 32, 30), BLUE)) << "between the letters' bars";
}

// Panels among text draw untextured: all of them first where no text they overlap comes
// between, so the order stays as drawn wherever two graphics overlap.
TEST_F(UiRender, PanelsAmongTextKeepTheirOrderWhereTheyOverlap) {
    // Each label is 32 pixels wide, the width of one panel, so the text at 0 lies over the left
    // panel only and the text at 32 over the right one only.
    auto label = [&](int x) {
        RectTransform* rect = CreateUiObject("Label", canvas->transform());
        rect->SetLayout({0, 0}, {0, 0}, {0, 0}, {32, 32}, {float(x), 16});
        auto* text = rect->gameObject()->AddComponent<Text>();
        text->text = "H";
        text->fontSize = 24;
        text->color = {1, 1, 1, 1};
        text->alignment = TextAnchor::MiddleCenter;
    };
    auto litPixels = [&](const gl::Image& image, int x0) {
        int lit = 0;
        // Green and blue must both be high, which only the white text satisfies: the red, green
        // and black panels and the blue background each lack at least one of them.
        for (int y = 16; y < 48; ++y)
            for (int x = x0; x < x0 + 32; ++x) lit += At(image, x, y).y > 200 && At(image, x, y).z > 200;
        return lit;
    };
    // Created as panel, text, panel, text, which would take four draws in strict order. The right
    // panel does not touch the first label, so it may move ahead of it, and two draws are enough.
    Box("Left", canvas->transform(), 0, 0, 32, SIZE, {1, 0, 0, 1});
    label(0);
    Box("Right", canvas->transform(), 32, 0, 32, SIZE, {0, 1, 0, 1});
    label(32);
    gl::Image image = Render();
    EXPECT_EQ(renderer->lastDrawCalls(), 2) << "the panels, then the text over them";
    EXPECT_GT(litPixels(image, 0), 20);
    EXPECT_GT(litPixels(image, 32), 20);
    EXPECT_TRUE(Is(At(image, 2, 2), RED));
    EXPECT_TRUE(Is(At(image, SIZE - 2, 2), GREEN));

    // A panel over the first text hides it: it draws after that text.
    Box("Cover", canvas->transform(), 0, 16, 32, 32, {0, 0, 0, 1});
    image = Render();
    // The cover lies over the first label, so it cannot join the earlier panels: the draws are
    // panels, texts, cover. The second label, which it does not touch, stays lit.
    EXPECT_EQ(renderer->lastDrawCalls(), 3);
    EXPECT_EQ(litPixels(image, 0), 0);
    EXPECT_TRUE(Is(At(image, 16, 30), {0, 0, 0, 255}));
    EXPECT_GT(litPixels(image, 32), 20);
}

TEST_F(UiRender, WorldSpaceCanvasDrawsThroughTheViewProjection) {
    RectTransform* root = CreateUiObject("Sign");
    auto* world = root->gameObject()->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    root->SetSizeDelta({100, 100});
    root->SetLocalScale(Vector3(0.01f));  // 1 m square, 5 m ahead
    root->SetLocalPosition({0, 0, 5});
    // The box is laid out in the canvas's own units, 50 of its 100, and the root's scale of 0.01
    // turns that into half a metre.
    Box("Face", root, 0, 0, 50, 100, {1, 0, 0, 1});  // the left half
    // A left-handed view from the origin along +z, where the sign stands, with depth from -1 to 1
    // as OpenGL clips it. The aspect is 1 because the target is square.
    Matrix4x4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                               glm::lookAtLH(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    gl::Image screen = Render();
    EXPECT_TRUE(Is(At(screen, 28, 32), BLUE)) << "not in the overlay pass";
    // Draws onto the picture Render left behind. The pixels are then read directly, since calling
    // Render again would clear the sign away.
    renderer->DrawCanvas(*world, viewProjection);
    gl::Image image = gl::ReadPixels(*target);
    // 1 m at 5 m with a 60 degree view: about 11 px across; the left half is red.
    EXPECT_TRUE(Is(At(image, 29, 32), RED));
    // The view is 2 * 5 * tan(30) = 5.77 m high at that distance, so a metre is 64 / 5.77 = 11.1
    // px and the sign spans about 26.5 to 37.5 on both axes. Red ends at 32, so 34 is on its empty
    // right half and row 40 is above it.
    EXPECT_TRUE(Is(At(image, 34, 32), BLUE));
    EXPECT_TRUE(Is(At(image, 29, 40), BLUE));
    EXPECT_TRUE(world->worldToClip().has_value()) << "the pointer now sees the canvas as drawn";
}

// Shades and fades (sprites that change along one axis) draw as vertex colours: the picture
// bilinear sampling gives, within its rounding, at any angle, for either axis.
TEST_F(UiRender, GradientSpritesDrawAsTheirSampledPicture) {
    // Both ramps are tried upright and then turned by an angle that is no multiple of 90 degrees,
    // so the slanted edges and the slanted gradient are compared too.
    struct Case {
        const char* sprite;
        float angle;
    } cases[] = {{"UI/RampDown", 0}, {"UI/RampAcross", 0}, {"UI/RampDown", -20}, {"UI/RampAcross", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprite << " at " << c.angle << " degrees");
        Image* backdrop = Box("Backdrop", canvas->transform(), 4, 4, 56, 56, {1, 1, 0, 1});
        // The tint and the alpha of 0.9 over a yellow backdrop make both ways of drawing go
        // through colour multiplication and blending, not just through the ramp.
        Image* shade = Box("Shade", canvas->transform(), 6, 10, 52, 44, {0.9f, 1, 0.8f, 0.9f});
        shade->sprite = c.sprite;
        shade->rectTransform()->SetLocalEulerAngles({0, 0, c.angle});
        // The same scene is drawn twice with only this switch changed, first by sampling the
        // sprite and then by vertex colours. The draw count checked below belongs to the second
        // picture.
        renderer->gradientsAsVertexColours = false;
        gl::Image sampled = Render();
        renderer->gradientsAsVertexColours = true;
        gl::Image coloured = Render();
        EXPECT_EQ(renderer->lastDrawCalls(), 1) << "the backdrop and the shade, both untextured, in one draw";
        int worst = 0;
        for (size_t i = 0; i < sampled.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(sampled.pixels[i]) - int(coloured.pixels[i])));
        EXPECT_LE(worst, 2) << "the texture unit and the blend round at other steps than vertex colours";
        // Guards the comparison above, which two equally flat pictures would also pass: the red
        // channel has to vary over the middle 20 by 20 pixels.
        int low = 255, high = 0;
        for (int y = 22; y < 42; ++y)
            for (int x = 22; x < 42; ++x) {
                low = std::min(low, int(At(coloured, x, y).x));
                high = std::max(high, int(At(coloured, x, y).x));
            }
        EXPECT_GT(high - low, 20) << "the shade changes across the middle";
        // The canvas is shared by all the cases, so both boxes are removed at once; left in place
        // they would be drawn in the next case and spoil its draw count.
        DestroyImmediate(backdrop->gameObject());
        DestroyImmediate(shade->gameObject());
    }
}
