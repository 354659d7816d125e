#pragma once
// A texture a camera draws into (Camera::targetTexture) and materials sample, such as the
// x-ray camera's picture on the scanner's screen. The GL framebuffer is made on first use
// while drawing, so the asset exists and serialises without a context.
//
// Asset file: {"type": "RenderTexture", "width": 256, "height": 455}.
#include "engine/render/GpuSlot.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/RenderTarget.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    RenderTexture();
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    int width() const override { return _width; }
    int height() const override { return _height; }
    // The contents are lost; sizes below 1 become 1.
    void SetSize(int width, int height);

    // The framebuffer in the current context holding the latest picture, made now if needed;
    // null without a context or when it cannot be made (logged once by the GL layer).
    gl::RenderTarget* GpuTarget();
    const gl::Texture* GpuTexture() override;
    // The framebuffer a camera that clears its colour draws a new picture into. There are two,
    // taken in turn from one frame to the next: with frames in flight, the GPU may still be
    // reading last frame's picture, and drawing over it would wait for that frame to finish.
    // Later cameras of the same frame draw into the same one, over what the first drew.
    gl::RenderTarget* GpuTargetForFrame(uint64_t frame);

    SERIALIZE_FIELDS(RenderTexture, Texture);
    void OnLoaded() override;

private:
    gl::RenderTarget* Target(int index);

    int _width = 256;
    int _height = 256;
    GpuSlot<gl::RenderTarget> _gpu[2]{GpuSlot<gl::RenderTarget>{GpuKind::RenderTarget},
                                      GpuSlot<gl::RenderTarget>{GpuKind::RenderTarget}};
    int _latest = 0;  // of _gpu
    uint64_t _frame = 0;  // the frame that drew into _gpu[_latest]
};

}  // namespace engine
