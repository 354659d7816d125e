#pragma once
// The engine instance: owns the world and the per-frame systems, and runs one frame.
#include <memory>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    // Runs one frame of `unscaledDt` seconds (the frame clock or a test's fixed step).
    void Step(double unscaledDt);
    // Runs `frames` frames of `dt` each (tests).
    void Run(int frames, double dt = 1.0 / 60.0);

    World& world() { return _world; }
    TweenManager& tweens() { return _tweens; }

private:
    World _world;
    TweenManager _tweens;
    Engine* _previous = nullptr;
};

}  // namespace engine
