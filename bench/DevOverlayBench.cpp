// CPU cost per frame of the developer tools' frame overlay and of the whole panel set, drawn
// over a frame of the engine in a headless window of the program's size: sampling the
// statistics, building the ImGui frame and handing its draw lists to GL.
#include <benchmark/benchmark.h>

#include <optional>

#include "devtools/DevTools.h"
#include "devtools/FrameOverlay.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/serial/Resources.h"

namespace {
constexpr int WIDTH = 540, HEIGHT = 960;

// A headless window, an engine with one camera, and the panels: open (all of them) or with
// only the overlay drawn.
struct Stage {
    engine::SdlPlatform platform;
    std::optional<engine::Engine> engine;
    std::optional<devtools::DevTools> tools;

    Stage() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        engine::WindowConfig config;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.headless = true;
        platform.Open(config);
        engine.emplace();
        engine->BeginGraphics();
        engine::Screen::SetSize(WIDTH, HEIGHT);
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        tools.emplace(platform, true);
    }
    ~Stage() {
        tools.reset();
        engine->EndGraphics();
        engine.reset();
        platform.Close();
    }
    void GameFrame() {
        engine->Step(1.0 / 60.0);
        engine->Render({WIDTH, HEIGHT});
    }
    void EndFrame() {
        platform.SwapBuffers();
        engine::gl::FrameStats::EndFrame(1.0 / 60.0);
    }
};

// The panels' own work in a frame, the game's frame around it left out of the timing; a full
// graph (and the scene list read) before the first timed frame.
void TimePanels(benchmark::State& state, bool overlayOnly) {
    Stage stage;
    stage.tools->SetOverlayOnly(overlayOnly);
    for (int i = 0; i < devtools::FrameOverlay::HISTORY; ++i) {
        stage.GameFrame();
        stage.tools->Draw();
        stage.EndFrame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        stage.GameFrame();
        state.ResumeTiming();
        stage.tools->Draw();
        state.PauseTiming();
        stage.EndFrame();
        state.ResumeTiming();
    }
}

// Everything the panels do in a frame: the overlay, the cheat panel and the loader.
void BM_DevPanelsFrame(benchmark::State& state) { TimePanels(state, false); }
BENCHMARK(BM_DevPanelsFrame)->Unit(benchmark::kMicrosecond);

// The overlay alone (the panels put away): its sample and its window.
void BM_FrameOverlay(benchmark::State& state) { TimePanels(state, true); }
BENCHMARK(BM_FrameOverlay)->Unit(benchmark::kMicrosecond);
}  // namespace
