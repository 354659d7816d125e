#pragma once
// Offscreen framebuffer: an RGBA8 colour texture (sampled by later passes) and a 24-bit
// depth renderbuffer, both the target's size.
#include <string>

#include "engine/render/gl/Texture.h"

namespace engine::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    // Invalid (logged) when the size is not accepted or the framebuffer is incomplete.
    RenderTarget(int width, int height, std::string name = {});
    ~RenderTarget();
    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool IsValid() const { return _framebuffer != 0; }
    int width() const { return _color.width(); }
    int height() const { return _color.height(); }
    const std::string& name() const { return _name; }
    unsigned framebuffer() const { return _framebuffer; }
    const Texture& colorTexture() const { return _color; }

    // Reallocates the attachments (contents lost); no-op for the current size.
    bool Resize(int width, int height);

    // Draws into the target with the viewport set to its size; false (binding unchanged)
    // for an invalid target, so the caller skips the pass rather than drawing to the screen.
    bool Bind() const;
    // Back to the window's framebuffer, viewport set to the given drawable size.
    static void BindDefault(int width, int height);

private:
    bool Allocate(int width, int height);
    void Release();

    std::string _name;
    unsigned _framebuffer = 0;
    unsigned _depth = 0;
    Texture _color;
};

}  // namespace engine::gl
