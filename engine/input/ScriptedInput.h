#pragma once
// A queue of timed pointer actions that turns into the same PlatformEvents a finger makes, so
// tests and the autoplay bot drive the exact path real input takes:
//
//   ScriptedInput script;
//   script.Tap({270, 480}).WaitSeconds(0.5).Press({100, 100}).DragTo({400, 100}, 10).Release();
//   each frame: Input::BeginFrame(script.NextFrame(dt));
//
// Actions between two waits happen in the same frame, in order. Waits count frames or seconds
// of the dt handed to NextFrame.
#include <deque>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/platform/Platform.h"

namespace engine {

class ScriptedInput {
public:
    ScriptedInput& Press(Vector2 pixel);
    // One move event to `pixel`, this frame.
    ScriptedInput& MoveTo(Vector2 pixel);
    // Moves in a straight line to `pixel`, one move per frame over `frames` frames (the first
    // in the current frame), ending exactly on it.
    ScriptedInput& DragTo(Vector2 pixel, int frames);
    ScriptedInput& Release();
    // Press, then release one frame later.
    ScriptedInput& Tap(Vector2 pixel);
    // The back key pressed and let go in one frame.
    ScriptedInput& Back();
    // The back key pressed and held until ReleaseBack.
    ScriptedInput& PressBack();
    ScriptedInput& ReleaseBack();
    // What follows happens `frames` frames later.
    ScriptedInput& WaitFrames(int frames);
    // What follows happens in the first frame at least `seconds` after this one.
    ScriptedInput& WaitSeconds(double seconds);

    // The events of the next frame, which lasts `dt` seconds.
    std::vector<PlatformEvent> NextFrame(double dt);
    bool finished() const { return _steps.empty(); }
    void Clear();

private:
    enum class Kind { Press, Move, Drag, Release, Back, PressBack, ReleaseBack, WaitFrames, WaitSeconds };
    struct Step {
        Kind kind;
        Vector2 pixel{0, 0};
        int frames = 0;
        double seconds = 0;
        // Progress of a drag or wait under way.
        bool started = false;
        int done = 0;
        Vector2 from{0, 0};
    };
    ScriptedInput& Add(Step step);
    PlatformEvent Pointer(PlatformEventType type, Vector2 pixel);

    std::deque<Step> _steps;
    bool _down = false;
    Vector2 _position{0, 0};
};

}  // namespace engine
