#pragma once
// Font atlases shared by every Text, baked on the CPU at first use (no GL context needed; the
// renderer uploads its own copy of the bitmap).
#include <string_view>

namespace engine {

namespace gl {
class FontAtlas;
}

class FontCache {
public:
    // Glyphs are baked at this size and scaled: large enough for headings on a 1080-wide canvas.
    static constexpr float BAKE_SIZE = 64;

    // `font` is a resource path of a .ttf ("Fonts/DejaVuSans"), empty for the default font.
    // Null, logged once, when the font cannot be loaded.
    static const gl::FontAtlas* Get(std::string_view font);
};

}  // namespace engine
