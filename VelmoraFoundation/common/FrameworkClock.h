#pragma once
// The framework's one clock: Unix seconds, read as the system time at start plus the engine's
// real time since start-up, so a run is steady and tests can set it. Also the device's
// standard offset from UTC (no daylight saving), which names the messaging topic.
#include <cstdint>
#include <optional>

namespace VelmoraFoundation::FrameworkClock {

int64_t NowUnixSeconds();
int StandardUtcOffsetSeconds();

// Tests: the Unix time at start-up and the UTC offset; nothing restores the system's.
void SetForTests(std::optional<int64_t> startUnixSeconds, std::optional<int> utcOffsetSeconds = std::nullopt);

}  // namespace VelmoraFoundation::FrameworkClock
