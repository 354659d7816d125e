#pragma once
// Keeps at most FRAMES_IN_FLIGHT frames queued on the GPU: a fence closes each frame, and
// before the next frame's first GL command the fence of the frame FRAMES_IN_FLIGHT back is
// waited for. A driver that renders offscreen otherwise queues every frame (and its memory)
// until something reads the picture back. Create and destroy it while its context is current.
#include <array>

namespace engine::gl {

class FramePacer {
public:
    static constexpr int FRAMES_IN_FLIGHT = 2;

    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Before the frame's GL commands: waits until fewer than FRAMES_IN_FLIGHT frames are still
    // queued. Returns the seconds spent waiting.
    double WaitForFrameSlot();
    // After the frame's last command (after the buffer swap).
    void EndFrame();
    // Waits for every queued frame (before reading back or closing).
    void Drain();

private:
    std::array<void*, FRAMES_IN_FLIGHT> _fences{};  // GLsync, oldest at _next
    int _next = 0;
};

}  // namespace engine::gl
