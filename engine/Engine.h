#pragma once
// The engine instance: owns the world and the per-frame systems, and runs one frame.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    // Runs one frame of `unscaledDt` seconds (the frame clock or a test's fixed step) with
    // the platform's events of that frame.
    void Step(double unscaledDt, std::span<const PlatformEvent> events = {});
    // Runs `frames` frames of `dt` each (tests).
    void Run(int frames, double dt = 1.0 / 60.0);

    // Drawing, once a GL context is current: BeginGraphics makes the GL-owning systems,
    // Render draws the 3D cameras then the UI into the window, EndGraphics releases every GL
    // object while the context is still current.
    void BeginGraphics();
    void Render(glm::ivec2 drawableSize);
    void EndGraphics();

    // A scripted finger (tests, the autoplay bot): its events join every frame's real ones.
    void SetScriptedInput(class ScriptedInput* script) { _script = script; }

    World& world() { return _world; }
    TweenManager& tweens() { return _tweens; }

private:
    // The tween manager outlives the world: components may kill tweens as the scenes unload.
    TweenManager _tweens;
    World _world;
    ScriptedInput* _script = nullptr;
    std::unique_ptr<class UiRenderer> _ui;
    std::vector<PlatformEvent> _events;
    Engine* _previous = nullptr;
};

}  // namespace engine
