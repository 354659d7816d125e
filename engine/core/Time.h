#pragma once
// The game clock. Frame pacing is separate (FrameClock in the app loop): the engine is
// advanced by an explicit dt, so every timing is testable with a fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return float(S().deltaTime); }
    static float unscaledDeltaTime() { return float(S().unscaledDeltaTime); }
    static float time() { return float(S().time); }
    static double timeAsDouble() { return S().time; }
    static float unscaledTime() { return float(S().unscaledTime); }
    static double unscaledTimeAsDouble() { return S().unscaledTime; }
    static float realtimeSinceStartup() { return float(S().realtime); }
    static float fixedDeltaTime() { return float(S().fixedDeltaTime); }
    static int64_t frameCount() { return S().frameCount; }
    static float timeScale() { return float(S().timeScale); }
    static void SetTimeScale(float scale) { S().timeScale = scale < 0 ? 0 : scale; }
    // True while FixedUpdate runs (deltaTime then reads the fixed step).
    static bool inFixedTimeStep() { return S().inFixedStep; }

    struct State {
        double deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0, realtime = 0;
        double fixedDeltaTime = 0.02, fixedTime = 0;
        double timeScale = 1;
        int64_t frameCount = 0;
        bool inFixedStep = false;
        double savedDeltaTime = 0;
    };
    // Advances one frame by `unscaledDt` seconds of real time.
    static void BeginFrame(double unscaledDt);
    // Number of fixed steps due this frame; call EnterFixedStep/ExitFixedStep around each.
    static int FixedStepsDue();
    static void EnterFixedStep();
    static void ExitFixedStep();
    static void Reset();

private:
    static State& S();
};

// Application-level settings that live beside the clock.
class Application {
public:
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static int qualityLevel() { return _qualityLevel; }
    static void SetQualityLevel(int level) { _qualityLevel = level; }

private:
    static inline int _targetFrameRate = -1;  // -1: uncapped
    static inline int _qualityLevel = 0;
};

}  // namespace engine
