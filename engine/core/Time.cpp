/*
 * Advances the game clock by the frame's real time and works out how many fixed steps that time
 * pays for. Both clocks use the capped delta, while realtime takes it whole.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double MAX_DELTA = 1.0 / 3.0;  // a hitch must not teleport the game
constexpr int MAX_FIXED_STEPS = 8;       // and must not snowball into more fixed work
}  // namespace

Time::State& Time::S() {
    static State state;
    return state;
}

void Time::BeginFrame(double unscaledDt) {
    State& s = S();
    s.realtime += unscaledDt;
    double dt = std::min(unscaledDt, MAX_DELTA);
    s.unscaledDeltaTime = dt;
    s.unscaledTime += dt;
    s.deltaTime = dt * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
}

int Time::FixedStepsDue() {
    State& s = S();
    int steps = 0;
    while (s.fixedTime + s.fixedDeltaTime <= s.time + 1e-9 && steps < MAX_FIXED_STEPS) {
        s.fixedTime += s.fixedDeltaTime;
        ++steps;
    }
    // At the step limit the backlog is dropped down to one step: with time 0.333 and steps of
    // 0.02, eight steps reach 0.16, then fixedTime jumps to 0.313.
    if (steps == MAX_FIXED_STEPS) s.fixedTime = std::max(s.fixedTime, s.time - s.fixedDeltaTime);
    return steps;
}

void Time::EnterFixedStep() {
    State& s = S();
    s.inFixedStep = true;
    s.savedDeltaTime = s.deltaTime;
    s.deltaTime = s.fixedDeltaTime;
}

void Time::ExitFixedStep() {
    State& s = S();
    s.inFixedStep = false;
    s.deltaTime = s.savedDeltaTime;
}

void Time::Reset() { S() = State{}; }

}  // namespace engine
