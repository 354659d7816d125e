#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;  // the dispatcher and HTTP worker threads log too
    std::FILE* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    // Shared, so a line being handed to the hook keeps it alive while SetHook replaces it.
    std::shared_ptr<const Log::Hook> hook;
};
// Set while this thread is inside the hook: a line the hook logs itself is written but not
// handed back to it (it would recurse without end).
thread_local bool t_inHook = false;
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
    std::shared_ptr<const Hook> hook;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.consoleLevel) {
            std::FILE* out = level == LogLevel::Info ? stdout : stderr;
            std::fprintf(out, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
            std::fflush(s.file);
        }
        if (!t_inHook) hook = s.hook;
    }
    // Outside the lock: a hook may log, or wait on a thread that logs, without a deadlock.
    if (hook) {
        t_inHook = true;
        struct Leave {
            ~Leave() { t_inHook = false; }
        } leave;
        (*hook)(level, message);
    }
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
    auto next = hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr;
    std::shared_ptr<const Hook> previous;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        previous = std::exchange(s.hook, std::move(next));
    }
    return previous ? *previous : Hook();
}

LogCapture::LogCapture() {
    _previous = Log::SetHook([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, std::string(text)});
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

LogCapture::~LogCapture() { Log::SetHook(std::move(_previous)); }

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const Line& line : _lines) n += line.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const Line& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
