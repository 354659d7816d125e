/*
 * Puts the shared prefix in front of a message and hands it to the engine log. The public
 * functions differ in the level they pass; debug lines go out at Info level.
 */
#include "VelmoraFoundation/common/VDebug.h"

#include <atomic>
#include <string>

namespace VelmoraFoundation::VDebug {
namespace {
// Atomic, so one thread can flip the switch while another logs, with no lock.
std::atomic<bool> g_debug{false};
void Write(engine::LogLevel level, std::string_view message) {
    std::string line(LOG_PREFIX);
    line += message;
    engine::Log::Write(level, line);
}
}  // namespace

void Log(std::string_view message) { Write(engine::LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(engine::LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(engine::LogLevel::Error, message); }
void LogDebug(std::string_view message) {
    if (g_debug) Log(message);
}
void SetDebugEnabled(bool enabled) { g_debug = enabled; }
bool IsDebugEnabled() { return g_debug; }

}  // namespace VelmoraFoundation::VDebug
