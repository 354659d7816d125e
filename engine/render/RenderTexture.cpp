/*
 * Keeps a drawable texture's size apart from its framebuffer, which GpuTarget() makes from _width
 * and _height when first asked. GpuTexture() goes through GpuTarget(), so sampling before a camera
 * has drawn also makes the framebuffer. A size change empties the slot, and the next request
 * builds anew.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_ASSET(RenderTexture);

RenderTexture::RenderTexture() { SetWrapMode(TextureWrapMode::Clamp); }

RenderTexture::RenderTexture(int width, int height) : RenderTexture() { SetSize(width, height); }

RenderTexture::~RenderTexture() = default;

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Setting the present size again keeps the framebuffer and its picture; callers can do so each
    // frame at no cost.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    _gpu.Reset();
}

gl::RenderTarget* RenderTexture::GpuTarget() {
    if (!GpuContext::Check()) return nullptr;
    // An invalid target stays in the slot: the GL layer logged why, and retrying every frame
    // would repeat it.
    if (gl::RenderTarget* target = _gpu.get()) return target->IsValid() ? target : nullptr;
    gl::RenderTarget& target = _gpu.Make(_width, _height, resourcePath());
    if (!target.IsValid()) return nullptr;
    ApplySampler(target.colorTexture().id(), true);
    return &target;
}

const gl::Texture* RenderTexture::GpuTexture() {
    gl::RenderTarget* target = GpuTarget();
    if (!target) return nullptr;
    ApplySampler(target->colorTexture().id(), false);
    return &target->colorTexture();
}

void RenderTexture::SerializeFields(Archive& archive) {
    archive.Field("width", _width);
    archive.Field("height", _height);
}

void RenderTexture::OnLoaded() {
    // Loading writes the two fields directly, past the clamp in SetSize(), so it is repeated here:
    // 0 x 455 becomes 1 x 455.
    if (_width < 1 || _height < 1) {
        Log::Error("RenderTexture '{}': size {}x{} is not positive; using at least 1x1", resourcePath(), _width,
                   _height);
        _width = std::max(_width, 1);
        _height = std::max(_height, 1);
    }
}

}  // namespace engine
