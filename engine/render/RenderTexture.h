#pragma once
// A texture a camera draws into (Camera::targetTexture) and materials sample, such as the
// x-ray camera's picture on the scanner's screen. The GL framebuffer is made on first use
// while drawing, so the asset exists and serialises without a context.
//
// Asset file: {"type": "RenderTexture", "width": 256, "height": 455}.
#include <glm/vec4.hpp>

#include "engine/render/GpuSlot.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/FramePacer.h"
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
    // What materials sample. While a picture is painted anew every frame this is the one of two
    // frames before (else of the frame before) when that one holds all of the part shown now:
    // the frame pacer has already waited for the GPU to finish it, where sampling a picture
    // still being drawn makes the driver finish all queued work first (on Mesa, the whole frame
    // in flight). Otherwise the latest.
    const gl::Texture* GpuTexture() override;
    // Starts the picture of `frame` for a camera that paints `area` (pixels: x, y, width,
    // height) anew, of which the part `shown` is sampled this frame. It goes into the oldest
    // framebuffer (five in turn), which no frame in flight paints or samples; later cameras of
    // the same frame draw into the same one. Returns the framebuffer (null as GpuTarget) and
    // sets `draw` to the part to paint: `shown` widened by how far it moved since the frame
    // before, once per frame of lag, so that the frames to come most likely find their part in
    // this picture.
    gl::RenderTarget* BeginPicture(uint64_t frame, glm::ivec4 area, glm::ivec4 shown, glm::ivec4& draw);

    SERIALIZE_FIELDS(RenderTexture, Texture);
    void OnLoaded() override;

private:
    // Sampled pictures lag as many frames as the pacer keeps in flight. Besides those: the one
    // painted now, the one the frame in flight samples, and one more, since Mesa (llvmpipe)
    // still counts a picture as in use for a frame after the frame that sampled it is done
    // (with one fewer, every fourth frame waited for all queued work).
    static constexpr int SAMPLING_LAG = gl::FramePacer::FRAMES_IN_FLIGHT;
    static constexpr int PICTURES = SAMPLING_LAG + 3;
    gl::RenderTarget* Target(int index);

    int _width = 256;
    int _height = 256;
    std::array<GpuSlot<gl::RenderTarget>, PICTURES> _gpu = GpuSlots<gl::RenderTarget, PICTURES>(GpuKind::RenderTarget);
    struct Picture {
        uint64_t frame = 0;    // that began it; 0 for none
        glm::ivec4 drawn{0};   // x, y, width, height
    };
    Picture _pictures[PICTURES];
    int _latest = 0;           // of _gpu
    int _sampled = 0;          // of _gpu, while _latest was begun this frame
    glm::ivec4 _lastShown{0};  // the part shown in the frame of _latest
};

}  // namespace engine
