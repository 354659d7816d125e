#pragma once
// The program's command line (fixed flags: tests, tools and scripts rely on them).
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool gles = false;  // an OpenGL ES 3.0 context
    int width = 540, height = 960;
    int frames = -1;          // -1: until the window closes (headless runs default to a demo length)
    double fixedDt = 0;       // 0: real frame time
    std::string screenshot;   // PNG of the last frame, or of frame K with FILE@K
    int screenshotFrame = -1;
    std::string dataDir;
    std::string sdkConfig;    // overrides of the vendor stand-ins' settings
    std::string level;
    std::string scene;
    bool autoplay = false;
    bool demo = false;
    bool devPanel = false;    // the developer panels open from the start
    int autoplaySteps = -1;
    std::string menu;  // opened in place of the home menu after boot
    bool autoplayAds = false;  // the bot watches the win popup's rewarded ads
    std::string rewardedAds;  // the stand-in rewarded ad in place of the framework's: grant, skip, none
    bool noAds = false;       // no ad network fills: nothing covers the game at a time of its own
    std::optional<unsigned long long> seed;
};

// Parses argv; returns the exit code to stop with (help, version, bad flag) or nothing to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);
