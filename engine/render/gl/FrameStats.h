#pragma once
// Per-frame render counters. The draw helpers (Mesh::Draw) add to Current(); the frame loop
// closes each frame with EndFrame, after which Last() holds the completed frame.
#include <cstdint>

namespace engine::gl {

struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    double frameTime = 0;  // seconds, the completed frame (the work and the wait for the GPU)
    double workTime = 0;   // seconds of the frame's own work, set by the frame loop before EndFrame

    static FrameStats& Current();
    static const FrameStats& Last();
    static void RecordDraw(int64_t triangleCount);
    static void EndFrame(double frameSeconds);
};

}  // namespace engine::gl
