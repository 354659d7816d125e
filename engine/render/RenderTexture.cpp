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
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    for (auto& slot : _gpu) slot.Reset();
}

gl::RenderTarget* RenderTexture::Target(int index) {
    if (!GpuContext::Check()) return nullptr;
    // An invalid target stays in the slot: the GL layer logged why, and retrying every frame
    // would repeat it.
    GpuSlot<gl::RenderTarget>& slot = _gpu[index];
    if (gl::RenderTarget* target = slot.get()) return target->IsValid() ? target : nullptr;
    gl::RenderTarget& target = slot.Make(_width, _height, resourcePath());
    if (!target.IsValid()) return nullptr;
    ApplySampler(target.colorTexture().id(), true);
    return &target;
}

gl::RenderTarget* RenderTexture::GpuTarget() { return Target(_latest); }

gl::RenderTarget* RenderTexture::GpuTargetForFrame(uint64_t frame) {
    if (frame != _frame) {
        _frame = frame;
        _latest = 1 - _latest;
    }
    return Target(_latest);
}

const gl::Texture* RenderTexture::GpuTexture() {
    gl::RenderTarget* target = GpuTarget();
    if (!target) return nullptr;
    if (ApplySampler(target->colorTexture().id(), false))
        if (gl::RenderTarget* other = _gpu[1 - _latest].get(); other && other->IsValid())
            ApplySampler(other->colorTexture().id(), true);  // the change reaches both pictures
    return &target->colorTexture();
}

void RenderTexture::SerializeFields(Archive& archive) {
    archive.Field("width", _width);
    archive.Field("height", _height);
}

void RenderTexture::OnLoaded() {
    if (_width < 1 || _height < 1) {
        Log::Error("RenderTexture '{}': size {}x{} is not positive; using at least 1x1", resourcePath(), _width,
                   _height);
        _width = std::max(_width, 1);
        _height = std::max(_height, 1);
    }
}

}  // namespace engine
