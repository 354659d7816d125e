/*
 * Turns the canvases' draw lists into GL draw calls. Render gathers the screen-space canvases that
 * no camera draws into one list, DrawCanvas does the same for a single canvas, and both hand over
 * to Draw. Draw resolves each batch's texture, may bake a sprite's gradient into vertex colours,
 * joins neighbouring batches into runs, moves plain triangles out of text runs, then uploads and
 * draws. The scratch vectors are members shared by these steps, so each step relies on the one
 * before it and a Draw must finish before the next begins. Textures made from sprites and font
 * atlases stay cached between frames.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/VertexAttributes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Sprites.h"

namespace engine {
namespace {
// Both programs use this vertex stage. Positions arrive in world space, so one matrix serves the
// whole list and no run needs its own transform.
constexpr const char* VERTEX_SOURCE = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uWorldToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uWorldToClip * vec4(aPosition, 1.0);
})";

// Font atlases hold coverage in their red channel: the glyph takes the vertex colour.
constexpr const char* FRAGMENT_SOURCE = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uAlphaTexture == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
})";

// Batches without a texture (plain panels): the colour alone, as the white texture would give,
// without sampling it.
constexpr const char* UNTEXTURED_FRAGMENT_SOURCE = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
})";

// How far a dropped stop may move a channel: under one of its 256 levels. The texels are a
// smooth ramp rounded to levels, so a line passes a run of them within half a level at best:
// a tighter bound would keep nearly every texel and cut the shade into strips a pixel or two
// high, each paid per 4x4 block it touches.
constexpr float GRADIENT_TOLERANCE = 0.75f / 255.0f;

// Not clamped: t outside 0..1 extrapolates, so callers keep it inside.
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Axis 0 reads u and any other value reads v, matching Gradient::axis.
float Coordinate(const UiDrawVertex& v, int axis) { return axis == 0 ? v.uv.x : v.uv.y; }

// The part of the convex polygon `in` where sign * (t - bound) >= 0, into `out`.
void ClipPolygon(const std::vector<UiDrawVertex>& in, int axis, float bound, float sign,
                 std::vector<UiDrawVertex>& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const UiDrawVertex& a = in[i];
        const UiDrawVertex& b = in[(i + 1) % in.size()];
        // Signed distances to the bound, positive on the kept side. With sign 1 and bound 0.5,
        // corners at 0.2 and 0.8 give -0.3 and 0.3, so the cut falls at t = -0.3 / -0.6 = 0.5.
        float da = sign * (Coordinate(a, axis) - bound), db = sign * (Coordinate(b, axis) - bound);
        if (da >= 0) out.push_back(a);
        // Only an edge with one end on each side is cut, so da - db is never zero here. A corner
        // exactly on the bound counts as kept and may be emitted twice, which adds just a triangle
        // without area.
        if ((da < 0) != (db < 0)) {
            float t = da / (da - db);
            // The new corner copies a's colour without interpolating it. That is exact because
            // AddGradientTriangles only clips triangles of one colour.
            UiDrawVertex& v = out.emplace_back(a);
            v.position = a.position + (b.position - a.position) * t;
            v.uv = a.uv + (b.uv - a.uv) * t;
            if (axis == 0) v.uv.x = bound;  // exactly on the stop, so it takes the stop's colour
            else v.uv.y = bound;
        }
    }
}

// Describes one float attribute of UiDrawVertex. GL records the buffer bound to GL_ARRAY_BUFFER in
// the bound vertex array, so both must be bound before the call.
void Attribute(unsigned slot, int components, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(UiDrawVertex),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

// The vertex array is bound before the buffers because it remembers the index buffer and the
// attribute pointers. Draw relies on this: it binds the vertex array and never binds the index
// buffer itself.
UiRenderer::UiRenderer()
    : _shader("ui", VERTEX_SOURCE, FRAGMENT_SOURCE), _untextured("ui untextured", VERTEX_SOURCE, UNTEXTURED_FRAGMENT_SOURCE) {
    // One opaque white texel stands for "no texture". Its address also serves as a marker: Draw
    // picks the untextured program by comparing against it.
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = gl::Texture::Create(1, 1, gl::TextureFormat::Rgba8, white, "ui white");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    gl::state::BindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    Attribute(gl::ATTRIBUTE_POSITION, 3, offsetof(UiDrawVertex, position));
    Attribute(gl::ATTRIBUTE_UV, 2, offsetof(UiDrawVertex, uv));
    Attribute(gl::ATTRIBUTE_COLOR, 4, offsetof(UiDrawVertex, color));
    gl::CheckGlError("UiRenderer setup");
}

UiRenderer::~UiRenderer() {
    if (_vao) {
        glDeleteVertexArrays(1, &_vao);
        // GL may hand the same name out again, so the tracked state must forget the deleted array
        // or a later bind could be skipped.
        gl::state::VertexArrayDeleted(_vao);
    }
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

void UiRenderer::Render() {
    gl::state::Invalidate();  // whatever ran since the cameras may have changed anything
    // Layout comes before listing, since AddCanvas takes vertices from the rects as they are
    // placed at that moment.
    Canvas::UpdateLayouts();
    _list.Clear();
    // Stays empty when no canvas qualifies, and then nothing is drawn, though the draw call count
    // is still reset to zero.
    std::optional<Matrix4x4> toClip;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        bool byCamera = canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera;
        // World-space canvases and those with a camera are left to DrawCanvas. A ScreenSpaceCamera
        // canvas without a camera is still drawn here, as an overlay.
        if (!canvas->isScreenSpace() || byCamera) continue;
        toClip = canvas->worldToClip();  // the same screen matrix for every screen-space canvas
        _list.AddCanvas(*canvas, *toClip);
    }
    _lastDrawCalls = 0;
    if (toClip) Draw(_list, *toClip, false);
}

void UiRenderer::DrawCanvas(Canvas& canvas, const Matrix4x4& worldToClip, bool depthTest) {
    // Only a canvas outside screen space is given this matrix, so its pointer events use the view
    // it was last drawn with.
    if (!canvas.isScreenSpace()) canvas.SetEventViewProjection(worldToClip);
    canvas.UpdateLayout();
    _list.Clear();
    _list.AddCanvas(canvas, worldToClip);
    _lastDrawCalls = 0;
    Draw(_list, worldToClip, depthTest);
}

// Keeps the canvas's screen placement but gives it the depth of a plane planeDistance in front of
// the camera, so a depth test can set it against the scene. The projection is applied to a point
// on the positive z axis, then divided by w.
Matrix4x4 UiRenderer::ScreenSpaceCameraMatrix(const Canvas& canvas, const Matrix4x4& projection) {
    Vector4 plane = projection * Vector4(0, 0, canvas.planeDistance, 1);
    float depth = plane.w != 0 ? plane.z / plane.w : 0;
    Matrix4x4 m = canvas.worldToClip().value_or(Matrix4x4(1.0f));
    // Every point of the canvas lands at the plane's depth (column-major: m[column][row]).
    m[0][2] = m[1][2] = m[2][2] = 0;
    // With the z row cleared, only this translation term is left, so clip z is the same for every
    // point. It equals the wanted depth after the divide as long as the canvas matrix keeps w at
    // 1.
    m[3][2] = depth;
    return m;
}

// Needs at least one stop, in ascending order. Beyond the first and last stop the end colour
// holds, as a texture clamped to its edge would give.
Color UiRenderer::Gradient::At(float t) const {
    if (t <= stops.front().first) return stops.front().second;
    if (t >= stops.back().first) return stops.back().second;
    // The first stop strictly above t. The two returns above leave t strictly between the ends, so
    // a stop exists on both sides and t1 - t0 is never zero.
    auto after = std::upper_bound(stops.begin(), stops.end(), t,
                                  [](float value, const auto& stop) { return value < stop.first; });
    const auto& [t0, c0] = *(after - 1);
    const auto& [t1, c1] = *after;
    return Lerp(c0, c1, (t - t0) / (t1 - t0));
}

// Recognises a sprite that varies along one axis only and reduces it to a few colour stops, so it
// can be drawn as vertex colours. Returns nullopt for an empty image or one that varies both ways.
// It reads every texel of a match, which is paid once per loaded sprite.
std::optional<UiRenderer::Gradient> UiRenderer::GradientOf(const gl::Image& image) {
    if (image.IsEmpty()) return std::nullopt;
    int w = image.width, h = image.height;
    auto texel = [&](int x, int y) { return &image.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]; };
    bool rows = true, columns = true;  // every row one colour; every column one colour
    for (int y = 0; y < h && (rows || columns); ++y)
        for (int x = 0; x < w; ++x) {
            rows = rows && std::memcmp(texel(x, y), texel(0, y), 4) == 0;
            columns = columns && std::memcmp(texel(x, y), texel(x, 0), 4) == 0;
        }
    if (!rows && !columns) return std::nullopt;
    Gradient gradient;
    // Rows of one colour mean the shade changes along v. A solid image passes both tests and is
    // treated as rows.
    gradient.axis = rows ? 1 : 0;
    int n = rows ? h : w;
    // Texel centres along the axis as GL counts them: v upward from the bottom row.
    std::vector<Color> colours(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Image rows are stored from the top, so k is flipped to make 0 the bottom row. Columns
        // need no flip.
        const uint8_t* p = rows ? texel(0, h - 1 - k) : texel(k, 0);
        colours[size_t(k)] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    // With n = 4 the centres are 0.125, 0.375, 0.625 and 0.875.
    auto centre = [n](int k) { return (float(k) + 0.5f) / float(n); };
    // Whether the line from texel a to texel b passes every texel between them closely enough.
    auto straight = [&](int a, int b) {
        for (int k = a + 1; k < b; ++k) {
            Color line = Lerp(colours[size_t(a)], colours[size_t(b)], float(k - a) / float(b - a));
            const Color& c = colours[size_t(k)];
            // In levels of 255: 10, 11, 11 passes, as the line is at 10.5 in the middle and 0.5
            // off. 10, 11, 10 fails, as the line stays at 10 and is 1 off, over the 0.75 allowed.
            if (std::max({std::abs(line.r - c.r), std::abs(line.g - c.g), std::abs(line.b - c.b),
                          std::abs(line.a - c.a)}) > GRADIENT_TOLERANCE)
                return false;
        }
        return true;
    };
    gradient.stops.emplace_back(centre(0), colours[0]);
    // Greedy: each run grows until the line from its start misses a texel, and its end starts the
    // next one. Neighbouring texels have nothing between them, so every pass advances. A single
    // texel skips the loop and leaves one stop.
    for (int start = 0; start < n - 1;) {
        int end = start + 1;
        while (end + 1 < n && straight(start, end + 1)) ++end;
        gradient.stops.emplace_back(centre(end), colours[size_t(end)]);
        start = end;
    }
    return gradient;
}

// The result points into _sprites and _fonts and is kept in _runs until Draw ends, so entries must
// not move or go while later batches are resolved. Whatever has no usable texture resolves to
// _white and shows in its plain colour.
UiRenderer::Resolved UiRenderer::Resolve(const UiTexture& texture) {
    switch (texture.kind) {
        case UiTexture::Kind::None: return {&_white};
        case UiTexture::Kind::Texture:
            return {texture.texture && texture.texture->IsValid() ? texture.texture : &_white};
        case UiTexture::Kind::Sprite: {
            // By sprite path, so a frame builds no file name; a new resource root reads anew.
            if (_spriteRoot != Resources::root()) {
                _sprites.clear();
                _spriteRoot = Resources::root();
            }
            auto it = _sprites.find(texture.sprite);
            if (it == _sprites.end()) {
                std::string path = Sprites::FilePath(texture.sprite);
                gl::Image image = gl::LoadImageFile(path);  // logs a failure once
                Sprite sprite;
                if (!image.IsEmpty()) {
                    sprite.texture = gl::Texture::FromImage(image, path);
                    sprite.gradient = GradientOf(image);
                }
                // A failed load is stored too, as a sprite without a texture, so the file is not
                // tried again at every draw.
                it = _sprites.emplace(std::string(texture.sprite), std::move(sprite)).first;
            }
            const Sprite& sprite = it->second;
            if (!sprite.texture.IsValid()) return {&_white};
            return {&sprite.texture, false, sprite.gradient ? &*sprite.gradient : nullptr};
        }
        case UiTexture::Kind::Font: {
            const gl::FontAtlas* font = texture.font;
            // Keyed by the atlas's address and uploaded at its first use; later draws reuse that
            // copy.
            auto it = _fonts.find(font);
            if (it == _fonts.end())
                it = _fonts.emplace(font, gl::Texture::Create(font->bitmapWidth(), font->bitmapHeight(),
                                                              gl::TextureFormat::R8, font->bitmap().data(), "ui font"))
                         .first;
            if (!it->second.IsValid()) return {&_white};
            // The flag marks a single-channel atlas: the shader then takes alpha from red and the
            // colour from the vertex.
            return {&it->second, true};
        }
    }
    return {&_white};
}

// Appends the batch's triangles, cut at the gradient's stops and coloured, to _vertices and
// _indices. The colour check runs over the whole batch before anything is written, so on false
// Draw can still copy the original indices.
bool UiRenderer::AddGradientTriangles(const UiDrawList& list, const UiBatch& batch, const Gradient& gradient) {
    const uint32_t* first = list.indices.data() + batch.indexStart;
    const uint32_t* end = first + batch.indexCount;
    // A colour that changes across a triangle times the gradient is not linear in it.
    for (const uint32_t* t = first; t + 2 < end; t += 3) {
        const Color& c = list.vertices[t[0]].color;
        if (!(list.vertices[t[1]].color == c) || !(list.vertices[t[2]].color == c)) return false;
    }
    int axis = gradient.axis;
    for (const uint32_t* t = first; t + 2 < end; t += 3) {
        const UiDrawVertex* corners[3] = {&list.vertices[t[0]], &list.vertices[t[1]], &list.vertices[t[2]]};
        float low = std::min({Coordinate(*corners[0], axis), Coordinate(*corners[1], axis), Coordinate(*corners[2], axis)});
        float high = std::max({Coordinate(*corners[0], axis), Coordinate(*corners[1], axis), Coordinate(*corners[2], axis)});
        // Slabs between the stops inside the triangle: the colour is linear across each.
        auto stop = std::upper_bound(gradient.stops.begin(), gradient.stops.end(), low,
                                     [](float value, const auto& s) { return value < s.first; });
        // With corners from 0 to 1 and stops at 0.125 and 0.875, the slabs are 0 to 0.125, 0.125
        // to 0.875, and 0.875 to 1. The second condition lets a triangle with the same coordinate
        // at every corner run once instead of vanishing.
        for (float from = low; from < high || from == low;) {
            float to = stop != gradient.stops.end() && stop->first < high ? stop->first : high;
            _polygon.assign({*corners[0], *corners[1], *corners[2]});
            // The outermost slabs need no cut on their outer side, so a triangle that crosses no
            // stop goes through unclipped.
            if (from > low) ClipPolygon(_polygon, axis, from, 1.0f, _clipped), _polygon.swap(_clipped);
            if (to < high) ClipPolygon(_polygon, axis, to, -1.0f, _clipped), _polygon.swap(_clipped);
            if (_polygon.size() >= 3) {
                // New corners go after the copy of the list's vertices that Draw made, so indices
                // taken over from other batches stay valid.
                uint32_t base = uint32_t(_vertices.size());
                for (UiDrawVertex v : _polygon) {
                    Color g = gradient.At(Coordinate(v, axis));
                    v.color = {v.color.r * g.r, v.color.g * g.g, v.color.b * g.b, v.color.a * g.a};
                    _vertices.push_back(v);
                }
                // Clipping a triangle leaves a convex polygon, so a fan from its first corner
                // covers it: five corners give three triangles.
                for (uint32_t i = 1; i + 1 < _polygon.size(); ++i)
                    _indices.insert(_indices.end(), {base, base + i, base + i + 1});
            }
            if (to >= high) break;
            from = to;
            ++stop;
        }
    }
    return true;
}

// Takes the plain triangles out of text runs so they draw without sampling the atlas. Changing the
// order is only allowed where it cannot show, so triangles are grouped by kind, and groups whose
// screen boxes overlap keep their order.
void UiRenderer::SplitPlainFromText(const Matrix4x4& worldToClip) {
    // Beyond this many groups the overlap tests would cost more than the samples they save.
    constexpr size_t MOST_GROUPS = 256;
    _splitRuns.clear();
    for (const Run& run : _runs) {
        // A font whose texture could not be made resolved to white and is not alphaOnly, so it
        // passes through here unchanged.
        if (!run.font || !run.resolved.alphaOnly) {
            _splitRuns.push_back(run);
            continue;
        }
        glm::vec2 solid = run.font->solidUv();
        _groups.clear();
        for (uint32_t t = run.indexStart; t + 2 < run.indexStart + run.indexCount; t += 3) {
            bool plain = true;
            Vector4 box{1e30f, 1e30f, -1e30f, -1e30f};
            for (uint32_t corner = 0; corner < 3; ++corner) {
                const UiDrawVertex& v = _vertices[_indices[t + corner]];
                // A plain triangle has all three corners exactly on the atlas's solid texel; the
                // comparison is exact, without tolerance.
                plain = plain && v.uv == solid;
                Vector4 clip = worldToClip * Vector4(v.position, 1.0f);
                if (clip.w <= 1e-6f) {  // behind the eye: it may cover anything
                    // The corners still to come only widen the box, so it stays unbounded and the
                    // group overlaps nearly everything.
                    box = {-1e30f, -1e30f, 1e30f, 1e30f};
                    continue;
                }
                Vector2 ndc = Vector2(clip) / clip.w;
                box = {glm::min(Vector2(box), ndc), glm::max(Vector2(box.z, box.w), ndc)};
            }
            if (!_groups.empty() && _groups.back().plain == plain && _groups.back().first + _groups.back().count == t) {
                Group& g = _groups.back();
                g.count += 3;
                // The joined box may cover gaps between its triangles. That can only report
                // overlaps that are not there, which costs extra draws but never a wrong order.
                g.box = {glm::min(Vector2(g.box), Vector2(box)), glm::max(Vector2(g.box.z, g.box.w), Vector2(box.z, box.w))};
            } else {
                _groups.push_back({t, 3, plain, box});
            }
        }
        // One group has nothing to separate.
        if (_groups.size() < 2 || _groups.size() > MOST_GROUPS) {
            _splitRuns.push_back(run);
            continue;
        }
        // A group draws in the lowest level of its kind at or after every earlier group it
        // overlaps (the same level for the same kind keeps their order within the draw).
        int levels = 0;
        for (size_t i = 0; i < _groups.size(); ++i) {
            Group& g = _groups[i];
            // Even levels are plain, odd ones text. Panel A, text B on it, then panel C and text D
            // elsewhere get 0, 1, 0, 1: two draws instead of four. If C covered part of B it would
            // get 2, and D on top of it 3.
            int level = g.plain ? 0 : 1;
            for (size_t j = 0; j < i; ++j) {
                const Group& h = _groups[j];
                // Strict comparisons: boxes that merely share an edge do not overlap, so panels
                // side by side can share a level.
                bool overlap = g.box.x < h.box.z && h.box.x < g.box.z && g.box.y < h.box.w && h.box.y < g.box.w;
                if (overlap) level = std::max(level, h.level + (h.plain == g.plain ? 0 : 1));
            }
            if ((level % 2 == 0) != g.plain) ++level;
            g.level = level;
            levels = std::max(levels, level + 1);
        }
        _reordered.clear();
        for (int level = 0; level < levels; ++level) {
            // Positions are counted as if _reordered were already in place; it is copied over the
            // run's range after the loop, because the groups still read the old order from
            // _indices.
            uint32_t start = run.indexStart + uint32_t(_reordered.size());
            for (const Group& g : _groups)
                if (g.level == level)
                    _reordered.insert(_reordered.end(), _indices.begin() + g.first, _indices.begin() + g.first + g.count);
            uint32_t count = run.indexStart + uint32_t(_reordered.size()) - start;
            // Level 0 is empty when the run's plain groups all lie over earlier text.
            if (!count) continue;
            Run part = run;
            part.indexStart = start;
            part.indexCount = count;
            if (level % 2 == 0) part.resolved = {&_white};  // the solid block samples as white
            _splitRuns.push_back(part);
        }
        // The same triangles in a new order fill the same range, so the other runs' offsets still
        // hold.
        std::copy(_reordered.begin(), _reordered.end(), _indices.begin() + run.indexStart);
    }
    _runs.swap(_splitRuns);
}

void UiRenderer::Draw(const UiDrawList& list, const Matrix4x4& worldToClip, bool depthTest) {
    if (!IsValid() || list.batches.empty()) return;
    // A copy, since baked gradients append vertices and the caller's list is const.
    _vertices.assign(list.vertices.begin(), list.vertices.end());
    _indices.clear();
    _runs.clear();
    for (const UiBatch& batch : list.batches) {
        Resolved resolved = Resolve(batch.texture);
        uint32_t start = uint32_t(_indices.size());
        // Baking needs a gradient, the switch turned on and one colour per triangle. Otherwise the
        // sprite is drawn as a texture with its own indices.
        if (resolved.gradient && gradientsAsVertexColours && AddGradientTriangles(list, batch, *resolved.gradient))
            resolved = {&_white};
        else
            _indices.insert(_indices.end(), list.indices.begin() + batch.indexStart,
                            list.indices.begin() + batch.indexStart + batch.indexCount);
        uint32_t count = uint32_t(_indices.size()) - start;
        // Neighbours that bind the same and clip the same (gradients drawn as colours) draw as one.
        if (!_runs.empty() && _runs.back().resolved.texture == resolved.texture &&
            _runs.back().resolved.alphaOnly == resolved.alphaOnly && _runs.back().clip == batch.clip)
            _runs.back().indexCount += count;
        else
            _runs.push_back({resolved, start, count, batch.clip,
                             batch.texture.kind == UiTexture::Kind::Font ? batch.texture.font : nullptr});
    }
    // Has to come before the upload, as it rearranges _indices and replaces _runs.
    SplitPlainFromText(worldToClip);
    // Bound first, because the index data below goes to whichever index buffer the bound vertex
    // array holds.
    gl::state::BindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(UiDrawVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint32_t)), _indices.data(),
                 GL_STREAM_DRAW);

    gl::state::SetCullFace(false);  // mirrored (negative scale) UI still shows
    gl::state::SetDepthTest(depthTest);
    // Overlapping graphics are ordered by the list alone; written depth could make one hide
    // another that should blend over it.
    gl::state::SetDepthWrite(false);
    gl::state::SetBlend(gl::state::Blend::Alpha);
    // Runs switch between the two programs, so both need the matrix.
    _untextured.Set("uWorldToClip", worldToClip);
    _shader.Set("uWorldToClip", worldToClip);
    _shader.Set("uTexture", 0);

    GLint viewport[4] = {0, 0, 0, 0};
    // Read back from GL, so the clip rects fit whatever target the caller has set up.
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const Run& batch : _runs) {
        if (batch.clip) {
            // Normalised device coordinates to the viewport's pixels, rounded outward.
            Vector2 size{float(viewport[2]), float(viewport[3])};
            // In a viewport 101 pixels wide, a clip from -0.5 to 0.5 gives 25.25 and 75.75,
            // rounded to 25 and 76: 51 pixels, so no partly covered column is lost.
            Vector2 low = glm::floor((Vector2(batch.clip->x, batch.clip->y) + 1.0f) * 0.5f * size);
            Vector2 high = glm::ceil((Vector2(batch.clip->z, batch.clip->w) + 1.0f) * 0.5f * size);
            gl::state::SetScissorTest(true);
            // Masks that do not intersect can give a high edge below the low one. GL rejects
            // negative sizes, while zero simply draws nothing.
            glScissor(viewport[0] + int(low.x), viewport[1] + int(low.y), std::max(0, int(high.x - low.x)),
                      std::max(0, int(high.y - low.y)));
        } else {
            gl::state::SetScissorTest(false);
        }
        const gl::Texture& texture = *batch.resolved.texture;
        if (&texture == &_white) {
            _untextured.Use();
        } else {
            texture.Bind(0);
            _shader.Set("uAlphaTexture", batch.resolved.alphaOnly ? 1 : 0);
        }
        // With an index buffer bound, the last argument is a byte offset into it, hence the
        // multiplication.
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(batch.indexStart) * sizeof(uint32_t)));
        gl::FrameStats::RecordDraw(batch.indexCount / 3);
        ++_lastDrawCalls;
    }
    // Left on, the last clip rect would also limit later draws and clears.
    gl::state::SetScissorTest(false);
    gl::ApplyDefaultRenderState();
    gl::CheckGlError("UiRenderer::Draw");
}

}  // namespace engine
