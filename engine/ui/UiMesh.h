#pragma once
// The geometry a Graphic makes, in its RectTransform's local space. GL-free: the draw list and
// the tests read it without a context.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

namespace gl {
class FontAtlas;
class Texture;
}  // namespace gl

struct UiVertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Counter-clockwise from the lower-left corner.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
    // A polygon fanned around its first point: convex, or star-shaped around that point
    // (a radial fill around its centre), the rest in order around it.
    void AddPolygon(const std::vector<UiVertex>& points);
};

// What a Graphic samples: nothing (white), a sprite by resource path, a texture someone owns
// (RawImage: a render target's colour), or a font atlas (alpha in its single channel).
struct UiTexture {
    enum class Kind { None, Sprite, Texture, Font };
    Kind kind = Kind::None;
    std::string_view sprite;  // Sprite: the Image's own path, alive while the frame is drawn
    const gl::Texture* texture = nullptr;
    const gl::FontAtlas* font = nullptr;

    friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

}  // namespace engine
