/*
 * Turns a string into tinted glyph quads on the CPU and hands them to the renderer as one
 * alpha-blended draw. WorldBounds() and CollectDraws() both go through Geometry(), which lays the
 * text out again only when one of its inputs changed and then raises _layoutVersion.
 * CollectDraws() compares that version with the one last uploaded to decide whether the GPU mesh
 * needs refilling. The baked font and its texture are function-local statics shared by all texts.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(TextMesh);

namespace {
constexpr float BAKED_SIZE = 48;  // pixels; larger text is scaled up from this
constexpr int DEFAULT_FONT_SIZE = 10;

// The font, baked once on the CPU; null (reported once) when it cannot be found or read.
// Never destroyed: shared by every text.
const gl::FontAtlas* Font() {
    // The initialiser runs once, so a failure is remembered as null too: the font is not looked
    // for again while the program runs.
    static const gl::FontAtlas* font = []() -> const gl::FontAtlas* {
        std::string path = gl::FontAtlas::FindFont();
        auto* atlas = new gl::FontAtlas;
        if (path.empty() || !atlas->Load(path, BAKED_SIZE)) {
            Log::Error("TextMesh: no font; text is not drawn");
            delete atlas;
            return nullptr;
        }
        return atlas;
    }();
    return font;
}

// The glyph coverage as the alpha of white texels, for the Transparent shader.
Texture2D* FontTexture(const gl::FontAtlas& font) {
    // The font passed on the first call fixes the texture; later calls return it without looking
    // at their argument.
    static Texture2D* texture = [&font] {
        gl::Image image{font.bitmapWidth(), font.bitmapHeight(), {}};
        image.pixels.reserve(font.bitmap().size() * 4);
        for (uint8_t coverage : font.bitmap()) image.pixels.insert(image.pixels.end(), {255, 255, 255, coverage});
        auto* t = new Texture2D(std::move(image));
        // The default wrap mode is Repeat, with which filtering at the atlas border would blend in
        // texels from the opposite edge.
        t->SetWrapMode(TextureWrapMode::Clamp);
        return t;
    }();
    return texture;
}
}  // namespace

TextMesh::TextMesh() { _layout.name = "text"; }

TextMesh::~TextMesh() = default;

const gl::Mesh& TextMesh::Geometry() {
    // The key must hold every field the layout reads; one left out could change without the quads
    // following.
    Key key{text, characterSize, fontSize, anchor, alignment, color};
    if (_hasLayout && key == _laidOut) return _layout;
    // Recorded before the early return below, so an empty result is cached like any other.
    _laidOut = key;
    _hasLayout = true;
    ++_layoutVersion;
    _layout.positions.clear();
    _layout.uvs.clear();
    _layout.colors.clear();
    _layout.indices.clear();
    const gl::FontAtlas* font = Font();
    if (!font || text.empty()) {
        _layout.RecalculateBounds();
        return _layout;
    }
    float size = float(fontSize > 0 ? fontSize : DEFAULT_FONT_SIZE);
    // A width of 0 turns wrapping off, so only '\n' breaks lines. The cast relies on TextAlignment
    // and gl::TextAlign listing left, centre and right in the same order.
    gl::TextLayout layout = font->LayoutText(text, size, 0, gl::TextAlign(int(alignment)));
    float scale = characterSize / float(DEFAULT_FONT_SIZE);  // layout pixels to world units
    // The anchors are numbered row by row, three to a row: MiddleRight is 5, giving column 2 and
    // row 1.
    int column = int(anchor) % 3, row = int(anchor) / 3;
    // Moves the anchor point to the object's origin. The layout has y up from its bottom edge, so
    // row 0 (upper) shifts down by the full height, row 1 by half and row 2 not at all.
    Vector2 origin{-layout.size.x * 0.5f * float(column), -layout.size.y * (1.0f - 0.5f * float(row))};
    glm::vec4 tint{color.r, color.g, color.b, color.a};
    for (const gl::GlyphQuad& q : layout.quads) {
        Vector2 lo = (q.min + origin) * scale, hi = (q.max + origin) * scale;
        // Index of this quad's first corner; the six indices below are relative to it.
        uint32_t k = uint32_t(_layout.positions.size());
        // Counter-clockwise seen from -z, where a camera looking along +z stands.
        _layout.positions.insert(_layout.positions.end(),
                                 {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
        _layout.uvs.insert(_layout.uvs.end(),
                           {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}});
        _layout.colors.insert(_layout.colors.end(), 4, tint);
        _layout.indices.insert(_layout.indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    _layout.RecalculateBounds();
    return _layout;
}

std::optional<gl::Bounds> TextMesh::WorldBounds() {
    const gl::Mesh& geometry = Geometry();
    // Text without ink, such as spaces alone, has no quads and so no bounds.
    if (geometry.positions.empty()) return std::nullopt;
    return TransformBounds(geometry.bounds(), transform()->localToWorldMatrix());
}

void TextMesh::CollectDraws(const CameraView&, std::vector<DrawItem>& out) {
    const gl::Mesh& geometry = Geometry();
    const gl::FontAtlas* font = Font();
    if (geometry.positions.empty() || !font) return;
    gl::Mesh* mesh = _gpu.get();
    // Refills when the slot holds no mesh or the layout has moved on since the last upload.
    if (!mesh || _uploadedVersion != _layoutVersion) {
        mesh = mesh ? mesh : &_gpu.Make();
        mesh->name = "text on " + name();
        mesh->positions = geometry.positions;
        mesh->uvs = geometry.uvs;
        mesh->colors = geometry.colors;
        mesh->indices = geometry.indices;
        // Set before the upload, so a failed one is not repeated for the same layout while the
        // slot keeps its mesh.
        _uploadedVersion = _layoutVersion;
        if (!mesh->Upload()) return;
    }
    if (!mesh->IsUploaded()) return;
    _material.SetMainTexture(FontTexture(*font));
    DrawItem& item = out.emplace_back();
    item.renderer = this;
    item.mesh = mesh;
    item.material = &_material;
    item.model = transform()->localToWorldMatrix();
}

void TextMesh::SerializeFields(Archive& archive) {
    archive.Field("text", text);
    archive.Field("characterSize", characterSize);
    archive.Field("fontSize", fontSize);
    archive.Field("anchor", anchor);
    archive.Field("alignment", alignment);
    archive.Field("color", color);
}

}  // namespace engine
