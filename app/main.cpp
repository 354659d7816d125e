#include <CLI/CLI.hpp>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"xenoscan: scan the crowd, zap the aliens"};
    app.set_version_flag("--version", XENOSCAN_VERSION);
    CLI11_PARSE(app, argc, argv);
    engine::Log::Info("xenoscan {}", XENOSCAN_VERSION);
    return 0;
}
