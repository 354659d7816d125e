#include <exception>

#include "App.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
// Exit status when an error escaped the frame loop (every callback into game code contains its
// own failures, so this is the engine's or the program's own fault).
constexpr int EXIT_INTERNAL_ERROR = 3;

int Stopped(const char* what) {
    // The game's quit save ran as the engine unwound (its components' OnDestroy); keep it.
    engine::PlayerPrefs::Save();
    engine::Log::Error("xenoscan stopped by an error: {}", what);
    return EXIT_INTERNAL_ERROR;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        Options options;
        if (std::optional<int> exit = ParseOptions(argc, argv, options)) return *exit;
        return RunApp(options);
    } catch (const std::exception& e) {
        return Stopped(e.what());
    } catch (...) {
        return Stopped("unknown exception");
    }
}
