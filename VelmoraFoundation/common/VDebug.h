#pragma once
// The framework's log lines: the prefix, then the message, at the engine's levels. Debug lines
// are written only while the debug switch is on.
#include <string_view>

#include "engine/core/Log.h"

namespace VelmoraFoundation::VDebug {

inline constexpr const char* LOG_PREFIX = "<color=#12e4c9>VLM_SDK:</color>";

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
template <class... Args>
void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
    Log(fmt::format(format, std::forward<Args>(args)...));
}
// Debug lines (token arrivals, messages) only while the switch is on; off by default.
void LogDebug(std::string_view message);
void SetDebugEnabled(bool enabled);
bool IsDebugEnabled();

}  // namespace VelmoraFoundation::VDebug
