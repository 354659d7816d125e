#include "App.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "BootMenu.h"
#include "FrameClock.h"
#include "VelmoraFoundation/common/AppInfo.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/gl/FramePacer.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/serial/Resources.h"
#include "game/ads/FrameworkRewardedAds.h"
#include "game/ads/RewardedAdsStandIn.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/tools/XrayTestStage.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SdkConfig.h"
#if XENOSCAN_DEVTOOLS
#include "devtools/DevTools.h"
#endif

namespace fs = std::filesystem;

namespace {
// $XDG_DATA_HOME/xenoscan, else ~/.local/share/xenoscan, else ./xenoscan-data.
fs::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would land relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "xenoscan";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "xenoscan";
    return fs::current_path() / "xenoscan-data";
}

// Milliseconds at quantile q of `seconds` (sorted here).
double Quantile(std::vector<double>& seconds, double q) {
    std::sort(seconds.begin(), seconds.end());
    // The index is q times the count, rounded down: 5 samples at q 0.5 give index 2, the middle
    // one. The min keeps q = 1 in range. The vector must not be empty, or size() - 1 wraps around.
    return seconds[std::min(seconds.size() - 1, size_t(q * double(seconds.size())))] * 1e3;
}

// Completed frames (the work plus the wait for the GPU to finish the frame two back), beside
// the CPU work alone.
void LogFrameStatistics(std::vector<double> completed, std::vector<double> work) {
    // Quantile needs at least one sample. Both vectors get one entry per frame, so testing one
    // covers the other.
    if (completed.empty()) return;
    const engine::gl::FrameStats& last = engine::gl::FrameStats::Last();
    engine::Log::Info(
        "{} frames: completed p50 {:.2f} ms, p99 {:.2f} ms; work p50 {:.2f} ms, p99 {:.2f} ms; last frame {} draw "
        "calls, {} triangles",
        completed.size(), Quantile(completed, 0.5), Quantile(completed, 0.99), Quantile(work, 0.5),
        Quantile(work, 0.99), last.drawCalls, last.triangles);
}

bool PrepareDataDir(const fs::path& dir) {
    std::error_code ec;
    // With an error_code the call reports failure instead of throwing; a folder that already
    // exists is no error.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "xenoscan: cannot create the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
}  // namespace

int RunApp(const Options& options) {
    fs::path dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
    if (!PrepareDataDir(dataDir)) return 1;
    const std::string logFile = (dataDir / "xenoscan.log").string();
    if (!engine::Log::SetFile(logFile))
        engine::Log::Warning("cannot open the log file {}: {}; logging to the console only", logFile, std::strerror(errno));
    engine::PlayerPrefs::Open((dataDir / "prefs.db").string());
    if (options.seed) engine::Random::InitState(*options.seed);
    // Run from anywhere: without a Resources folder beside or above the program, use the
    // one of the source tree it was built from.
    if (!fs::is_directory(fs::path(engine::Resources::root()) / "Scenes"))
        engine::Resources::SetRoot(XENOSCAN_BUILD_RESOURCES);
    if (!options.sdkConfig.empty()) {
        if (auto error = sdk::SdkConfig::LoadOverrides(options.sdkConfig)) {
            std::fprintf(stderr, "xenoscan: --sdk-config: %s\n", error->c_str());
            return 2;
        }
    }
    if (options.noAds) sdk::ads::NoNetworkFills();
    VelmoraFoundation::AppInfo::Set(VelmoraFoundation::AppInfo::Identifier(), XENOSCAN_VERSION);
    sdk::AnalyticsSink::Open((dataDir / "analytics.jsonl").string());

    // The game boots from its main scene; a level scene opened directly brings the main scene
    // in beside it; a standalone scene (the showcase, the engine demo) runs alone.
    std::string scene = !options.scene.empty() ? options.scene : !options.level.empty() ? options.level : "MainScene";
    if (!engine::Resources::IsInside(scene)) {
        std::fprintf(stderr, "xenoscan: scene name '%s' leaves the resource folder\n", scene.c_str());
        return 2;
    }
    if (!engine::SceneManager::SceneExists(scene)) {
        std::fprintf(stderr, "xenoscan: no scene named '%s'\n", scene.c_str());
        return 2;
    }

    if (!options.menu.empty() && !OpenMenuAfterBoot(options.menu)) return 2;
    XrayTestStage::playDemo = options.demo;
    // The framework's rewarded ads, unless the stand-in was asked for.
    FrameworkRewardedAds frameworkRewarded;
    engine::ServiceRegistration rewardedInstalled;
    if (options.rewardedAds.empty())
        rewardedInstalled = RewardedAds::Install(frameworkRewarded);
    else
        RewardedAdsStandIn::ParseMode(options.rewardedAds, RewardedAds::StandIn().mode);

    engine::SdlPlatform platform;
    engine::WindowConfig window;
    window.width = options.width;
    window.height = options.height;
    window.headless = options.headless;
    window.gles = options.gles;
    if (!platform.Open(window)) return 1;
    engine::Device::SetPlatform(&platform);

    std::optional<AutoplayBot> bot;  // outlives the engine that plays its finger
    engine::Engine engine;
    engine.BeginGraphics();
    engine::Screen::SetSize(platform.DrawableSize().x, platform.DrawableSize().y);
    if (!engine::SceneManager::LoadScene(scene)) return 1;
    if (options.autoplay) {
        bot.emplace(options.autoplaySteps, options.autoplayAds);
        engine.SetScriptedInput(&bot->finger());
    }
    // The developer panels, drawn over each frame after the game's UI (left out of release builds).
#if XENOSCAN_DEVTOOLS
    std::optional<devtools::DevTools> devTools;
    devTools.emplace(platform, options.devPanel, bot ? &*bot : nullptr);
    auto drawDevTools = [&devTools] { devTools->Draw(); };
    auto closeDevTools = [&devTools] { devTools.reset(); };
#else
    if (options.devPanel) engine::Log::Warning("--dev-panel: this build has no developer panels");
    auto drawDevTools = [] {};
    auto closeDevTools = [] {};
#endif

    // Headless runs are for tests and demos: a bounded run on a fixed step unless told otherwise.
    // The bot asked for N steps plays until they are over, within a bound for a bot that stalls.
    constexpr int BOT_FRAMES_PER_STEP = 18000;
    int headlessFrames = options.autoplay && options.autoplaySteps > 0 ? BOT_FRAMES_PER_STEP * options.autoplaySteps : 600;
    int frames = options.frames > 0 ? options.frames : platform.IsHeadless() ? headlessFrames : -1;
    double fixedDt = options.fixedDt > 0 ? options.fixedDt : platform.IsHeadless() ? 1.0 / 60.0 : 0;
    if (frames > 0 && options.screenshotFrame > frames) {
        std::fprintf(stderr, "xenoscan: --screenshot frame %d is past the last frame (%d)\n", options.screenshotFrame, frames);
        return 2;
    }
    FrameClock clock;
    bool quit = false;
    std::vector<engine::PlatformEvent> events;
    engine::gl::FramePacer pacer;
    // Per frame, for the closing statistics: update + render, and that plus the wait for the GPU.
    std::vector<double> workSeconds, completedSeconds;
    workSeconds.reserve(size_t(std::max(frames, 0)));
    completedSeconds.reserve(size_t(std::max(frames, 0)));
    int frame = 1;
    bool screenshotFailed = false;
    while (!quit && !screenshotFailed && (frames < 0 || frame <= frames) && !(bot && bot->finished())) {
        events.clear();
        engine::PlatformEvent e;
        while (platform.PollEvent(e)) {
            if (e.type == engine::PlatformEventType::Quit) quit = true;
            events.push_back(e);
        }
        if (bot) bot->Think();
        double realDt = clock.Tick(fixedDt > 0 ? -1 : engine::Application::targetFrameRate());
        auto workStart = std::chrono::steady_clock::now();
        engine.Step(fixedDt > 0 ? fixedDt : realDt, events);

        glm::ivec2 size = platform.DrawableSize();
        double waited = pacer.WaitForFrameSlot();
        engine.Render(size);
        drawDevTools();
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();
        completedSeconds.push_back(elapsed);
        workSeconds.push_back(elapsed - waited);
        bool lastFrame = quit || frame == frames;
        if (!options.screenshot.empty() &&
            (options.screenshotFrame == frame || (options.screenshotFrame < 0 && lastFrame))) {
            if (engine::gl::SaveScreenshot(options.screenshot, size.x, size.y)) {
                engine::Log::Info("screenshot of frame {} written to {}", frame, options.screenshot);
            } else {
                std::fprintf(stderr, "xenoscan: cannot write the screenshot %s\n", options.screenshot.c_str());
                screenshotFailed = true;  // shut down as usual (preferences saved), then fail
            }
        }
        platform.SwapBuffers();
        pacer.EndFrame();
        engine::gl::FrameStats::Current().workTime = workSeconds.back();
        engine::gl::FrameStats::EndFrame(completedSeconds.back());
        ++frame;
    }
    LogFrameStatistics(completedSeconds, workSeconds);
    pacer.Drain();
    closeDevTools();
    engine.EndGraphics();
    engine::Device::SetPlatform(nullptr);
    sdk::AnalyticsSink::Close();
    engine::PlayerPrefs::Save();
    if (bot) {
        // The last line of the run: what the bot played. A lost step, a zapped human or steps
        // asked for and not played make the run a failure.
        bool failed = bot->failed() || (options.autoplaySteps > 0 && !bot->finished());
        engine::Log::Info("{}", bot->Summary());
        if (failed) return 1;
    }
    return screenshotFailed ? 1 : 0;
}
