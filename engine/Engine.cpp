#include "engine/Engine.h"

#include <cassert>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : _previous(g_engine) {
    detail::SetMainThread();
    Time::Reset();
    SceneManager::Reset();
    Physics::ResetSettings();
    LayerMask::ResetLayerNames();
    Input::Reset();
    EventSystem::Reset();
    g_engine = this;
}

Engine::~Engine() {
    EndGraphics();
    _world.UnloadAll();  // while this engine is still current for the components' callbacks
    MainThreadQueue::Instance().Discard();  // jobs posted for this world
    g_engine = _previous;
}

Engine& Engine::Current() {
    assert(g_engine);
    return *g_engine;
}

// The frame, top to bottom. What a phase adds (objects, routines, tweens) starts next frame.
void Engine::Step(double unscaledDt, std::span<const PlatformEvent> events) {
    World::FrameScope frame(_world);
    Time::BeginFrame(unscaledDt);
    _world.routines().SetClock(Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble());
    _events.assign(events.begin(), events.end());
    if (_script) {
        std::vector<PlatformEvent> scripted = _script->NextFrame(unscaledDt);
        _events.insert(_events.end(), scripted.begin(), scripted.end());
    }
    Input::BeginFrame(_events);
    MainThreadQueue::Instance().Drain();  // what other threads posted, before the frame reads any state
    SceneManager::ProcessPending();
    _world.RunStarts();
    EventSystem::Process();  // UI clicks, before any Update reads the finger
    for (int steps = Time::FixedStepsDue(); steps > 0; --steps) {
        Time::EnterFixedStep();
        _world.RunFixedUpdate();
        Physics::Step(Time::fixedDeltaTime());
        Time::ExitFixedStep();
    }
    _world.RunUpdate();
    _world.RunRoutines();
    _tweens.Update(Time::deltaTime(), Time::unscaledDeltaTime());
    _world.RunAnimationUpdate();
    _world.RunParticleUpdate();
    _world.RunAudioUpdate();
    _world.RunLateUpdate();
    _world.FlushDestroyed();
}

void Engine::Run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace engine

namespace engine {

void Engine::BeginGraphics() {
    if (_ui) return;
    _ui = std::make_unique<UiRenderer>();
    // A world-space canvas is drawn by every camera that sees its layer; a screen-space canvas
    // with a camera, by that camera at its plane distance.
    RenderPipeline::afterCamera = [ui = _ui.get()](Camera& camera, const Matrix4x4& viewProjection) {
        for (Canvas* canvas : Canvas::RootCanvases()) {
            if (canvas->renderMode == RenderMode::WorldSpace &&
                (camera.cullingMask >> canvas->gameObject()->layer() & 1u)) {
                ui->DrawCanvas(*canvas, viewProjection);
            } else if (canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera.Get() == &camera) {
                ui->DrawCanvas(*canvas, UiRenderer::ScreenSpaceCameraMatrix(*canvas, camera.projectionMatrix()));
            }
        }
    };
}

void Engine::Render(glm::ivec2 drawableSize) {
    Renderer::RenderFrame(drawableSize);  // the cameras, with their canvases; ends on the window
    if (_ui) _ui->Render();                // overlay canvases on top of everything
}

void Engine::EndGraphics() {
    if (!_ui) return;
    RenderPipeline::afterCamera = nullptr;
    _ui.reset();
    GpuContext::ReleaseAll();
}

}  // namespace engine
