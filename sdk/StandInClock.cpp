/*
 * Gives the system time in Unix milliseconds, or the fixed time held in one atomic that threads
 * can read without a lock.
 */
#include "sdk/StandInClock.h"

#include <atomic>
#include <chrono>

namespace sdk::StandInClock {
namespace {
// Not 0, which is itself a valid time.
constexpr int64_t UNSET = INT64_MIN;
std::atomic<int64_t> g_fixed{UNSET};
}  // namespace

int64_t NowUnixMs() {
    int64_t fixed = g_fixed.load(std::memory_order_relaxed);
    if (fixed != UNSET) return fixed;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetForTests(std::optional<int64_t> unixMs) { g_fixed = unixMs.value_or(UNSET); }

}  // namespace sdk::StandInClock
