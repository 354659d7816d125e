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
#include <string>

#include "engine/core/MathTypes.h"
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

private:
    void Draw(const UiDrawList& list, const Matrix4x4& worldToClip, bool depthTest);
    // The texture to bind, and whether its single channel is the alpha (font atlases).
    const gl::Texture& Resolve(const UiTexture& texture, bool& alphaOnly);

    gl::Shader _shader;
    gl::Shader _untextured;  // batches whose texture resolves to white
    unsigned _vao = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    gl::Texture _white;
    std::map<std::string, gl::Texture, std::less<>> _sprites;  // by sprite path; invalid when unloadable
    std::string _spriteRoot;  // the resource root the sprites were read under
    std::map<const gl::FontAtlas*, gl::Texture> _fonts;
    UiDrawList _list;
    int _lastDrawCalls = 0;
};

}  // namespace engine
