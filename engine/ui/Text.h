#pragma once
// A label (Unity's Text): UTF-8 text in a font atlas, aligned in its rect on nine anchors,
// wrapped at the rect's width (or overflowing it), lines that do not fit the height dropped (or
// overflowing it). No best fit: the size is fontSize canvas units.
#include <string>

#include "engine/render/TextMesh.h"  // TextAnchor, shared with 3D text as in Unity
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // resource path of a .ttf, empty for the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    void PopulateMesh(UiMesh& mesh) const override;
    UiTexture mainTexture() const override;
    SERIALIZE_FIELDS(Text, Graphic);

private:
    // The last layout, kept while its inputs stay the same (text rarely changes between frames).
    struct Cache {
        std::string text;
        const gl::FontAtlas* atlas = nullptr;
        int fontSize = 0;
        float width = -1;
        gl::TextAlign align = gl::TextAlign::Left;
        gl::TextLayout layout;
    };
    const gl::TextLayout& Layout(const gl::FontAtlas& atlas, float width, gl::TextAlign align) const;
    mutable Cache _cache;
};

}  // namespace engine
