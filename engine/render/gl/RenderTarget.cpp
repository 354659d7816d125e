/*
 * Builds the framebuffer, colour texture and depth renderbuffer as one unit that is either
 * complete or empty. The sizing constructor and Resize both go through Allocate, which releases
 * the old objects first and sets _framebuffer only after the colour texture exists. Width and
 * height are read from that texture, so the size is stored in one place. Every call needs a
 * current GL context, destruction included.
 */
#include "engine/render/gl/RenderTarget.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {

RenderTarget::RenderTarget(int width, int height, std::string name) : _name(std::move(name)) {
    Allocate(width, height);
}

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the source's ids leaves its destructor nothing to delete.
RenderTarget::RenderTarget(RenderTarget&& other) noexcept
    : _name(std::move(other._name)),
      _framebuffer(std::exchange(other._framebuffer, 0)),
      _depth(std::exchange(other._depth, 0)),
      _color(std::move(other._color)) {}

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
    if (this != &other) {
        Release();
        _name = std::move(other._name);
        _framebuffer = std::exchange(other._framebuffer, 0);
        _depth = std::exchange(other._depth, 0);
        _color = std::move(other._color);
    }
    return *this;
}

void RenderTarget::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _depth = 0;
    // Assigning an empty texture frees the colour attachment and brings width() and height() back
    // to 0.
    _color = Texture();
}

// The old contents go before the new size is checked, so a failed call leaves the target invalid.
bool RenderTarget::Allocate(int width, int height) {
    Release();
    GLint maxSize = 0;
    // This limit covers the depth buffer; Texture::Create checks the texture limit itself.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("render target '{}': size {}x{} outside 1..{}", _name, width, height, maxSize);
        return false;
    }
    _color = Texture::Create(width, height, TextureFormat::Rgba8, nullptr, _name);
    if (!_color.IsValid()) return false;

    // Saved so that allocating in the middle of a pass does not redirect the caller's drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render target '{}': framebuffer incomplete (0x{:04x}) at {}x{}", _name, unsigned(status), width,
                   height);
        Release();
        return false;
    }
    return true;
}

bool RenderTarget::Resize(int width, int height) {
    // An invalid target never takes this shortcut, so calling again retries the allocation.
    if (IsValid() && width == this->width() && height == this->height()) return true;
    return Allocate(width, height);
}

bool RenderTarget::Bind() const {
    if (!_framebuffer) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width(), height());
    return true;
}

void RenderTarget::BindDefault(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace engine::gl
