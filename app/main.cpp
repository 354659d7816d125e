#include <cstdio>

#include "Options.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

int main(int argc, char** argv) {
    Options options;
    if (std::optional<int> exit = ParseOptions(argc, argv, options)) return *exit;
    if (options.seed) engine::Random::InitState(*options.seed);

    engine::Engine engine;
    std::string scene = options.scene.empty() ? "Demo" : options.scene;
    if (!engine::SceneManager::SceneExists(scene)) {
        std::fprintf(stderr, "xenoscan: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    if (!engine::SceneManager::LoadScene(scene)) return 1;
    int frames = options.frames > 0 ? options.frames : 180;
    double dt = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60.0;
    engine.Run(frames, dt);
    engine::Log::Info("ran {} frames", frames);
    return 0;
}
