#pragma once
// The frame overlay: frames per second, the CPU work and the completed frame time with a graph
// of the last 240 frames, and the last frame's draws, triangles and heap allocations beside the
// live objects, components, routines and tweens. Sample() takes the figures once a frame
// (after the frame statistics closed the last one); Draw() shows them in the top right corner.
#include <array>
#include <cstddef>
#include <cstdint>

namespace devtools {

class FrameOverlay {
public:
    static constexpr int HISTORY = 240;

    struct Counts {
        int drawCalls = 0;
        int64_t triangles = 0;
        int64_t allocations = -1;  // in the last frame; -1 when the build does not count them
        size_t objects = 0, components = 0, routines = 0;
        int tweens = 0;
    };

    void Sample();
    void Draw() const;

    int samples() const { return _count; }
    // Milliseconds of the frame `back` frames ago (0 = the last sampled).
    float frameMs(int back) const { return _frameMs[Index(back)]; }
    float workMs(int back) const { return _workMs[Index(back)]; }
    // Frames per second over the frames held.
    float fps() const { return _frameSum > 0 ? float(_count) / float(_frameSum / 1000.0) : 0.0f; }
    const Counts& counts() const { return _counts; }

private:
    int Index(int back) const { return (_next - 1 - back + 2 * HISTORY) % HISTORY; }

    std::array<float, HISTORY> _frameMs{}, _workMs{};
    int _next = 0, _count = 0;
    double _frameSum = 0;  // milliseconds over the frames held
    int64_t _allocationsBefore = -1;
    Counts _counts;
};

}  // namespace devtools
