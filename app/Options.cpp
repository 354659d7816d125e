#include "Options.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"xenoscan: sweep the x-ray scanner over the crowd, find the aliens, zap them"};
    app.set_version_flag("--version", XENOSCAN_VERSION);
    std::string size, screenshot;
    unsigned long long seed = 0;
    app.add_flag("--headless", o.headless, "Render offscreen (no window); also chosen when there is no display");
    app.add_option("--size", size, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--frames", o.frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    app.add_option("--fixed-dt", o.fixedDt, "Advance every frame by S seconds instead of real time")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", screenshot, "Write the last frame (or frame K with FILE@K) as PNG");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, settings and logs (default: XDG data folder)");
    app.add_option("--sdk-config", o.sdkConfig, "JSON file overriding the vendor stand-ins' settings, by section");
    app.add_option("--level", o.level, "Open this level scene beside MainScene");
    app.add_option("--scene", o.scene, "Open this standalone scene (e.g. Showcase)");
    app.add_flag("--autoplay", o.autoplay, "Let the bot play");
    app.add_option("--autoplay-steps", o.autoplaySteps, "Bot: stop after N level steps")->check(CLI::PositiveNumber);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the shared random generator");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
            w > 8192 || h > 8192) {
            std::fprintf(stderr, "--size: expected WxH such as 540x960, got '%s'\n", size.c_str());
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    if (!screenshot.empty()) {
        size_t at = screenshot.rfind('@');
        if (at != std::string::npos) {
            try {
                size_t used = 0;
                o.screenshotFrame = std::stoi(screenshot.substr(at + 1), &used);
                if (used != screenshot.size() - at - 1 || o.screenshotFrame < 1) throw std::invalid_argument("frame");
            } catch (const std::exception&) {
                std::fprintf(stderr, "--screenshot: expected FILE or FILE@K with K >= 1, got '%s'\n", screenshot.c_str());
                return 2;
            }
            screenshot.resize(at);
        }
        o.screenshot = screenshot;
    }
    if (seedOption->count()) o.seed = seed;
    return std::nullopt;
}
