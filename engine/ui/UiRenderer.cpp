#include "engine/ui/UiRenderer.h"

#include <cstddef>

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

void Attribute(unsigned slot, int components, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(UiDrawVertex),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

UiRenderer::UiRenderer()
    : _shader("ui", VERTEX_SOURCE, FRAGMENT_SOURCE), _untextured("ui untextured", VERTEX_SOURCE, UNTEXTURED_FRAGMENT_SOURCE) {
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
        gl::state::VertexArrayDeleted(_vao);
    }
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

void UiRenderer::Render() {
    gl::state::Invalidate();  // whatever ran since the cameras may have changed anything
    Canvas::UpdateLayouts();
    _list.Clear();
    std::optional<Matrix4x4> toClip;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        bool byCamera = canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera;
        if (!canvas->isScreenSpace() || byCamera) continue;
        toClip = canvas->worldToClip();  // the same screen matrix for every screen-space canvas
        _list.AddCanvas(*canvas, *toClip);
    }
    _lastDrawCalls = 0;
    if (toClip) Draw(_list, *toClip, false);
}

void UiRenderer::DrawCanvas(Canvas& canvas, const Matrix4x4& worldToClip, bool depthTest) {
    if (!canvas.isScreenSpace()) canvas.SetEventViewProjection(worldToClip);
    canvas.UpdateLayout();
    _list.Clear();
    _list.AddCanvas(canvas, worldToClip);
    _lastDrawCalls = 0;
    Draw(_list, worldToClip, depthTest);
}

Matrix4x4 UiRenderer::ScreenSpaceCameraMatrix(const Canvas& canvas, const Matrix4x4& projection) {
    Vector4 plane = projection * Vector4(0, 0, canvas.planeDistance, 1);
    float depth = plane.w != 0 ? plane.z / plane.w : 0;
    Matrix4x4 m = canvas.worldToClip().value_or(Matrix4x4(1.0f));
    // Every point of the canvas lands at the plane's depth (column-major: m[column][row]).
    m[0][2] = m[1][2] = m[2][2] = 0;
    m[3][2] = depth;
    return m;
}

const gl::Texture& UiRenderer::Resolve(const UiTexture& texture, bool& alphaOnly) {
    alphaOnly = false;
    switch (texture.kind) {
        case UiTexture::Kind::None: return _white;
        case UiTexture::Kind::Texture: return texture.texture && texture.texture->IsValid() ? *texture.texture : _white;
        case UiTexture::Kind::Sprite: {
            // By sprite path, so a frame builds no file name; a new resource root reads anew.
            if (_spriteRoot != Resources::root()) {
                _sprites.clear();
                _spriteRoot = Resources::root();
            }
            auto it = _sprites.find(texture.sprite);
            if (it == _sprites.end())
                it = _sprites.emplace(std::string(texture.sprite), gl::Texture::FromFile(Sprites::FilePath(texture.sprite)))
                         .first;  // logs a failure once
            return it->second.IsValid() ? it->second : _white;
        }
        case UiTexture::Kind::Font: {
            const gl::FontAtlas* font = texture.font;
            auto it = _fonts.find(font);
            if (it == _fonts.end())
                it = _fonts.emplace(font, gl::Texture::Create(font->bitmapWidth(), font->bitmapHeight(),
                                                              gl::TextureFormat::R8, font->bitmap().data(), "ui font"))
                         .first;
            if (!it->second.IsValid()) return _white;
            alphaOnly = true;
            return it->second;
        }
    }
    return _white;
}

void UiRenderer::Draw(const UiDrawList& list, const Matrix4x4& worldToClip, bool depthTest) {
    if (!IsValid() || list.batches.empty()) return;
    gl::state::BindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(UiDrawVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);

    gl::state::SetCullFace(false);  // mirrored (negative scale) UI still shows
    gl::state::SetDepthTest(depthTest);
    gl::state::SetDepthWrite(false);
    gl::state::SetBlend(gl::state::Blend::Alpha);
    _untextured.Set("uWorldToClip", worldToClip);
    _shader.Set("uWorldToClip", worldToClip);
    _shader.Set("uTexture", 0);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (const UiBatch& batch : list.batches) {
        if (batch.clip) {
            // Normalised device coordinates to the viewport's pixels, rounded outward.
            Vector2 size{float(viewport[2]), float(viewport[3])};
            Vector2 low = glm::floor((Vector2(batch.clip->x, batch.clip->y) + 1.0f) * 0.5f * size);
            Vector2 high = glm::ceil((Vector2(batch.clip->z, batch.clip->w) + 1.0f) * 0.5f * size);
            gl::state::SetScissorTest(true);
            glScissor(viewport[0] + int(low.x), viewport[1] + int(low.y), std::max(0, int(high.x - low.x)),
                      std::max(0, int(high.y - low.y)));
        } else {
            gl::state::SetScissorTest(false);
        }
        bool alphaOnly = false;
        const gl::Texture& texture = Resolve(batch.texture, alphaOnly);
        if (&texture == &_white) {
            _untextured.Use();
        } else {
            texture.Bind(0);
            _shader.Set("uAlphaTexture", alphaOnly ? 1 : 0);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(batch.indexStart) * sizeof(uint32_t)));
        gl::FrameStats::RecordDraw(batch.indexCount / 3);
        ++_lastDrawCalls;
    }
    gl::state::SetScissorTest(false);
    gl::ApplyDefaultRenderState();
    gl::CheckGlError("UiRenderer::Draw");
}

}  // namespace engine
