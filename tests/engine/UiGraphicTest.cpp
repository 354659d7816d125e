// What graphics put into the draw list, without a GL context: fill geometry, text placement,
// draw order, batching, clipping and group alpha.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;
using namespace enginetest;

namespace {
// A 1:1 canvas on a 200 x 100 screen: canvas units are pixels.
class UiGraphics : public EngineTest {
protected:
    // No CanvasScaler is added, so the scale stays 1 and every coordinate in these tests can be
    // read as a pixel.
    UiGraphics() {
        Screen::SetSize(200, 100);
        canvas = CreateUiObject("Canvas")->gameObject()->AddComponent<Canvas>();
    }
    // The screen size is global state. Without the reset, the next test would start on a 200 x 100
    // screen.
    ~UiGraphics() override { Screen::Reset(); }

    // Anchors and pivot are all zero, so the size delta is the plain size and the anchored
    // position is the offset from the parent's bottom left. {10, 10, 100, 50} under the canvas
    // covers x 10 to 110 and y 10 to 60. The RectTransform has to exist before the component is
    // added, because UI components do not create one themselves.
    template <class T>
    T* Add(const char* name, Transform* parent, Rect r) {
        RectTransform* rect = CreateUiObject(name, parent);
        rect->SetLayout({0, 0}, {0, 0}, {0, 0}, r.size(), r.min());
        return rect->gameObject()->AddComponent<T>();
    }
    // Layout runs first because the rects and the clip matrix depend on it. Each call fills a new
    // list, so a test can change a property, draw again and count from zero.
    UiDrawList Draw() {
        Canvas::UpdateLayouts();
        UiDrawList list;
        list.AddCanvas(*canvas, *canvas->worldToClip());
        return list;
    }
    Canvas* canvas;
};

// Twice the signed area of the triangle spanned by a and b: positive when b lies counter-clockwise
// of a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Taking the absolute value makes winding irrelevant, but overlapping triangles count twice. A
// total that matches the expected area while the probe points also agree therefore speaks against
// overlaps. An empty mesh gives 0.
float Area(const UiMesh& mesh) {
    float area = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs(Cross(b - a, c - a)) / 2;
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of all three edges. Either sign is
// accepted, so winding does not matter, and a point exactly on an edge counts as covered.
bool Covers(const UiMesh& mesh, Vector2 p) {
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vector2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                c = mesh.vertices[mesh.indices[i + 2]].position;
        float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}
}  // namespace

TEST_F(UiGraphics, FilledImagesCoverTheirFraction) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 inside, outside;  // in units of the rect's half size, from its centre
    };
    using M = Image::FillMethod;
    // Clockwise from the bottom heads left, so that quarter fills the lower left. The radial
    // amounts are multiples of an eighth because a sweep by angle matches its share of the area
    // only there: on a square, a sixteenth of a turn covers about 0.052 of the area, not 0.0625.
    // An eighth of the 80 x 40 rect is the triangle from the centre to the top middle and the top
    // right corner, 40 * 20 / 2 = 400.
    const Case cases[] = {
        {"bar from the left", M::Horizontal, 0, true, 0.3f, {-0.5f, 0}, {0, 0}},
        {"bar from the right", M::Horizontal, 1, true, 0.3f, {0.5f, 0.9f}, {0, 0}},
        {"bar from the top", M::Vertical, 1, true, 0.5f, {0, 0.5f}, {0, -0.5f}},
        {"clockwise quarter from the bottom", M::Radial360, 0, true, 0.25f, {-0.5f, -0.5f}, {0.5f, -0.5f}},
        {"counter-clockwise quarter from the bottom", M::Radial360, 0, false, 0.25f, {0.5f, -0.5f}, {-0.5f, -0.5f}},
        {"clockwise eighth from the top", M::Radial360, 2, true, 0.125f, {0.2f, 0.8f}, {-0.2f, 0.8f}},
        {"five eighths from the left", M::Radial360, 3, true, 0.625f, {0.5f, -0.2f}, {0.2f, -0.8f}},
        {"full turn", M::Radial360, 1, false, 1, {0.9f, -0.9f}, {1.1f, 0}},
        {"empty", M::Radial360, 0, true, 0, {2, 2}, {0, 0}},
    };
    Image* image = Add<Image>("Fill", canvas->transform(), {0, 0, 80, 40});
    image->type = Image::Type::Filled;
    Rect r = image->rectTransform()->rect();
    // For this rect the centre is (40, 20), so {-0.5, 0} becomes (20, 20). That is inside a bar
    // from the left with amount 0.3, which ends at x = 24.
    auto at = [&](Vector2 p) { return r.center() + p * r.size() * 0.5f; };
    for (const Case& c : cases) {
        // All four fill fields are set for each case, so nothing carries over from the one before.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        UiMesh mesh;
        image->PopulateMesh(mesh);
        EXPECT_NEAR(Area(mesh), c.amount * r.width * r.height, 1e-2f) << c.what;
        // An empty fill has no inside point. The {2, 2} in its row is only a filler.
        if (c.amount > 0) {
            EXPECT_TRUE(Covers(mesh, at(c.inside))) << c.what;
        }
        EXPECT_FALSE(Covers(mesh, at(c.outside))) << c.what;
        // Texture coordinates follow the position in the whole rect: a 0.3 bar ends at u = 0.3
        // instead of squeezing the full sprite into the bar.
        for (const UiVertex& v : mesh.vertices)  // the sprite is sampled where the fill is
            EXPECT_TRUE(ApproxEqual(Vector3(v.uv, 0), Vector3((v.position - r.min()) / r.size(), 0), 1e-4f)) << c.what;
    }
}

TEST_F(UiGraphics, TextSitsOnItsAnchorAndWrapsWithinTheRect) {
    const gl::FontAtlas* atlas = FontCache::Get("");
    // Fatal, because the atlas is dereferenced for the line height below.
    ASSERT_NE(atlas, nullptr) << "the default font (DejaVu Sans) is needed";
    Text* text = Add<Text>("Label", canvas->transform(), {20, 10, 160, 80});
    text->fontSize = 16;
    text->text = "Hi";
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Atlas metrics are in pixels at the atlas's own size, so they are scaled to the font size of
    // 16.
    float lineHeight = atlas->lineHeight() * 16 / atlas->pixelSize();
    // The anchors run row by row from the upper left: the remainder by 3 picks the column and the
    // quotient picks the row. Anchor 5 is the middle row, right column.
    for (int anchor = 0; anchor < 9; ++anchor) {
        text->alignment = TextAnchor(anchor);
        UiMesh mesh;
        text->PopulateMesh(mesh);
        // Two glyphs with four vertices each.
        ASSERT_EQ(mesh.vertices.size(), 8u);
        Vector2 low(1e9f), high(-1e9f);
        for (const UiVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        Rect r = text->rectTransform()->rect();
        // The line box: within a few pixels of the glyphs' own bounds.
        float expectedCentreX = anchor % 3 == 0 ? r.x + 8 : anchor % 3 == 1 ? r.center().x : r.x + r.width - 8;
        // The top of the single line is the rect's top, half a line above its centre, or one full
        // line above its bottom.
        float lineTop = anchor / 3 == 0 ? r.y + r.height : anchor / 3 == 1 ? r.center().y + lineHeight / 2 : r.y + lineHeight;
        // The side columns expect the text's centre 8 units in from the edge. The wide tolerance
        // leaves room for the real glyph widths.
        EXPECT_NEAR((low.x + high.x) / 2, expectedCentreX, 6) << "anchor " << anchor;
        EXPECT_LE(high.y, lineTop + 0.5f) << "anchor " << anchor;
        EXPECT_GE(low.y, lineTop - lineHeight - 0.5f) << "anchor " << anchor;
    }

    text->alignment = TextAnchor::UpperLeft;
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    text->text = "one two three four five six seven eight nine ten eleven twelve";
    // Two and a half lines of height: two lines fit whole and the third only by half, so it has to
    // go.
    text->rectTransform()->SetSizeDelta({160, 2.5f * lineHeight});
    UiMesh wrapped;
    text->PopulateMesh(wrapped);
    Rect r = text->rectTransform()->rect();
    const int lines = 2;
    for (const UiVertex& v : wrapped.vertices) {
        // The right edge checks the wrapping, the lower bound checks the dropped lines.
        EXPECT_LE(v.position.x, r.x + r.width + 0.5f);
        EXPECT_GE(v.position.y, r.y + r.height - float(lines) * lineHeight - 0.5f) << "lines past the bottom are dropped";
    }
    text->verticalOverflow = VerticalWrapMode::Overflow;
    UiMesh overflowing;
    text->PopulateMesh(overflowing);
    // More vertices show that the text really was longer than two lines, so the earlier bound was
    // not met merely by a short text.
    EXPECT_GT(overflowing.vertices.size(), wrapped.vertices.size());
}

TEST_F(UiGraphics, DrawListFollowsTheHierarchyAndBatchesByTextureAndClip) {
    Image* back = Add<Image>("Back", canvas->transform(), {0, 0, 200, 100});
    Image* panel = Add<Image>("Panel", canvas->transform(), {10, 10, 100, 50});
    // An inactive object must add nothing; drawn, it would put six more indices into the first
    // batch.
    Add<Image>("Hidden", canvas->transform(), {0, 0, 10, 10})->gameObject()->SetActive(false);
    Text* label = Add<Text>("Label", panel->transform(), {0, 0, 100, 50});
    label->text = "A";
    label->fontSize = 20;
    // The mask clips the panel's children but not the panel's own image, which can therefore still
    // share a batch with Back.
    panel->gameObject()->AddComponent<RectMask2D>();
    // Reaches past the panel's right and top edges, covering x 60 to 160 and y 35 to 85 against
    // the panel's 10 to 110 and 10 to 60.
    Image* clipped = Add<Image>("Clipped", panel->transform(), {50, 25, 100, 50});
    Image* top = Add<Image>("Top", canvas->transform(), {150, 50, 40, 40});
    back->color = Color{1, 0, 0, 1};
    top->color = Color{0, 0, 1, 1};
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    clipped->color = Color{1, 1, 1, 0.5f};

    UiDrawList list = Draw();
    // Fatal, because the checks below index all three batches.
    ASSERT_EQ(list.batches.size(), 3u);
    // Back and Panel share the white texture; under the mask, the label and the clipped child
    // share the font (the child on its solid block); Top.
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].texture.kind, UiTexture::Kind::Font);
    ASSERT_TRUE(list.batches[1].clip.has_value());
    EXPECT_FALSE(list.batches[2].clip.has_value());
    // The panel's rect in normalised device coordinates of the 200 x 100 screen.
    EXPECT_TRUE(ApproxEqual(Vector3(list.batches[1].clip->x, list.batches[1].clip->y, 0), {-0.9f, -0.8f, 0}, 1e-5f));
    // Pixels map to the range -1 to 1, with the minimum in x, y and the maximum in z, w. The right
    // edge is 110 / 200 * 2 - 1 = 0.1 and the top is 60 / 100 * 2 - 1 = 0.2.
    EXPECT_TRUE(ApproxEqual(Vector3(list.batches[1].clip->z, list.batches[1].clip->w, 0), {0.1f, 0.2f, 0}, 1e-5f));

    EXPECT_EQ(list.vertices.front().color, back->color);
    EXPECT_EQ(list.vertices.back().color, top->color) << "the last sibling draws last";
    // Back owns vertices 0 to 3, so vertex 4 is the panel's first.
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 0.5f) << "group alpha";
    const UiBatch& masked = list.batches[1];
    // The last index of the masked batch belongs to Clipped, which draws after the label.
    const UiDrawVertex& child = list.vertices[list.indices[masked.indexStart + masked.indexCount - 1]];
    EXPECT_FLOAT_EQ(child.color.a, 0.25f) << "colour alpha times the group's";
    EXPECT_EQ(child.uv, masked.texture.font->solidUv()) << "an untextured quad samples the font's solid block";
    EXPECT_TRUE(ApproxEqual(list.vertices.front().position, {0, 0, 0})) << "world space is screen pixels";

    // A mask that shows nothing leaves its children out, and a graphic of zero size (the mask
    // itself) is not drawn: two white quads remain, one batch.
    Vector2 panelSize = panel->rectTransform()->sizeDelta();
    panel->rectTransform()->SetSizeDelta({0, 0});
    UiDrawList empty = Draw();
    // With the masked batch gone, Back and Top become neighbours with the same texture and no
    // clip, so they merge.
    ASSERT_EQ(empty.batches.size(), 1u);
    EXPECT_EQ(empty.indices.size(), 12u);
    // The size is restored so that the next count depends on the group's alpha alone.
    panel->rectTransform()->SetSizeDelta(panelSize);
    // A transparent group leaves its whole subtree out, a graphic of zero alpha itself.
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(Draw().indices.size(), 12u);
    back->color.a = 0;
    // Only Top's quad is left.
    EXPECT_EQ(Draw().indices.size(), 6u);
}

TEST_F(UiGraphics, SetNativeSizeReadsTheSpriteFile) {
    Image* image = Add<Image>("Sprite", canvas->transform(), {0, 0, 10, 10});
    // Stretched anchors make the size delta differ from the real size, so the 4 x 2 result is
    // reached only if the anchors collapse as well.
    image->rectTransform()->SetAnchorMax({1, 1});
    image->sprite = "UI/TwoTone";
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(4, 2));
    EXPECT_EQ(image->rectTransform()->anchorMax(), Vector2(0, 0)) << "anchors collapse to a point";
    LogCapture log;
    image->sprite = "UI/Missing";
    image->SetNativeSize();
    // A sprite that cannot be found keeps the previous size and is named in the log.
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(4, 2));
    EXPECT_TRUE(log.Contains("UI/Missing"));
}
