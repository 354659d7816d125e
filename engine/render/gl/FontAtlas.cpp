/*
 * Bakes a TrueType font into a coverage bitmap with stb_truetype and lays out UTF-8 text as quads
 * that point into it. Load() comes first: it fills the bitmap, the glyph table and the metrics.
 * Upload() then makes a GL texture from the bitmap, while LayoutText() needs only the CPU data.
 * The layout decodes the text, splits it into lines and places the glyphs, scaling the baked
 * metrics to the requested size.
 */
#include "engine/render/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::gl {
namespace {
// Lies outside the baked ranges, so malformed input ends up drawn as the fallback glyph.
constexpr uint32_t REPLACEMENT = 0xFFFD;
constexpr uint32_t FALLBACK_GLYPH = '?';
constexpr int MAX_ATLAS_SIDE = 4096;
constexpr float MIN_PIXEL_SIZE = 4;
constexpr float MAX_PIXEL_SIZE = 256;

// Latin-1 without the C1 control block.
struct CodepointRange {
    int first;
    int count;
};
// Covers 32 to 126 and 160 to 255. A count above 96 would overrun a row of the packed array in
// Load(), and a code point above 255 the glyph table.
constexpr CodepointRange BAKED_RANGES[] = {{32, 95}, {160, 96}};

// Decodes one UTF-8 sequence at `i` and moves past it; malformed input gives U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    // Plain char may be signed; the cast keeps bytes from 0x80 up positive for the comparisons.
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    // The lead byte's high bits give the number of bytes to follow. A stray continuation byte or
    // an impossible lead gives -1.
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return REPLACEMENT;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9 that is
    // 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t codepoint = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh as the start of the next
        // character.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return REPLACEMENT;
        codepoint = (codepoint << 6) | (byte(i++) & 0x3F);
    }
    return codepoint;
}

// A half-open range of indices into the decoded code points, not into the UTF-8 bytes.
struct Line {
    size_t begin;
    size_t end;
    float width;
};
}  // namespace

const std::vector<std::string>& FontAtlas::DefaultFontCandidates() {
    static const std::vector<std::string> candidates = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian and Ubuntu: fonts-dejavu-core
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    return candidates;
}

std::string FontAtlas::FindFont(const std::vector<std::string>& candidates) {
    // With an error code the check does not throw on a path it cannot examine; the search just
    // goes on.
    std::error_code error;
    for (const std::string& path : candidates)
        if (std::filesystem::is_regular_file(path, error)) return path;
    Log::Error("font: none of these exists: {} (Debian package fonts-dejavu-core)", fmt::join(candidates, ", "));
    return {};
}

// A failed call leaves the atlas empty even if it held a font before: the reset comes first, and
// members are filled only once packing has succeeded.
bool FontAtlas::Load(const std::string& path, float pixelSize) {
    *this = FontAtlas();
    // Written as a negated range so that NaN is rejected too.
    if (!(pixelSize >= MIN_PIXEL_SIZE && pixelSize <= MAX_PIXEL_SIZE)) {
        Log::Error("font '{}': pixel size {} outside {}..{}", path, pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font '{}': cannot open", path);
        return false;
    }
    std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Error("font '{}': not a TrueType font", path);
        return false;
    }

    // One row per baked range; 96 is the larger of the two counts.
    stbtt_packedchar packed[std::size(BAKED_RANGES)][96];
    stbtt_pack_range ranges[std::size(BAKED_RANGES)] = {};
    for (size_t r = 0; r < std::size(BAKED_RANGES); ++r) {
        ranges[r].font_size = pixelSize;
        ranges[r].first_unicode_codepoint_in_range = BAKED_RANGES[r].first;
        ranges[r].num_chars = BAKED_RANGES[r].count;
        ranges[r].chardata_for_range = packed[r];
    }
    // Smallest square that holds every glyph, so small text sizes stay cheap.
    int side = 128;
    bool packedAll = false;
    // The side doubles before each try, so the sizes run from 256 to 4096.
    while (!packedAll && side < MAX_ATLAS_SIDE) {
        side *= 2;
        std::vector<uint8_t> bitmap(size_t(side) * size_t(side), 0);
        stbtt_pack_context context;
        // Stride 0 means tightly packed rows. The padding of 1 keeps filtering at a glyph's edge
        // from picking up its neighbour.
        if (!stbtt_PackBegin(&context, bitmap.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&context, 2, 1);  // horizontal oversampling: sharper at small sizes
        packedAll = stbtt_PackFontRanges(&context, data.data(), 0, ranges, int(std::size(ranges))) != 0;
        stbtt_PackEnd(&context);
        if (packedAll) _bitmap = std::move(bitmap);
    }
    if (!packedAll) {
        Log::Error("font '{}': glyphs at {} px do not fit a {}x{} atlas", path, pixelSize, side, side);
        return false;
    }
    // A solid block below the glyphs: untextured quads sample it, so they draw in one batch
    // with the text.
    int height = side + SOLID_BLOCK;
    // The row length stays the same, so adding rows at the end leaves the packed glyphs where they
    // are.
    _bitmap.resize(size_t(side) * size_t(height), 0);
    for (int y = side; y < height; ++y) std::fill_n(&_bitmap[size_t(y) * size_t(side)], SOLID_BLOCK, uint8_t(255));
    // The block fills the bitmap's last rows, which are the lowest v. With side 256 and height 260
    // its centre is (2/256, 2/260).
    _solidUv = {float(SOLID_BLOCK) * 0.5f / float(side), float(SOLID_BLOCK) * 0.5f / float(height)};
    _bitmapWidth = side;
    _bitmapHeight = height;

    for (size_t r = 0; r < std::size(BAKED_RANGES); ++r) {
        for (int k = 0; k < BAKED_RANGES[r].count; ++k) {
            const stbtt_packedchar& c = packed[r][k];
            // stb_truetype measures y downward from the baseline and the bitmap from its top.
            Glyph& g = _glyphs[size_t(BAKED_RANGES[r].first + k)];
            // yoff2 is the glyph's lower edge measured downward, so its negative is the quad's
            // bottom with y up. For yoff -30 and yoff2 8 the quad starts at -8 and is 38 high.
            g.offset = {c.xoff, -c.yoff2};
            // Taken from the offsets and not from the texel box, which is twice as wide because of
            // the oversampling.
            g.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            if (c.x1 <= c.x0 || c.y1 <= c.y0) g.size = glm::vec2(0.0f);  // no ink (space): no quad
            // v runs upward while bitmap rows run downward, so the box's bottom row y1 gives the
            // smaller v.
            g.uvMin = {float(c.x0) / float(side), 1.0f - float(c.y1) / float(height)};
            g.uvMax = {float(c.x1) / float(side), 1.0f - float(c.y0) / float(height)};
            g.advance = c.xadvance;
            _present[size_t(BAKED_RANGES[r].first + k)] = true;
        }
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // This scale makes ascent minus descent equal pixelSize. Descent is negative, so subtracting
    // it in the line height adds its depth.
    float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    _ascent = float(ascent) * scale;
    _descent = float(descent) * scale;
    _lineHeight = float(ascent - descent + lineGap) * scale;
    // IsLoaded() tests this value, so it is set once everything else is in place.
    _pixelSize = pixelSize;
    return true;
}

bool FontAtlas::Upload() {
    if (!IsLoaded()) {
        Log::Error("font atlas: nothing baked to upload");
        return false;
    }
    _texture = Texture::Create(_bitmapWidth, _bitmapHeight, TextureFormat::R8, _bitmap.data(), "font atlas");
    return _texture.IsValid();
}

const Glyph* FontAtlas::Find(uint32_t codepoint) const {
    // The range check must come first: code points reach far beyond the 256 entries.
    return codepoint < _present.size() && _present[codepoint] ? &_glyphs[codepoint] : nullptr;
}

const Glyph* FontAtlas::GlyphFor(uint32_t codepoint) const {
    // A tab is as wide as one space; there are no tab stops.
    if (codepoint == '\t') codepoint = ' ';
    const Glyph* glyph = Find(codepoint);
    return glyph ? glyph : Find(FALLBACK_GLYPH);
}

float FontAtlas::Advance(uint32_t codepoint, float scale) const {
    const Glyph* glyph = GlyphFor(codepoint);
    return glyph ? glyph->advance * scale : 0.0f;
}

TextLayout FontAtlas::LayoutText(std::string_view text, float size, float maxWidth, TextAlign align) const {
    TextLayout layout;
    if (!IsLoaded() || size <= 0) return layout;
    // With a font baked at 48, text of size 24 uses half of each baked measure.
    float scale = size / _pixelSize;

    std::vector<uint32_t> codepoints;
    // Each code point takes at least one byte, so the byte count is enough room.
    codepoints.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t c = NextCodepoint(text, i);
        // Dropping '\r' makes "\r\n" break the line once.
        if (c == '\n' || c == '\t' || c >= 32) codepoints.push_back(c);  // other control characters draw nothing
    }

    // Width of [begin, end) without its trailing spaces: a line ends at its last visible glyph.
    auto width = [&](size_t begin, size_t end) {
        while (end > begin && (codepoints[end - 1] == ' ' || codepoints[end - 1] == '\t')) --end;
        float w = 0;
        for (size_t k = begin; k < end; ++k) w += Advance(codepoints[k], scale);
        return w;
    };

    std::vector<Line> lines;
    size_t lineBegin = 0;
    size_t lastSpace = SIZE_MAX;  // last break opportunity on the current line
    float pen = 0;
    // Runs one step past the end, so the last line is closed like one ending in '\n'. Text ending
    // in '\n' therefore gets a further, empty line.
    for (size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == '\n') {
            lines.push_back({lineBegin, i, width(lineBegin, i)});
            lineBegin = i + 1;
            lastSpace = SIZE_MAX;
            pen = 0;
            continue;
        }
        uint32_t c = codepoints[i];
        float advance = Advance(c, scale);
        if (c == ' ' || c == '\t') {
            // Spaces never wrap by themselves: they hang past the edge until a word follows.
            lastSpace = i;
            pen += advance;
            continue;
        }
        // With maxWidth 50 and every character 10 wide, "abc def" overflows at 'e' (50 + 10). The
        // line "abc" is closed with width 30, the next begins at 'd' with the pen at 10, and 'e'
        // then fits. The test on i leaves at least one character on a line, however narrow
        // maxWidth is.
        if (maxWidth > 0 && pen + advance > maxWidth && i > lineBegin) {
            float before = lastSpace != SIZE_MAX ? width(lineBegin, lastSpace) : 0.0f;
            if (before > 0) {  // leading spaces alone do not make a line
                lines.push_back({lineBegin, lastSpace, before});
                // The space at the break belongs to neither line.
                lineBegin = lastSpace + 1;
                lastSpace = SIZE_MAX;
                // The characters since that space have moved to the new line, so the pen restarts
                // at their width.
                pen = width(lineBegin, i);
            }
            // The rest of the word alone may still be too wide: break inside it.
            if (pen + advance > maxWidth && i > lineBegin) {
                lines.push_back({lineBegin, i, pen});
                lineBegin = i;
                lastSpace = SIZE_MAX;
                pen = 0;
            }
        }
        pen += advance;
    }

    for (const Line& line : lines) layout.size.x = std::max(layout.size.x, line.width);
    layout.lineCount = int(lines.size());
    layout.size.y = float(lines.size()) * _lineHeight * scale;
    float alignWidth = maxWidth > 0 ? maxWidth : layout.size.x;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        float x = align == TextAlign::Left     ? 0.0f
                  : align == TextAlign::Center ? (alignWidth - line.width) * 0.5f
                                               : alignWidth - line.width;
        // The block's top is at size.y. With line height 12, ascent 9 and scale 1, two lines have
        // their baselines at 24 - 9 = 15 and at 3.
        float baseline = layout.size.y - _ascent * scale - float(n) * _lineHeight * scale;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Glyph* glyph = GlyphFor(codepoints[k]);
            if (!glyph) continue;
            if (glyph->size.x > 0 && glyph->size.y > 0) {
                glm::vec2 min = glm::vec2(x, baseline) + glyph->offset * scale;
                layout.quads.push_back({min, min + glyph->size * scale, glyph->uvMin, glyph->uvMax});
            }
            // Outside the ink test, so spaces still move the pen.
            x += glyph->advance * scale;
        }
    }
    return layout;
}

}  // namespace engine::gl
