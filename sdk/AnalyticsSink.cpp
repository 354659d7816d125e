/*
 * Builds one JSON line per call in a shared buffer and writes the buffer to a file on Flush.
 * Record and RecordValue each open a line with BeginLine, add their own part and finish with
 * EndLine, all under one mutex, so lines from different threads never mix. Without an open file
 * they add nothing, so Open has to come first.
 */
#include "sdk/AnalyticsSink.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "sdk/StandInClock.h"

namespace sdk::AnalyticsSink {
namespace {
struct State {
    std::mutex mutex;  // stand-ins answering on their own threads record too
    std::FILE* file = nullptr;
    std::string path;
    std::string buffer;
    // Also set by a failed write in Flush. While it is set no further error is logged; a
    // successful Open clears it.
    bool failed = false;  // the last Open failed and was reported
};
State& S() {
    static State s;
    return s;
}

// JSON has no NaN or infinity, so those become null. The search begins at start to look at this
// number alone: 1 turns into 1.0, while 0.5 and 1e+20 already show they are doubles.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", v);
    // A double stays a double for a reader of the line: 1 is written 1.0.
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

// Leaves the object open after the name; the caller adds params or value, and EndLine must close
// it.
void BeginLine(std::string& out, std::string_view sink, std::string_view kind, std::string_view name) {
    fmt::format_to(std::back_inserter(out), "{{\"ts\":{},\"sink\":\"", StandInClock::NowUnixMs());
    AppendJsonString(out, sink);
    out += "\",\"kind\":\"";
    AppendJsonString(out, kind);
    out += "\",\"name\":\"";
    AppendJsonString(out, name);
    out += '"';
}

void EndLine(std::string& out, int error) {
    if (error) fmt::format_to(std::back_inserter(out), ",\"error\":{}", error);
    out += "}\n";
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
                    else out += char(c);
            }
            ++i;
            continue;
        }
        // Number of continuation bytes told by the lead byte, or -1 for a byte that cannot lead.
        // For E2 82 AC it is 2, and cp goes from 2 to 0x82 to 0x20AC.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra > 0 && i + size_t(extra) < text.size();
        char32_t cp = ok ? char32_t(c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = text[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t MIN_FOR[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
        // 0, below the two-byte minimum 0x80, so each of its bytes is replaced separately. Testing
        // ok first keeps -1 from indexing MIN_FOR.
        ok = ok && cp >= MIN_FOR[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.append(text.substr(i, size_t(extra) + 1));
            i += size_t(extra) + 1;
        } else {
            out += "\xEF\xBF\xBD";  // U+FFFD for the one bad byte; resynchronise after it
            ++i;
        }
    }
}

bool Open(const std::string& path) {
    std::lock_guard lock(S().mutex);
    State& s = S();
    // Lines still buffered are not moved to the new file: the buffer is cleared below, so call
    // Flush first to keep them.
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    s.path = path;
    s.buffer.clear();
    if (!s.file) {
        if (!s.failed) engine::Log::Error("analytics sink: cannot write {}; analytics lines are dropped", path);
        s.failed = true;
        return false;
    }
    s.failed = false;
    return true;
}

void Flush() {
    std::lock_guard lock(S().mutex);
    State& s = S();
    if (s.buffer.empty() || !s.file) return;
    if (std::fwrite(s.buffer.data(), 1, s.buffer.size(), s.file) != s.buffer.size() || std::fflush(s.file) != 0) {
        if (!s.failed) engine::Log::Error("analytics sink: writing {} failed; analytics lines are dropped", s.path);
        s.failed = true;
    }
    // Cleared even after a failed write, so the buffer cannot grow without end and no line is
    // written twice.
    s.buffer.clear();
}

void Close() {
    // Outside the lock, because Flush takes the same non-recursive mutex itself.
    Flush();
    std::lock_guard lock(S().mutex);
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}

void Record(std::string_view sink, std::string_view kind, std::string_view name, std::span<const Parameter> params,
            int error) {
    std::lock_guard lock(S().mutex);
    std::string& out = S().buffer;
    if (!S().file) return;
    BeginLine(out, sink, kind, name);
    out += ",\"params\":{";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) out += ',';
        out += '"';
        AppendJsonString(out, params[i].name);
        out += "\":";
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    out += '"';
                    AppendJsonString(out, v);
                    out += '"';
                } else if constexpr (std::is_same_v<V, int64_t>) {
                    fmt::format_to(std::back_inserter(out), "{}", v);
                } else {
                    AppendNumber(out, v);
                }
            },
            params[i].value);
    }
    out += '}';
    EndLine(out, error);
}

void RecordValue(std::string_view sink, std::string_view kind, std::string_view name, std::string_view value,
                 int error) {
    std::lock_guard lock(S().mutex);
    std::string& out = S().buffer;
    if (!S().file) return;
    BeginLine(out, sink, kind, name);
    out += ",\"value\":\"";
    AppendJsonString(out, value);
    out += '"';
    EndLine(out, error);
}

}  // namespace sdk::AnalyticsSink
