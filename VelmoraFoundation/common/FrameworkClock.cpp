/*
 * Adds engine uptime to a start time fixed once, with two optional overrides that take precedence
 * when set.
 */
#include "VelmoraFoundation/common/FrameworkClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Time.h"

namespace VelmoraFoundation::FrameworkClock {
namespace {
std::optional<int64_t> g_start;
std::optional<int> g_offset;

int64_t SystemStart() {
    // Computed on first use only, so later system clock changes have no effect. First read at 1000
    // with 5.9 s of uptime: start is 995, and at 65.2 s the clock gives 1060.
    static const int64_t start =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() -
        int64_t(engine::Time::realtimeSinceStartup());
    return start;
}
}  // namespace

int64_t NowUnixSeconds() { return g_start.value_or(SystemStart()) + int64_t(engine::Time::realtimeSinceStartup()); }

int StandardUtcOffsetSeconds() {
    if (g_offset) return *g_offset;
    // Loads `timezone` from the environment; it must run before the read below.
    tzset();
    return int(-timezone);  // `timezone`: seconds west of UTC outside daylight saving
}

void SetForTests(std::optional<int64_t> startUnixSeconds, std::optional<int> utcOffsetSeconds) {
    g_start = startUnixSeconds;
    g_offset = utcOffsetSeconds;
}

}  // namespace VelmoraFoundation::FrameworkClock
