/*
 * Turns a string into glyph quads placed in the rect. PopulateMesh picks the alignment and wrap
 * width, gets the line layout from Layout, which caches it, then works out which lines fit and
 * shifts their quads into place. mainTexture must look up the same atlas as PopulateMesh, because
 * the quads' UVs refer to it.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The returned reference points into the cache, so the next call with other inputs overwrites it.
// Any new input to LayoutText must join the comparison, or stale layouts are drawn; color is
// absent because it is applied to the quads later.
const gl::TextLayout& Text::Layout(const gl::FontAtlas& atlas, float width, gl::TextAlign align) const {
    Cache& c = _cache;
    if (c.atlas != &atlas || c.fontSize != fontSize || c.width != width || c.align != align || c.text != text) {
        c.text = text;
        c.atlas = &atlas;
        c.fontSize = fontSize;
        c.width = width;
        c.align = align;
        c.layout = atlas.LayoutText(text, float(fontSize), width, align);
    }
    return c.layout;
}

UiTexture Text::mainTexture() const {
    const gl::FontAtlas* atlas = FontCache::Get(font);
    if (!atlas) return {};
    return {UiTexture::Kind::Font, {}, nullptr, atlas};
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rectTransform = this->rectTransform();
    const gl::FontAtlas* atlas = FontCache::Get(font);
    if (!rectTransform || !atlas || text.empty() || fontSize <= 0) return;
    Rect r = rectTransform->rect();
    // The anchors count row by row, three to a row: value 5 is column 2, row 1, middle right.
    int column = int(alignment) % 3, row = int(alignment) / 3;
    gl::TextAlign align = column == 0 ? gl::TextAlign::Left : column == 1 ? gl::TextAlign::Center : gl::TextAlign::Right;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // A rect of no width still wraps (one glyph a line), as Unity's does.
    const gl::TextLayout& layout = Layout(*atlas, wrap ? std::max(r.width, 1e-3f) : 0.0f, align);

    // Atlas metrics are in its own pixel size: a line height of 40 at pixel size 32 becomes 20 at
    // fontSize 16.
    float lineHeight = atlas->lineHeight() * float(fontSize) / atlas->pixelSize();
    int lines = layout.lineCount;
    if (verticalOverflow == VerticalWrapMode::Truncate)
        lines = std::min(lines, std::max(0, int(std::floor(r.height / lineHeight + 1e-4f))));
    if (lines == 0) return;
    // Counts the kept lines, so a truncated block is still centred or bottom-aligned by what is
    // shown.
    float blockHeight = float(lines) * lineHeight;

    // Layout space has the block's top at size.y and its left at 0 (lines aligned within it).
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
    // Wrapped lines are already aligned within the rect's width. Unwrapped ones are aligned within
    // the block, so the block itself moves: 60 wide in a rect of 100, right-aligned, starts at 40.
    float left = wrap || column == 0 ? r.x : column == 1 ? r.x + (r.width - layout.size.x) * 0.5f
                                                          : r.x + r.width - layout.size.x;
    Vector2 offset(left, top - layout.size.y);
    for (const gl::GlyphQuad& q : layout.quads) {
        int line = int(std::floor((layout.size.y - (q.min.y + q.max.y) * 0.5f) / lineHeight));
        if (line >= lines) continue;
        mesh.AddQuad(q.min + offset, q.max + offset, q.uvMin, q.uvMax, color);
    }
}

void Text::SerializeFields(Archive& archive) {
    archive.Field("text", text);
    archive.Field("font", font);
    archive.Field("fontSize", fontSize);
    EnumField(archive, "alignment", alignment,
              {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight, TextAnchor::MiddleLeft,
               TextAnchor::MiddleCenter, TextAnchor::MiddleRight, TextAnchor::LowerLeft, TextAnchor::LowerCenter,
               TextAnchor::LowerRight});
    EnumField(archive, "horizontalOverflow", horizontalOverflow,
              {HorizontalWrapMode::Wrap, HorizontalWrapMode::Overflow});
    EnumField(archive, "verticalOverflow", verticalOverflow, {VerticalWrapMode::Truncate, VerticalWrapMode::Overflow});
}

REGISTER_COMPONENT(Text);

}  // namespace engine
