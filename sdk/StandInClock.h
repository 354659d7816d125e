#pragma once
// The outside world's clock as the stand-ins see it (sink time stamps, the remote-config
// cache): system time, or a fixed time set by a test.
#include <cstdint>
#include <optional>

namespace sdk::StandInClock {

int64_t NowUnixMs();
void SetForTests(std::optional<int64_t> unixMs);

}  // namespace sdk::StandInClock
