/*
 * Counts draws into one open record, then copies it out as the finished frame and starts again
 * from zero.
 */
#include "engine/render/gl/FrameStats.h"

namespace engine::gl {
namespace {
FrameStats current;
FrameStats last;
}  // namespace

FrameStats& FrameStats::Current() { return current; }

const FrameStats& FrameStats::Last() { return last; }

void FrameStats::RecordDraw(int64_t triangleCount) {
    ++current.drawCalls;
    current.triangles += triangleCount;
}

void FrameStats::EndFrame(double frameSeconds) {
    // Set before the copy, so the time travels with the counts it belongs to.
    current.frameTime = frameSeconds;
    last = current;
    current = FrameStats{};
}

}  // namespace engine::gl
