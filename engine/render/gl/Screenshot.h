#pragma once
// Read-back of rendered pixels into an Image (rows top-down) and to PNG files. Reading the
// window's framebuffer reads its back buffer: call it after drawing, before SwapBuffers.
#include <string>

#include "engine/render/gl/Image.h"

namespace engine::gl {

class RenderTarget;

// The window's framebuffer, from its bottom-left corner.
Image ReadPixels(int width, int height);
Image ReadPixels(const RenderTarget& target);

bool SaveScreenshot(const std::string& path, int width, int height);
bool SaveScreenshot(const std::string& path, const RenderTarget& target);

}  // namespace engine::gl
