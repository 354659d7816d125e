/*
 * Plays a queue of scripted steps back as platform events. The builder methods append steps and
 * return the object so calls can be chained. NextFrame, meant to be called once per frame, takes
 * steps from the front until one needs another frame, so steps with no wait between them land in
 * the same frame. A step that spans frames stays at the front and keeps its own progress, while
 * _down and _position carry the pointer from step to step.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Accumulated frame times fall short of round figures (30 * 1/60 < 0.5).
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

ScriptedInput& ScriptedInput::Add(Step step) {
    _steps.push_back(step);
    return *this;
}

ScriptedInput& ScriptedInput::Press(Vector2 pixel) { return Add({Kind::Press, pixel}); }

ScriptedInput& ScriptedInput::MoveTo(Vector2 pixel) { return Add({Kind::Move, pixel}); }

ScriptedInput& ScriptedInput::DragTo(Vector2 pixel, int frames) {
    if (frames < 1) {
        Log::Error("ScriptedInput::DragTo: {} frames; moving in one", frames);
        frames = 1;
    }
    return Add({Kind::Drag, pixel, frames});
}

ScriptedInput& ScriptedInput::Release() { return Add({Kind::Release}); }

// The wait puts the down and the up in consecutive frames.
ScriptedInput& ScriptedInput::Tap(Vector2 pixel) { return Press(pixel).WaitFrames(1).Release(); }

ScriptedInput& ScriptedInput::Back() { return Add({Kind::Back}); }
ScriptedInput& ScriptedInput::PressBack() { return Add({Kind::PressBack}); }
ScriptedInput& ScriptedInput::ReleaseBack() { return Add({Kind::ReleaseBack}); }

ScriptedInput& ScriptedInput::WaitFrames(int frames) {
    if (frames < 0) {
        Log::Error("ScriptedInput::WaitFrames: {} frames; not waiting", frames);
        frames = 0;
    }
    return Add({Kind::WaitFrames, {0, 0}, frames});
}

ScriptedInput& ScriptedInput::WaitSeconds(double seconds) {
    Step step{Kind::WaitSeconds};
    step.seconds = seconds;
    return Add(step);
}

// Drops the steps only: a pointer already pressed stays pressed until a Release is played.
void ScriptedInput::Clear() { _steps.clear(); }

PlatformEvent ScriptedInput::Pointer(PlatformEventType type, Vector2 pixel) {
    PlatformEvent event;
    event.type = type;
    event.position = pixel;
    // Remembered because a Release has no position of its own and a Drag starts from here.
    _position = pixel;
    return event;
}

std::vector<PlatformEvent> ScriptedInput::NextFrame(double dt) {
    std::vector<PlatformEvent> events;
    while (!_steps.empty()) {
        // A reference, so progress written to the step survives until the next call.
        Step& step = _steps.front();
        switch (step.kind) {
            case Kind::Press:
                if (_down) {
                    Log::Warning("ScriptedInput: press while already pressed; skipped");
                } else {
                    _down = true;
                    events.push_back(Pointer(PlatformEventType::PointerDown, step.pixel));
                }
                break;
            case Kind::Move:
                if (_down) events.push_back(Pointer(PlatformEventType::PointerMove, step.pixel));
                else Log::Warning("ScriptedInput: move without a press; skipped");
                break;
            case Kind::Drag:
                if (!_down) {
                    Log::Warning("ScriptedInput: drag without a press; skipped");
                    break;
                }
                if (!step.started) {
                    step.started = true;
                    // Taken when the drag begins, since the steps before it decide where the
                    // pointer is.
                    step.from = _position;
                }
                ++step.done;
                // Moves in equal parts: from x 0 to 100 in 4 frames gives 25, 50, 75, 100. The
                // last one uses the target itself, so rounding cannot leave the pointer beside it.
                events.push_back(Pointer(PlatformEventType::PointerMove,
                                         step.done == step.frames
                                             ? step.pixel
                                             : glm::mix(step.from, step.pixel, float(step.done) / float(step.frames))));
                // After the final move the loop goes on, so a Release that follows lands in the
                // same frame as that move.
                if (step.done < step.frames) return events;  // the rest of the drag in later frames
                break;
            case Kind::Release:
                if (_down) {
                    _down = false;
                    events.push_back(Pointer(PlatformEventType::PointerUp, _position));
                } else {
                    Log::Warning("ScriptedInput: release without a press; skipped");
                }
                break;
            case Kind::Back:
            case Kind::PressBack:
            case Kind::ReleaseBack: {
                PlatformEvent key;
                // Back sends both events in one frame; PressBack and ReleaseBack send one each.
                if (step.kind != Kind::ReleaseBack) {
                    key.type = PlatformEventType::Back;
                    events.push_back(key);
                }
                if (step.kind != Kind::PressBack) {
                    key.type = PlatformEventType::BackReleased;
                    events.push_back(key);
                }
                break;
            }
            case Kind::WaitFrames:
                // A wait of 0 frames falls through, and the next step runs in this frame.
                if (step.done < step.frames) {
                    ++step.done;
                    return events;
                }
                break;
            case Kind::WaitSeconds:
                // The frame the wait begins in does not count toward it.
                if (step.started) step.seconds -= dt;
                step.started = true;
                // With 0.5 seconds and a dt of 1/60, the first call only starts the wait and the
                // 30th call after it ends it, the tolerance absorbing what rounding leaves. Zero
                // or negative waits end at once.
                if (step.seconds > TIME_EPSILON) return events;
                break;
        }
        _steps.pop_front();
    }
    return events;
}

}  // namespace engine
