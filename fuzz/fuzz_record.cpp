// The save record's JSON text: whatever reads must write back and read again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "game/core/GameDataSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    GameDataSave record;
    if (engine::FromJson(std::string(reinterpret_cast<const char*>(data), size), record, "fuzz")) return 0;
    const std::string written = engine::ToJson(record);
    GameDataSave again;
    if (engine::FromJson(written, again, "written") || engine::ToJson(again) != written) std::abort();
    return 0;
}
