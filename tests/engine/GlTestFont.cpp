// Font baking and text layout; the last test draws a glyph to check the atlas orientation.
#include "GlTestContext.h"

#include <numeric>

#include "engine/core/Log.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/Mesh.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Shader.h"

using namespace engine;
using namespace engine::gl;
using namespace gltest;

namespace {
// Bakes one font at 32 pixels for the whole suite and compares layouts with advances read back
// from the same atlas, so widths need no hard-coded numbers. The fixture loads the atlas once the
// GL context is open and frees it before the context goes. The layout checks read quads on the
// CPU, while the last test carries a glyph through mesh, shader and render target to pixels.
constexpr float BAKED = 32;

class GlFont : public GlTest {
protected:
    // A static method hides the base one instead of overriding it, so the base must be called by
    // hand; without that call no context would exist for Upload.
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        atlas = std::make_unique<FontAtlas>();
        std::string path = FontAtlas::FindFont();
        // With no font found the atlas stays unloaded, and SetUp then fails each test with a
        // readable message.
        if (!path.empty()) atlas->Load(path, BAKED);
    }
    static void TearDownTestSuite() {
        // The atlas can own a GL texture after Upload, so it goes while the context is still
        // alive.
        atlas.reset();
        GlTest::TearDownTestSuite();
    }
    void SetUp() override {
        GlTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so the bodies can use the
        // atlas without checking it again.
        ASSERT_TRUE(atlas->IsLoaded()) << "DejaVu Sans not found or not baked";
    }
    // Takes one glyph per byte, so the text must be ASCII and baked: Find's result is dereferenced
    // unchecked. The sum is in baked pixels and matches a layout only at size BAKED.
    float Advances(std::string_view ascii) const {
        return std::accumulate(ascii.begin(), ascii.end(), 0.0f,
                               [&](float sum, char c) { return sum + atlas->Find(uint8_t(c))->advance; });
    }
    static inline std::unique_ptr<FontAtlas> atlas;
};
}  // namespace

TEST(GlFontFiles, MissingFontsAreNamedInTheError) {
    LogCapture log;
    EXPECT_EQ(FontAtlas::FindFont({"no/such/a.ttf", "no/such/b.ttf"}), "");
    EXPECT_TRUE(log.Contains("no/such/a.ttf, no/such/b.ttf"));
    FontAtlas atlas;
    EXPECT_FALSE(atlas.Load("no/such/a.ttf", 32));
    // This file exists but holds no font, so the failure comes from parsing and not from opening.
    EXPECT_FALSE(atlas.Load(std::string(XENOSCAN_SOURCE_DIR) + "/CMakeLists.txt", 32));
    EXPECT_TRUE(log.Contains("not a TrueType font"));
    EXPECT_FALSE(atlas.IsLoaded());
    EXPECT_TRUE(atlas.LayoutText("text", 32).quads.empty());
}

TEST_F(GlFont, BakesLatin1WithSaneMetrics) {
    for (uint32_t c : {uint32_t('A'), uint32_t('~'), 0xE9u /* é */, 0xFFu /* ÿ */})
        EXPECT_NE(atlas->Find(c), nullptr) << c;
    EXPECT_EQ(atlas->Find(0x80), nullptr);  // C1 controls are not baked
    EXPECT_EQ(atlas->Find(0x4E2D), nullptr);
    EXPECT_GT(atlas->ascent(), BAKED * 0.6f);
    EXPECT_LT(atlas->descent(), 0.0f);
    // Descent is negative, so the subtraction gives the full height from lowest to highest point;
    // a smaller line height would let lines overlap.
    EXPECT_GE(atlas->lineHeight(), atlas->ascent() - atlas->descent());
    EXPECT_GT(atlas->Find('W')->advance, atlas->Find('i')->advance);
    // A space moves the pen but has no area, which is why layouts hold no quad for it.
    EXPECT_EQ(atlas->Find(' ')->size, glm::vec2(0.0f));
    ASSERT_TRUE(atlas->Upload());
    EXPECT_EQ(atlas->texture().format(), TextureFormat::R8);
    EXPECT_EQ(atlas->texture().width(), atlas->bitmapWidth());
}

TEST_F(GlFont, SingleLineMeasuresItsAdvances) {
    TextLayout layout = atlas->LayoutText("Hello, World", BAKED);
    EXPECT_EQ(layout.lineCount, 1);
    EXPECT_FLOAT_EQ(layout.size.x, Advances("Hello, World"));
    EXPECT_FLOAT_EQ(layout.size.y, atlas->lineHeight());
    EXPECT_EQ(layout.quads.size(), 11u);  // the space has no quad
    for (const GlyphQuad& q : layout.quads) {
        EXPECT_GE(q.min.y, -0.5f);
        EXPECT_LE(q.max.y, layout.size.y + 0.5f);
    }
    // Doubling the size must double every measure exactly, so layout may not round to whole
    // pixels. Quad 3 is the second "l" of "Hello".
    TextLayout doubled = atlas->LayoutText("Hello, World", BAKED * 2);
    EXPECT_FLOAT_EQ(doubled.size.x, layout.size.x * 2);
    EXPECT_FLOAT_EQ(doubled.quads[3].max.x, layout.quads[3].max.x * 2);
}

TEST_F(GlFont, LongLineWrapsAtSpacesWithinTheWidth) {
    const char* text = "the quick brown fox jumps over the lazy dog";
    // One spare pixel keeps float rounding from pushing "brown" down a line, yet is too little for
    // " fox".
    float maxWidth = Advances("the quick brown") + 1;
    TextLayout layout = atlas->LayoutText(text, BAKED, maxWidth);
    EXPECT_EQ(layout.lineCount, 3);  // "the quick brown" / "fox jumps over" / "the lazy dog"
    EXPECT_FLOAT_EQ(layout.size.x, Advances("the quick brown"));
    EXPECT_FLOAT_EQ(layout.size.y, 3 * atlas->lineHeight());
    // 43 characters less 8 spaces leave 35 quads.
    EXPECT_EQ(layout.quads.size(), 35u);
    // "fox" starts the second line at the left edge, one line below "the".
    const GlyphQuad& t = layout.quads[0];
    // "the", "quick" and "brown" give 3 + 5 + 5 = 13 quads, so index 13 is the "f" of "fox".
    const GlyphQuad& f = layout.quads[13];
    EXPECT_NEAR(f.min.x, atlas->Find('f')->offset.x, 1e-4f);
    // Taking away each glyph's own offset leaves the two baselines. Y points up, so the first line
    // is the higher one and the difference is positive.
    EXPECT_NEAR(t.min.y - atlas->Find('t')->offset.y - (f.min.y - atlas->Find('f')->offset.y), atlas->lineHeight(),
                1e-3f);
}

TEST_F(GlFont, BreaksOnNewlinesAndInsideWordsWiderThanTheLine) {
    // The empty line between the two newlines counts as well, giving 4.
    EXPECT_EQ(atlas->LayoutText("one\ntwo\n\nfour", BAKED).lineCount, 4);
    EXPECT_FLOAT_EQ(atlas->LayoutText("ab\nabcd", BAKED).size.x, Advances("abcd"));
    float maxWidth = Advances("mmm") + 1;
    // Nine letters without a space, three to a line, can only fit by breaking inside the word.
    TextLayout layout = atlas->LayoutText("mmmmmmmmm", BAKED, maxWidth);
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_LE(layout.size.x, maxWidth);
    EXPECT_EQ(atlas->LayoutText("a b", BAKED, 0.5f).lineCount, 2);  // narrower than a glyph: one per line
    EXPECT_EQ(atlas->LayoutText("", BAKED).lineCount, 1);
    // Spaces at the end may hang past the width without opening a second line.
    EXPECT_EQ(atlas->LayoutText("trailing spaces      ", BAKED, Advances("trailing spaces") + 1).lineCount, 1);
}

TEST_F(GlFont, AlignmentShiftsEachLineWithinTheWidth) {
    const float maxWidth = 300;
    TextLayout left = atlas->LayoutText("ab\nabcd", BAKED, maxWidth, TextAlign::Left);
    TextLayout center = atlas->LayoutText("ab\nabcd", BAKED, maxWidth, TextAlign::Center);
    TextLayout right = atlas->LayoutText("ab\nabcd", BAKED, maxWidth, TextAlign::Right);
    ASSERT_EQ(left.quads.size(), 6u);
    float first = Advances("ab"), second = Advances("abcd");
    // The same glyph is compared in both layouts, so its offset cancels and only the line's shift
    // remains.
    EXPECT_NEAR(right.quads[0].min.x - left.quads[0].min.x, maxWidth - first, 1e-3f);
    // The newline makes no quad, so index 2 is the "a" that starts the second line.
    EXPECT_NEAR(right.quads[2].min.x - left.quads[2].min.x, maxWidth - second, 1e-3f);
    EXPECT_NEAR(center.quads[2].min.x - left.quads[2].min.x, (maxWidth - second) / 2, 1e-3f);
    // The size reports the widest line, not the 300 pixels that were allowed.
    EXPECT_FLOAT_EQ(center.size.x, second);
    // Without a width, lines align within the widest one.
    TextLayout unbounded = atlas->LayoutText("ab\nabcd", BAKED, 0, TextAlign::Right);
    EXPECT_NEAR(unbounded.quads[0].min.x - left.quads[0].min.x, second - first, 1e-3f);
}

TEST_F(GlFont, Utf8DecodesLatin1AndReplacesTheRest) {
    TextLayout accented = atlas->LayoutText("\xC3\xA9t\xC3\xA9", BAKED);  // "été"
    EXPECT_EQ(accented.quads.size(), 3u);
    EXPECT_FLOAT_EQ(accented.size.x, 2 * atlas->Find(0xE9)->advance + atlas->Find('t')->advance);
    // The first three bytes are one valid character outside the baked range and 0xFF can't start
    // one, so each becomes a single "?".
    TextLayout foreign = atlas->LayoutText("\xE4\xB8\xAD\xFF", BAKED);  // U+4E2D, then a stray byte
    ASSERT_EQ(foreign.quads.size(), 2u);
    EXPECT_FLOAT_EQ(foreign.size.x, 2 * atlas->Find('?')->advance);
    // The literal is split because "\x01b" would be read as one hex escape. The control character
    // is dropped, not replaced by "?".
    EXPECT_EQ(atlas->LayoutText("a\x01" "b", BAKED).quads.size(), 2u);
}

TEST_F(GlFont, GlyphDrawnFromTheAtlasIsUpright) {
    // An "L" at the baked size: lit along its bottom bar, dark at the top right of its box.
    ASSERT_TRUE(atlas->Upload());
    TextLayout layout = atlas->LayoutText("L", BAKED);
    ASSERT_EQ(layout.quads.size(), 1u);
    const GlyphQuad& q = layout.quads[0];
    Mesh mesh;
    // Corners run from the bottom left, and uvMin goes with q.min; if the atlas rows ran the other
    // way, the letter would appear upside down.
    mesh.positions = {{q.min.x, q.min.y, 0}, {q.max.x, q.min.y, 0}, {q.max.x, q.max.y, 0}, {q.min.x, q.max.y, 0}};
    mesh.uvs = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh.Upload());
    RenderTarget target(WINDOW_SIZE, WINDOW_SIZE);
    ASSERT_TRUE(target.Bind());
    Clear({0, 0, 0, 1});
    Shader textured("textured", TEXTURE_VERTEX, TEXTURE_FRAGMENT);
    atlas->texture().Bind(0);
    textured.Set("uTexture", 0);
    textured.Set("uSingleChannel", 1);
    // Layout pixels straight to target pixels.
    textured.Set("uMvp", PixelSpace(WINDOW_SIZE, WINDOW_SIZE));
    mesh.DrawAll(textured);
    Image image = ReadPixels(target);
    // Layout y counts from the bottom and image rows from the top, so y 0 reads row 63. Half
    // brightness as the limit tolerates soft glyph edges.
    auto lit = [&](float x, float y) { return image.Pixel(int(x), WINDOW_SIZE - 1 - int(y)).x > 128; };
    glm::vec2 size = q.max - q.min;
    EXPECT_TRUE(lit(q.min.x + size.x * 0.7f, q.min.y + size.y * 0.08f)) << "bottom bar";
    EXPECT_TRUE(lit(q.min.x + size.x * 0.2f, q.min.y + size.y * 0.9f)) << "top of the stem";
    EXPECT_FALSE(lit(q.min.x + size.x * 0.7f, q.min.y + size.y * 0.9f)) << "empty top right";
}
