// RectTransform layout under a scaled canvas (Unity semantics), and the canvas scaler.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/serial/ObjectIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace enginetest;

namespace {
// The fields stand in the order of SetLayout's arguments. All are Vector2, so swapping two would
// still compile and silently change every table row.
struct Placement {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
};

class UiLayout : public EngineTest {
protected:
    // Half the reference resolution, so the scale is 0.5 and a mix-up of pixels and canvas units
    // shows. Tests that want the two to be equal set 1080 x 1920 before making the canvas.
    UiLayout() { Screen::SetSize(540, 960); }
    // Puts the global screen size back for the tests that follow.
    ~UiLayout() override { Screen::Reset(); }

    // A 1080 x 1920 reference canvas matching width and height halfway.
    Canvas* MakeCanvas(float match = 0.5f) {
        RectTransform* root = CreateUiObject("Canvas");
        auto* canvas = root->gameObject()->AddComponent<Canvas>();
        auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = match;
        // Runs the scaler once, so that children placed afterwards see the final canvas size. A
        // later change of screen size or scaler settings needs another pass.
        Canvas::UpdateLayouts();
        return canvas;
    }
    // Needs no layout pass of its own: the tests read the corners right after placing. Anchors are
    // fractions of the parent's rect, so the parent has to be laid out already.
    static RectTransform* Place(Transform* parent, const Placement& p) {
        RectTransform* rect = CreateUiObject("Rect", parent);
        rect->SetLayout(p.anchorMin, p.anchorMax, p.pivot, p.sizeDelta, p.anchoredPosition);
        return rect;
    }
    // The rect's world bounds in reference units from the screen's bottom left.
    static Rect ReferenceBounds(const RectTransform& rect, const Canvas& canvas) {
        // All four corners are taken in, so a rotated rect would give its bounding box.
        auto corners = rect.GetWorldCorners();
        Vector2 low(corners[0]), high(corners[0]);
        for (const Vector3& c : corners) {
            low = glm::min(low, Vector2(c));
            high = glm::max(high, Vector2(c));
        }
        // World units are screen pixels here, and dividing by the scale gives canvas units. At 540
        // wide, world x 220 to 320 becomes 440 to 640. This relies on the canvas having its bottom
        // left at the world origin.
        float scale = canvas.scaleFactor();
        return Rect::MinMax(low / scale, high / scale);
    }
};

::testing::AssertionResult Near(const Rect& got, const Rect& want) {
    // Returns an AssertionResult instead of a bool so that a failure prints both rects.
    const float tolerance = 1e-3f;
    if (std::abs(got.x - want.x) < tolerance && std::abs(got.y - want.y) < tolerance &&
        std::abs(got.width - want.width) < tolerance && std::abs(got.height - want.height) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << got.x << ", " << got.y << ", " << got.width << " x "
                                         << got.height << "), expected (" << want.x << ", " << want.y << ", "
                                         << want.width << " x " << want.height << ")";
}
}  // namespace

TEST_F(UiLayout, AnchorsPivotAndSizeGiveTheSameReferenceLayoutAtBothScreenSizes) {
    struct Case {
        const char* what;
        Placement placement;
        Rect expected;  // reference units, origin bottom left of the 1080 x 1920 canvas
    };
    // The rect's size is the anchor span plus the size delta, and its pivot sits at the anchored
    // position from the matching point between the anchors. The top bar is 1080 - 40 = 1040 wide,
    // which leaves 20 on each side; its top is 1920 - 10 = 1910 and its bottom 1710. The last case
    // has anchors at 270 and 810, so it is 540 wide and starts at 270 + 5 = 275.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}, {440, 910, 200, 100}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {10, 20, 100, 50}},
        {"full-screen stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
        {"top bar with margins", {{0, 1}, {1, 1}, {0.5f, 1}, {-40, 200}, {0, -10}}, {20, 1710, 1040, 200}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {300, 120}, {-30, -40}}, {750, 1760, 300, 120}},
        {"pivot off centre on a stretched axis", {{0.25f, 0}, {0.75f, 0}, {0, 0}, {0, 80}, {5, 0}}, {275, 0, 540, 80}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform* rect = Place(canvas->transform(), c.placement);
        // Both screens have the reference's aspect ratio, so the width and height ratios agree and
        // the scale is exactly 0.5 or 1.
        for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
            Screen::SetSize(screen.x, screen.y);
            Canvas::UpdateLayouts();
            EXPECT_FLOAT_EQ(canvas->scaleFactor(), float(screen.x) / 1080);
            EXPECT_TRUE(Near(ReferenceBounds(*rect, *canvas), c.expected)) << c.what << " at " << screen.x;
            // The local rect is in canvas units, so the scale must not show in it.
            EXPECT_FLOAT_EQ(rect->rect().width, c.expected.width) << c.what;
        }
        // Back to the small screen, so that each case is placed under the same conditions.
        Screen::SetSize(540, 960);
        Canvas::UpdateLayouts();
    }
}

TEST_F(UiLayout, ScalerFollowsUnitysFormula) {
    struct Case {
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode matchMode;
        float match;
        float expected;  // on a 1080 x 1080 screen with a 1080 x 1920 reference
    };
    // The width ratio is 1080 / 1080 = 1 and the height ratio 1080 / 1920 = 0.5625. Matching
    // blends their logarithms, so halfway gives the square root of 0.5625, which is 0.75, and not
    // the average 0.78125. Expand takes the smaller ratio and Shrink the larger. ConstantPixelSize
    // ignores the reference and uses the scaler's own factor.
    const Case cases[] = {
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 0.5625f},
        {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 1},
        {CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2},
    };
    Screen::SetSize(1080, 1080);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    // Shows up only in the ConstantPixelSize row; the other expected values must be free of it.
    scaler->scaleFactor = 2;
    for (const Case& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.matchMode;
        scaler->matchWidthOrHeight = c.match;
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << int(c.matchMode) << " " << c.match;
        // The canvas grows as the scale shrinks: at 0.75 it is 1440 units wide, which again makes
        // 1080 pixels.
        EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080 / c.expected, 1e-2f);
        // Corners run from bottom left to top left, top right and bottom right, so index 2 holds
        // the right edge.
        EXPECT_NEAR(canvas->rectTransform()->GetWorldCorners()[2].x, 1080, 1e-2f) << "the canvas spans the screen";
    }
}

TEST_F(UiLayout, OffsetsAndSizeSettersKeepUnitysRelations) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Place(canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    panel->SetOffsetMin({30, 40});
    // Each setter moves one corner and must leave the other in place, although both work through
    // the same size delta and anchored position. Here these end up as (-80, -100) and (-10, -10).
    panel->SetOffsetMax({-50, -60});
    EXPECT_EQ(panel->offsetMin(), Vector2(30, 40));
    EXPECT_EQ(panel->offsetMax(), Vector2(-50, -60));
    EXPECT_TRUE(Near(ReferenceBounds(*panel, *canvas), {30, 40, 1000, 1820}));
    // A child stretched inside the panel follows the panel's size at once.
    RectTransform* inner = Place(panel, {{0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}});
    // The upper anchor at 0.5 gives half of the panel's 1820 height.
    EXPECT_TRUE(Near(ReferenceBounds(*inner, *canvas), {30, 40, 1000, 910}));
    // No layout pass follows: moving the panel's right edge in by 30 must reach the child when its
    // corners are read.
    panel->SetOffsetMax({-80, -60});
    EXPECT_TRUE(Near(ReferenceBounds(*inner, *canvas), {30, 40, 970, 910}));
    inner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(inner->rect().width, 300);
    // The anchors already span the panel's 970 units, so a width of 300 needs a negative size
    // delta of -670.
    EXPECT_FLOAT_EQ(inner->sizeDelta().x, 300 - 970);
}

TEST_F(UiLayout, LocalScaleAndRotationShapeTheWorldCorners) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    // Anchors and pivot at zero put the pivot, and with it the rect's bottom left corner, at (500,
    // 500).
    RectTransform* rect = Place(canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {500, 500}});
    rect->SetLocalScale({2, 2, 1});
    rect->SetLocalEulerAngles({0, 0, 90});  // counter-clockwise about the pivot
    auto corners = rect->GetWorldCorners();
    // Scaling makes the rect 200 x 100, then the quarter turn sends an offset (x, y) from the
    // pivot to (-y, x). The pivot corner stays, the top left (0, 100) goes to (-100, 0), and the
    // top right (200, 100) goes to (-100, 200).
    EXPECT_TRUE(ApproxEqual(corners[0], {500, 500, 0}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(corners[1], {400, 500, 0}, 1e-3f)) << "the top edge now points left";
    EXPECT_TRUE(ApproxEqual(corners[2], {400, 700, 0}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(corners[3], {500, 700, 0}, 1e-3f));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(500, 500)) << "rotation and scale leave the layout alone";
}

TEST_F(UiLayout, PositionsSetFromOutsideMoveTheAnchoredPosition) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    // Two columns of 400 units: left covers x 0 to 400 with its pivot on the left edge, right
    // covers x 680 to 1080 with its pivot on the right edge. The differing pivots keep local and
    // anchored positions apart.
    RectTransform* left = Place(canvas->transform(), {{0, 0}, {0, 1}, {0, 0.5f}, {400, 0}, {0, 0}});
    RectTransform* right = Place(canvas->transform(), {{1, 0}, {1, 1}, {1, 0.5f}, {400, 0}, {0, 0}});
    RectTransform* item = Place(left, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {0, 0}});
    // A local position counts from the parent's pivot, an anchored position from the anchor. The
    // anchor is the column's centre, 200 from the pivot, so 210 becomes 10.
    item->SetLocalPosition({210, 15, 3});
    EXPECT_EQ(item->anchoredPosition(), Vector2(10, 15));
    EXPECT_EQ(item->localPosition().z, 3) << "depth is kept";

    Vector3 before = item->GetWorldCorners()[0];
    item->SetParent(right, true);
    EXPECT_TRUE(ApproxEqual(item->GetWorldCorners()[0], before, 1e-3f));
    // The item's centre stays at world x 210 while the new parent's centre is at 880, which leaves
    // -670.
    EXPECT_NEAR(item->anchoredPosition().x, 10 - 680, 1e-3f) << "relative to the new parent's centre";
    // Without keeping the world position, the anchored position stays and the next layout moves it.
    item->SetParent(left, false);
    Canvas::UpdateLayouts();
    // The kept -670 now counts from the left column's centre at 200, and half the item's width
    // leads to its left edge at -495.
    EXPECT_NEAR(item->GetWorldCorners()[0].x, 200 - 670 - 25, 1e-3f);
}

TEST_F(UiLayout, UiComponentsNeverReplaceTheTransformTheyFind) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    // Opened before the components are added, because adding them is what logs the messages.
    LogCapture log;
    // Created without CreateUiObject, so it has a plain Transform.
    GameObject* plain = GameObject::Create("Plain", canvas->transform());
    Transform* kept = plain->transform();
    plain->AddComponent<Canvas>();
    plain->AddComponent<Image>();
    // Fatal, because the rest of the test works through the old pointer.
    ASSERT_EQ(plain->transform(), kept) << "a Transform* taken before stays the object's Transform";
    kept->SetLocalPosition({100, 200, 0});
    EXPECT_EQ(plain->transform()->localPosition(), Vector3(100, 200, 0));
    EXPECT_EQ(RectTransformOf(plain), nullptr);
    EXPECT_TRUE(log.Contains("Canvas on 'Plain' needs a RectTransform"));
    EXPECT_TRUE(log.Contains("Image on 'Plain' needs a RectTransform"));
    Frames(2);  // a rect-less canvas and graphic lay out and draw nothing
    Canvas::UpdateLayouts();
    EXPECT_EQ(plain->transform()->localPosition(), Vector3(100, 200, 0));

    // The counterpart: where a RectTransform already exists, the added canvas takes it over and
    // the object's transform stays the same.
    RectTransform* ui = CreateUiObject("Ui", canvas->transform());
    Transform* before = ui->gameObject()->transform();
    EXPECT_EQ(ui->gameObject()->AddComponent<Canvas>()->rectTransform(), before);
}

TEST_F(UiLayout, ScreenSizeChangesReachTheLayoutOnTheNextPass) {
    // Matching the width alone keeps the scale at 540 / 1080 = 0.5, whatever the height.
    Canvas* canvas = MakeCanvas(0);
    RectTransform* bar = Place(canvas->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}});
    EXPECT_NEAR(bar->GetWorldCorners()[1].y, 960, 1e-3f);
    Screen::SetSize(540, 1170);  // a taller phone: the canvas grows in height
    Canvas::UpdateLayouts();
    // 1170 pixels at a scale of 0.5 are 2340 canvas units.
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 2340, 1e-2f);
    EXPECT_NEAR(bar->GetWorldCorners()[1].y, 1170, 1e-3f);
    // The bar keeps its 100 units, which are 50 pixels, and hangs from the new top edge.
    EXPECT_NEAR(bar->GetWorldCorners()[0].y, 1120, 1e-3f);
}

TEST_F(UiLayout, FieldsRoundTripThroughFilesAndClones) {
    Screen::SetSize(1080, 1920);
    Canvas* canvas = MakeCanvas();
    // The layout comes from the RectTransform component; the transform block gives only the scale.
    GameObject* panel = ObjectIO::ReadObject(Json::parse(R"({
        "name": "Panel",
        "transform": {"scale": [1, 1, 1]},
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [-100, 300], "anchoredPosition": [0, 50]}]
    })"), "panel", PlacementOptions{nullptr, canvas->transform()});
    ASSERT_NE(panel, nullptr);
    RectTransform* rect = RectTransformOf(panel);
    ASSERT_NE(rect, nullptr);
    // 1080 - 100 = 980 wide and centred, so it starts at 50. No layout pass is run between reading
    // and checking.
    EXPECT_TRUE(Near(ReferenceBounds(*rect, *canvas), {50, 50, 980, 300})) << "laid out as read";

    GameObject* copy = Instantiate(panel, canvas->transform());
    RectTransform* copied = RectTransformOf(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->anchorMax(), Vector2(1, 0));
    EXPECT_EQ(copied->sizeDelta(), Vector2(-100, 300));
    // The clone gets the same parent, so equal fields must also give equal bounds.
    EXPECT_TRUE(Near(ReferenceBounds(*copied, *canvas), {50, 50, 980, 300}));

    LogCapture log;
    // An enum value out of range makes the whole read return null instead of falling back to a
    // default, and the log names the field, the value and the allowed ones.
    EXPECT_EQ(ObjectIO::ReadObject(Json::parse(R"({"components": [{"type": "Canvas", "renderMode": 7}]})"), "bad",
                                   PlacementOptions{}),
              nullptr);
    EXPECT_TRUE(log.Contains("renderMode is 7, expected one of 0, 1, 2"));
}
