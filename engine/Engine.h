#pragma once
// The engine instance: owns the world and the per-frame systems, and runs one frame.
#include <memory>

#include "engine/core/World.h"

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

private:
    World _world;
    Engine* _previous = nullptr;
};

}  // namespace engine
