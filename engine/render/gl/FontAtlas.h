#pragma once
// A TrueType font baked at one pixel size into a single-channel texture (Latin-1), with the
// metrics and the text layout (line breaks, word wrap, alignment) the UI draws from.
//
// Layout space: pixels, y up, the text block spanning [0, size.x] x [0, size.y] with the
// first line at the top; text at another size than the baked one is scaled.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/Texture.h"

namespace engine::gl {

enum class TextAlign { Left, Center, Right };

struct Glyph {
    // Quad relative to the pen on the baseline, y up, at the baked size.
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0;
};

struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // widest line (advances, trailing spaces not counted) x all lines
    int lineCount = 0;
};

class FontAtlas {
public:
    // Where DejaVu Sans is looked for: its places on the usual Linux distributions.
    static const std::vector<std::string>& DefaultFontCandidates();
    // First existing file of `candidates`; empty, with an error naming them all, when none is.
    static std::string FindFont(const std::vector<std::string>& candidates = DefaultFontCandidates());

    // Bakes the font's Latin-1 glyphs on the CPU. False (logged) for a missing or unreadable file.
    bool Load(const std::string& path, float pixelSize);
    // Creates the texture from the baked bitmap; needs a GL context.
    bool Upload();
    bool IsLoaded() const { return _pixelSize > 0; }

    float pixelSize() const { return _pixelSize; }
    float ascent() const { return _ascent; }    // above the baseline, positive
    float descent() const { return _descent; }  // below the baseline, negative
    float lineHeight() const { return _lineHeight; }
    const Texture& texture() const { return _texture; }
    int bitmapWidth() const { return _bitmapWidth; }
    int bitmapHeight() const { return _bitmapHeight; }
    const std::vector<uint8_t>& bitmap() const { return _bitmap; }  // rows top-down
    // The centre of a block of full coverage (a solid colour in any text's batch).
    glm::vec2 solidUv() const { return _solidUv; }
    static constexpr int SOLID_BLOCK = 4;

    // Null for a code point the atlas does not hold.
    const Glyph* Find(uint32_t codepoint) const;

    // Lays out UTF-8 text at `size` pixels: '\n' breaks lines, and with maxWidth > 0 lines wrap
    // at spaces (inside a word only when it is wider than maxWidth alone). Lines are aligned
    // within maxWidth, or within the widest line when maxWidth is 0. Characters the atlas
    // lacks show as '?'.
    TextLayout LayoutText(std::string_view text, float size, float maxWidth = 0,
                          TextAlign align = TextAlign::Left) const;

private:
    float Advance(uint32_t codepoint, float scale) const;
    const Glyph* GlyphFor(uint32_t codepoint) const;

    std::array<Glyph, 256> _glyphs{};
    std::array<bool, 256> _present{};
    std::vector<uint8_t> _bitmap;
    int _bitmapWidth = 0;
    int _bitmapHeight = 0;
    glm::vec2 _solidUv{0.0f};
    float _pixelSize = 0;
    float _ascent = 0;
    float _descent = 0;
    float _lineHeight = 0;
    Texture _texture;
};

}  // namespace engine::gl
