#pragma once
// Engine log: information, warning and error lines to the console and an optional log
// file, with a capture hook so tests can assert on what was reported.
#include <fmt/format.h>  // gcc 12 ships no <format>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Info, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> fmt, Args&&... args) {
    Write(LogLevel::Error, fmt::format(fmt, std::forward<Args>(args)...));
}

// Appends every later line to this file (created if missing). Empty path closes it. False
// when the file cannot be opened: lines then go to the console only.
bool SetFile(const std::string& path);
// Lines below this level are not printed to the console (they still reach file and hook).
void SetConsoleLevel(LogLevel level);

using Hook = std::function<void(LogLevel, std::string_view)>;
// Receives every line, called outside the log's lock on the thread that logged (so it may log
// itself: those lines are written but not handed back to it). Returns the previous hook; pass
// an empty hook to remove it. A call already under way on another thread finishes on the old one.
Hook SetHook(Hook hook);
}  // namespace Log

// Collects log lines for the lifetime of the object (tests); any thread may log into it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Read once the threads that log have stopped; Count and Contains may be called meanwhile.
    const std::vector<Line>& Lines() const { return _lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    Log::Hook _previous;
};

}  // namespace engine
