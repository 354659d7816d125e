#include "engine/render/gl/FramePacer.h"

#include <chrono>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {
namespace {
// Long enough for any frame of a software rasteriser; a fence still not signalled after it
// means the driver is stuck, and waiting on would hang the program.
constexpr uint64_t WAIT_LIMIT_NS = 5'000'000'000ull;

void Wait(void*& fence) {
    if (!fence) return;
    auto sync = static_cast<GLsync>(fence);
    GLenum result = glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_LIMIT_NS);
    if (result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED)
        Log::Warning("frame pacer: a frame did not complete in {} s", WAIT_LIMIT_NS / 1'000'000'000ull);
    glDeleteSync(sync);
    fence = nullptr;
}
}  // namespace

FramePacer::~FramePacer() {
    for (void*& fence : _fences)
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
}

double FramePacer::WaitForFrameSlot() {
    auto start = std::chrono::steady_clock::now();
    Wait(_fences[size_t(_next)]);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FramePacer::EndFrame() {
    void*& slot = _fences[size_t(_next)];
    Wait(slot);  // only when EndFrame comes without WaitForFrameSlot
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _next = (_next + 1) % FRAMES_IN_FLIGHT;
}

void FramePacer::Drain() {
    for (int i = 0; i < FRAMES_IN_FLIGHT; ++i) Wait(_fences[size_t((_next + i) % FRAMES_IN_FLIGHT)]);
}

}  // namespace engine::gl
