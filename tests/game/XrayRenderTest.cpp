// The x-ray as the rig draws it, offscreen: through the scanner's screen the inside bodies
// (layer 12) show, elsewhere the shells (layer 14); the covering layer hides the view.
#include <gtest/gtest.h>

#include <memory>

#include "../engine/GlTestContext.h"
#include "ToolsFixture.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "game/core/ConfigManager.h"

using namespace engine;
using namespace gametest;

namespace {

// One edge length for the window, the screen, the render target and the pixels read back. They
// have to agree, or PixelOf would point at the wrong pixel.
constexpr int SIZE = gltest::WINDOW_SIZE;

// Opens one headless window for the whole suite, then places the rig at the origin with scanner 0
// before each test. A test adds coloured cubes on the layers it cares about, draws a frame and
// looks at single pixels of the image.
class XrayRenderTest : public ToolsTest {
protected:
    static void SetUpTestSuite() {
        platform = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = config.height = SIZE;
        config.headless = true;
        platform->Open(config);
    }
    static void TearDownTestSuite() {
        // Has to come before the platform goes, because GPU objects can only be released while
        // their GL context still exists.
        GpuContext::ReleaseAll();
        platform.reset();
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so nothing is drawn without a
        // context.
        ASSERT_TRUE(platform && platform->IsOpen()) << "no headless GL context";
        gl::ApplyDefaultRenderState();
        Screen::SetSize(SIZE, SIZE);
        Renderer::SetScreenSize({SIZE, SIZE});
        // The cubes are placed in world coordinates that count on the rig standing at the origin.
        rigObject->transform()->SetPosition({0, 0, 0});
        scanner()->SetScanner(0);
    }

    // Makes a cube of one flat colour on the given layer. The unlit material keeps lighting from
    // changing the colour, so the pixel tests can look for nearly pure red or green.
    MeshRenderer* Solid(const char* name, int layer, Vector3 position, Vector3 scale, Color color) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform()->SetPosition(position);
        g->transform()->SetLocalScale(scale);
        g->AddComponent<MeshFilter>()->SetSharedMesh(std::string("Cube"));
        auto* renderer = g->AddComponent<MeshRenderer>();
        // The renderer is handed only a plain pointer, so the fixture owns the material and keeps
        // it until the test is over. When the vector grows it moves the owning pointers, not the
        // materials, so earlier renderers keep valid addresses.
        auto& material = materials.emplace_back(std::make_unique<Material>("Unlit"));
        material->SetColor(color);
        renderer->SetSharedMaterial(material.get());
        return renderer;
    }

    gl::Image Draw() {
        // The scene is updated before it is drawn, so cubes and fades changed since the last frame
        // are in the picture that is read back.
        Frame();
        Renderer::RenderFrame({SIZE, SIZE});
        return gl::ReadPixels(SIZE, SIZE);
    }
    // Image coordinates (rows from the top) of a world point seen by the tool camera.
    glm::ivec2 PixelOf(Vector3 world) const {
        // Screen points count y from the bottom and the image counts rows from the top, hence the
        // flip: y = 0 becomes row SIZE - 1.
        Vector3 p = rig->toolCamera->WorldToScreenPoint(world);
        return {int(p.x), SIZE - 1 - int(p.y)};
    }

    static inline std::unique_ptr<SdlPlatform> platform;
    std::vector<std::unique_ptr<Material>> materials;
};

// The limits leave some room around the pure colour, yet grey, white or a mix of red and green
// passes neither test.
bool IsRed(glm::u8vec4 c) { return c.x > 200 && c.y < 40 && c.z < 40; }
bool IsGreen(glm::u8vec4 c) { return c.y > 200 && c.x < 40 && c.z < 40; }

}  // namespace

TEST_F(XrayRenderTest, TheScreenShowsTheInsideBehindItAndTheShellElsewhere) {
    // A wall of shell across the whole view, an inside behind the screen and one off to a side.
    Solid("Shell", ConfigManager::OutSide, {0, 1.6f, 8}, {40, 40, 0.2f}, {1, 0, 0, 1});
    Vector3 screen = scanner()->screenMeshRend->transform()->position();
    // Lies on the line from the world camera through the middle of the screen, 7.5 units out, so
    // it appears exactly behind the screen's centre pixel.
    Vector3 behind = rig->worldCamera->transform()->position() +
                     glm::normalize(screen - rig->worldCamera->transform()->position()) * 7.5f;
    Solid("Inside", ConfigManager::Hidden, behind, {3, 3, 0.2f}, {0, 1, 0, 1});
    // Nearer than the shell, at z 7.5 against 8, so if the world view drew this layer its green
    // would cover the red at that pixel.
    Solid("Inside elsewhere", ConfigManager::Hidden, {-4, 5.5f, 7.5f}, {1.5f, 1.5f, 0.2f}, {0, 1, 0, 1});
    glm::ivec2 centre = PixelOf(screen);
    glm::ivec2 corner = PixelOf({-4, 5.5f, 7.5f});
    // The point has to fall inside the image, since its pixel is read further down.
    ASSERT_GE(corner.x, 0);
    ASSERT_GE(corner.y, 0);

    scanner()->SetAlpha(1, false, nullptr);
    gl::Image covered = Draw();
    EXPECT_FALSE(IsGreen(covered.Pixel(centre.x, centre.y))) << "the covering layer hides the view";
    // Neither colour may show at the centre, so the cover has to hide the shell as well as the
    // inside.
    EXPECT_FALSE(IsRed(covered.Pixel(centre.x, centre.y)));

    scanner()->EnableScanner();
    // Long enough for the fade to end, so the picture is taken through a fully clear cover.
    Seconds(0.3);
    gl::Image on = Draw();
    EXPECT_TRUE(IsGreen(on.Pixel(centre.x, centre.y))) << "the inside through the screen";
    EXPECT_TRUE(IsRed(on.Pixel(corner.x, corner.y))) << "the world view never shows an inside";
    EXPECT_TRUE(IsRed(on.Pixel(1, 1))) << "the shell around the scanner";

    // Near the screen's corner the mask's rounded edge cuts the picture off.
    Vector3 right = scanner()->screenMeshRend->transform()->right();
    Vector3 up = scanner()->screenMeshRend->transform()->up();
    // Half the screen's width in world units. Going 0.97 of that both right and up stays just
    // inside the square but beyond the mask's rounded corner: for a width of 0.4 the point lies
    // 0.194 along each axis.
    float half = scanner()->screenMeshRend->transform()->lossyScale().x * 0.5f;
    glm::ivec2 maskCorner = PixelOf(screen + (right + up) * (half * 0.97f));
    EXPECT_FALSE(IsGreen(on.Pixel(maskCorner.x, maskCorner.y))) << "outside the mask nothing of the x-ray shows";

    scanner()->DisableScanner();
    Seconds(0.3);
    gl::Image off = Draw();
    EXPECT_FALSE(IsGreen(off.Pixel(centre.x, centre.y))) << "covered again once off";
}
