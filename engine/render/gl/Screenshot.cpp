/*
 * Copies a framebuffer's RGBA bytes into an Image and optionally writes it as a PNG. Both sources,
 * the window and a render target, meet in ReadFramebuffer, and a failed read comes back as an
 * empty image that stops the save.
 */
#include "engine/render/gl/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/RenderTarget.h"

namespace engine::gl {
namespace {
Image ReadFramebuffer(GLuint framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("screenshot: nothing to read at {}x{}", width, height);
        return {};
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Framebuffer objects have no back buffer and the window has no colour attachments, so the
    // source depends on the id.
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // Four bytes per pixel: 1920x1080 takes 8,294,400.
    Image image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    image.FlipRows();  // GL reads bottom row first
    return image;
}
}  // namespace

Image ReadPixels(int width, int height) { return ReadFramebuffer(0, width, height); }

Image ReadPixels(const RenderTarget& target) {
    // An invalid target's framebuffer id is 0, which GL would take for the window.
    if (!target.IsValid()) {
        Log::Error("screenshot: render target '{}' is not valid", target.name());
        return {};
    }
    return ReadFramebuffer(target.framebuffer(), target.width(), target.height());
}

bool SaveScreenshot(const std::string& path, int width, int height) {
    Image image = ReadPixels(width, height);
    return !image.IsEmpty() && WritePng(image, path);
}

bool SaveScreenshot(const std::string& path, const RenderTarget& target) {
    Image image = ReadPixels(target);
    return !image.IsEmpty() && WritePng(image, path);
}

}  // namespace engine::gl
