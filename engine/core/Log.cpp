#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;  // the dispatcher and HTTP worker threads log too
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    Log::Hook hook;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
        std::fflush(s.file);
    }
    if (s.hook) s.hook(level, message);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    return path.empty() || s.file;
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

Log::Hook Log::SetHook(Hook hook) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::swap(s.hook, hook);
    return hook;
}

LogCapture::LogCapture() {
    _previous = Log::SetHook([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetHook(std::move(_previous)); }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : _lines) n += line.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
