/*
 * Turns the command line into Options and tells the caller whether to go on. CLI11 fills the flags
 * and simple values directly, while size, step, seed and screenshot arrive as text and are checked
 * by hand after the parse. An empty result means continue; a number is the exit code to end with.
 * On a refusal some fields may already be filled, so the options are usable only after an empty
 * result.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>

namespace {
// The whole text is one number of type T (no sign for unsigned types, nothing after it).
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "540px" yields 540 with text left
    // over and is refused. A number too large for T sets the error instead.
    return error == std::errc() && stop == end && !text.empty();
}

// Returns the exit code along with printing the message, so a failed check can refuse and leave in
// one statement.
int Refuse(const char* flag, const char* expected, const std::string& got) {
    std::fprintf(stderr, "%s: expected %s, got '%s'\n", flag, expected, got.c_str());
    return 2;
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"xenoscan: sweep the x-ray scanner over the crowd, find the aliens, zap them"};
    app.set_version_flag("--version", XENOSCAN_VERSION);
    std::string size, screenshot, fixedDt, seed;
    app.add_flag("--headless", o.headless, "Render offscreen (no window); also chosen when there is no display");
    app.add_flag("--gles", o.gles, "Render with OpenGL ES 3.0, as phones do");
    app.add_option("--size", size, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--frames", o.frames, "Run N frames, then exit")->check(CLI::PositiveNumber);
    app.add_option("--fixed-dt", fixedDt, "Advance every frame by S seconds instead of real time");
    app.add_option("--screenshot", screenshot, "Write the last frame (or frame K with FILE@K) as PNG");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, settings and logs (default: XDG data folder)");
    app.add_option("--sdk-config", o.sdkConfig, "JSON file overriding the vendor stand-ins' settings, by section");
    app.add_option("--level", o.level, "Open this level scene beside MainScene");
    app.add_option("--scene", o.scene, "Open this standalone scene (e.g. Showcase)");
    app.add_flag("--autoplay", o.autoplay, "Let the bot play");
    app.add_flag("--demo", o.demo, "In the \"Xray Test\" level: a scripted finger scans the crowd and zaps the alien");
    app.add_option("--autoplay-steps", o.autoplaySteps, "Bot: stop after N level steps")->check(CLI::PositiveNumber);
    app.add_flag("--dev-panel", o.devPanel,
                 "Open the developer panels at start (backquote or F1 toggles them; not in release builds)");
    app.add_option("--menu", o.menu, "Open this menu (e.g. GunPopup) in place of the home menu after boot");
    app.add_flag("--autoplay-ads", o.autoplayAds,
                 "Bot: on the win popup take the coin multiplier's ad and the unlocked item's ad");
    app.add_option("--rewarded-ads", o.rewardedAds,
                   "The game's stand-in rewarded ad in place of the ad framework's: grant (reward after 1.5 s), skip (closed without reward), none (no fill)")
        ->check(CLI::IsMember({"grant", "skip", "none"}));
    app.add_flag("--no-ads", o.noAds,
                 "No ad network fills (ads load in real time, so one could cover a screenshot or demo at fixed frames)");
    app.add_option("--seed", seed, "Seed of the shared random generator (0 to 2^64-1)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as exceptions; exit prints the fitting text and
        // returns 0 for them, nonzero for real errors.
        return app.exit(e);
    }
    if (!size.empty()) {
        size_t x = size.find_first_of("xX");
        int w = 0, h = 0;
        // The missing separator is tested first, since npos + 1 wraps to 0 and the height would be
        // read from the whole text. "540x960" splits into 540 and 960; "540x960x2" fails because
        // "960x2" is not one number.
        if (x == std::string::npos || !ParseWhole(std::string_view(size).substr(0, x), w) ||
            !ParseWhole(std::string_view(size).substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
            return Refuse("--size", "WxH such as 540x960 (16 to 8192 each)", size);
        o.width = w;
        o.height = h;
    }
    if (!fixedDt.empty()) {
        // from_chars reads "nan" and "inf" as numbers: only a finite positive step is a step.
        if (!ParseWhole(std::string_view(fixedDt), o.fixedDt) || !std::isfinite(o.fixedDt) || o.fixedDt <= 0)
            return Refuse("--fixed-dt", "a positive number of seconds", fixedDt);
    }
    // Tested as text so that a given seed of 0 stays distinct from no seed at all. "-1" and 2^64
    // are both refused by the unsigned parse.
    if (!seed.empty()) {
        unsigned long long value = 0;
        if (!ParseWhole(std::string_view(seed), value)) return Refuse("--seed", "an integer from 0 to 2^64-1", seed);
        o.seed = value;
    }
    if (!screenshot.empty()) {
        size_t at = screenshot.rfind('@');
        std::string file = screenshot.substr(0, at);
        if (at != std::string::npos &&
            (!ParseWhole(std::string_view(screenshot).substr(at + 1), o.screenshotFrame) || o.screenshotFrame < 1))
            return Refuse("--screenshot", "FILE or FILE@K with K >= 1", screenshot);
        if (file.empty()) return Refuse("--screenshot", "a file name before @", screenshot);
        o.screenshot = file;
    }
    return std::nullopt;
}
