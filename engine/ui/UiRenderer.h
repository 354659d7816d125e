#pragma once
// Draws canvases with one batched quad renderer: textured and coloured triangles, font glyphs,
// scissor for masks, alpha blending. Owns its GL objects, including its own copies of sprite and
// font textures, so create it once the GL context is current and destroy it before the context.
//
// Screen-space canvases: Render() after the 3D cameras, into whatever framebuffer is bound (the
// window's or a render target), the canvas covering the viewport. World-space canvases, and
// screen-space camera canvases that have a camera, are drawn by that camera's pass through
// DrawCanvas.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool IsValid() const { return _shader.IsValid() && _untextured.IsValid() && _vao != 0; }

    // Lays out the canvases, then draws the overlay canvases and the screen-space camera ones
    // without a camera, bottom first, without depth test.
    void Render();
    // One canvas through `worldToClip` (a camera's view-projection for a world-space canvas),
    // depth tested against what is drawn but not writing depth. A world-space canvas also takes
    // the matrix as the pointer's view of it.
    void DrawCanvas(Canvas& canvas, const Matrix4x4& worldToClip, bool depthTest = true);
    // For a screen-space camera canvas: pixels to clip space at the depth of planeDistance in
    // front of a camera with this projection.
    static Matrix4x4 ScreenSpaceCameraMatrix(const Canvas& canvas, const Matrix4x4& projection);

    // Draw calls of the last Render or DrawCanvas.
    int lastDrawCalls() const { return _lastDrawCalls; }

    // Sprites that change along one axis only (shades, fades) draw as strips of vertex colours
    // that give what bilinear sampling gives, without sampling: on a software rasteriser, or a
    // phone's GPU, a screen-wide shade costs its fill far more than its few triangles.
    bool gradientsAsVertexColours = true;

private:
    // A sprite's colour as a function of one texture coordinate: the colour is linear between
    // stops (texel centres, those dropped lying within a level of the line between their
    // neighbours) and constant beyond the first and the last, as clamped bilinear sampling.
    struct Gradient {
        int axis = 1;  // 0: along u (every column one colour), 1: along v (every row)
        std::vector<std::pair<float, Color>> stops;
        Color At(float t) const;
    };
    static std::optional<Gradient> GradientOf(const gl::Image& image);

    struct Sprite {
        gl::Texture texture;
        std::optional<Gradient> gradient;
    };
    struct Resolved {
        const gl::Texture* texture = nullptr;
        bool alphaOnly = false;  // its single channel is the alpha (font atlases)
        const Gradient* gradient = nullptr;
    };

    void Draw(const UiDrawList& list, const Matrix4x4& worldToClip, bool depthTest);
    Resolved Resolve(const UiTexture& texture);
    // The batch's triangles cut at the gradient's stops, coloured by it, into _drawn.
    bool AddGradientTriangles(const UiDrawList& list, const UiBatch& batch, const Gradient& gradient);
    // Each run of text with plain graphics among it (on the font's solid block) into runs that
    // draw the plain ones untextured, reordered only where nothing they overlap changes order.
    void SplitPlainFromText(const Matrix4x4& worldToClip);

    gl::Shader _shader;
    gl::Shader _untextured;  // batches whose texture resolves to white
    unsigned _vao = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    gl::Texture _white;
    std::map<std::string, Sprite, std::less<>> _sprites;  // by sprite path; invalid when unloadable
    std::string _spriteRoot;  // the resource root the sprites were read under
    std::map<const gl::FontAtlas*, gl::Texture> _fonts;
    UiDrawList _list;
    // What is drawn of a list: its vertices and gradient strips, batches as they are drawn.
    struct Run {
        Resolved resolved;
        uint32_t indexStart = 0, indexCount = 0;
        std::optional<Vector4> clip;
        const gl::FontAtlas* font = nullptr;  // of a text run
    };
    std::vector<UiDrawVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Run> _runs;
    // Scratch of SplitPlainFromText: consecutive triangles of one kind, plain or text.
    struct Group {
        uint32_t first = 0, count = 0;  // indices, in the run's range
        bool plain = false;
        Vector4 box{0.0f};  // normalised device coordinates: min x, min y, max x, max y
        int level = 0;      // draws in the level-th sub-run: even ones plain, odd ones text
    };
    std::vector<Group> _groups;
    std::vector<uint32_t> _reordered;
    std::vector<Run> _splitRuns;
    std::vector<UiDrawVertex> _polygon, _clipped;  // scratch of the gradient cuts
    int _lastDrawCalls = 0;
};

}  // namespace engine
