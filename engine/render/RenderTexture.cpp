#include "engine/render/RenderTexture.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderPipeline.h"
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
    for (Picture& picture : _pictures) picture = {};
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

namespace {
bool Contains(glm::ivec4 outer, glm::ivec4 inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.z <= outer.x + outer.z &&
           inner.y + inner.w <= outer.y + outer.w;
}
}  // namespace

gl::RenderTarget* RenderTexture::BeginPicture(uint64_t frame, glm::ivec4 area, glm::ivec4 shown, glm::ivec4& draw) {
    bool followsLast = _pictures[_latest].frame != 0 && _pictures[_latest].frame + 1 == frame;
    // Each edge of the shown part widened by its last move for every frame until the picture
    // is sampled, and a little for rounding.
    glm::ivec2 low{shown.x, shown.y}, high = low + glm::ivec2(shown.z, shown.w);
    if (followsLast) {
        glm::ivec2 lastLow{_lastShown.x, _lastShown.y}, lastHigh = lastLow + glm::ivec2(_lastShown.z, _lastShown.w);
        low -= SAMPLING_LAG * glm::abs(low - lastLow);
        high += SAMPLING_LAG * glm::abs(high - lastHigh);
    }
    constexpr int SLACK = 2;
    low = glm::max(low - SLACK, glm::ivec2(area.x, area.y));
    high = glm::min(high + SLACK, glm::ivec2(area.x + area.z, area.y + area.w));
    draw = {low, high - low};

    if (_pictures[_latest].frame != frame) {
        // Sampled: the oldest picture of the last SAMPLING_LAG frames that holds the part shown.
        _sampled = -1;
        for (uint64_t age = SAMPLING_LAG; age >= 1 && _sampled < 0; --age)
            for (int i = 0; i < PICTURES; ++i)
                if (frame > age && _pictures[i].frame == frame - age && Contains(_pictures[i].drawn, shown)) _sampled = i;
        // Painted: the oldest, which no frame in flight paints or samples.
        int next = 0;
        for (int i = 1; i < PICTURES; ++i)
            if (_pictures[i].frame < _pictures[next].frame) next = i;
        if (_sampled < 0) _sampled = next;
        _latest = next;
        _pictures[_latest].frame = frame;
        _pictures[_latest].drawn = draw;
    } else {  // a later camera of this frame paints over the same picture
        glm::ivec4& drawn = _pictures[_latest].drawn;
        glm::ivec2 unionLow = glm::min(glm::ivec2(drawn.x, drawn.y), low);
        glm::ivec2 unionHigh = glm::max(glm::ivec2(drawn.x + drawn.z, drawn.y + drawn.w), high);
        drawn = {unionLow, unionHigh - unionLow};
    }
    _lastShown = shown;
    return Target(_latest);
}

const gl::Texture* RenderTexture::GpuTexture() {
    int index = _pictures[_latest].frame == RenderPipeline::frame() ? _sampled : _latest;
    gl::RenderTarget* target = Target(index);
    if (!target) return nullptr;
    if (ApplySampler(target->colorTexture().id(), false))
        for (int other = 0; other < PICTURES; ++other)  // the change reaches every picture
            if (gl::RenderTarget* picture = _gpu[other].get(); other != index && picture && picture->IsValid())
                ApplySampler(picture->colorTexture().id(), true);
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
