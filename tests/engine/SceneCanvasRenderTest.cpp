#include <gtest/gtest.h>

#include "SceneRenderTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace scenetest;

class SceneRenderCanvas : public SceneRenderTest {};

// A red world-space panel, one metre wide, at the origin, facing a camera on -z.
static Canvas* WorldPanel(int layer) {
    RectTransform* rect = CreateUiObject("Panel");
    auto* canvas = rect->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    rect->gameObject()->SetLayer(layer);
    rect->SetSizeDelta({100, 100});
    rect->SetLocalScale(Vector3(0.01f));  // 100 units make a metre
    rect->SetLocalPosition({0, 0, 0});
    RectTransform* fill = CreateUiObject("Fill", rect);
    fill->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // stretched over the panel
    fill->gameObject()->AddComponent<Image>()->color = {1, 0, 0, 1};
    return canvas;
}

TEST_F(SceneRenderCanvas, AWorldCanvasIsDrawnInThePassOfEachCameraThatSeesItsLayer) {
    engine.BeginGraphics();
    Camera* left = MakeCamera({0, 0, -3});
    left->rect = {0, 0, 0.5f, 1};  // draws the left half only
    Camera* right = MakeCamera({0, 0, -3}, {0, 1, 0, 1}, "Right Camera");
    right->rect = {0.5f, 0, 0.5f, 1};
    right->cullingMask = ~(1u << 5);  // does not see the panel's layer
    WorldPanel(5);
    engine.Render({SIZE, SIZE});
    gl::Image image = gl::ReadPixels(SIZE, SIZE);
    EXPECT_TRUE(PixelIs(image, SIZE / 4, MID, RED)) << "inside the left camera's viewport, at its own centre";
    EXPECT_TRUE(PixelIs(image, 3 * SIZE / 4, MID, GREEN)) << "the right camera does not see layer 5";
    engine.EndGraphics();
}
