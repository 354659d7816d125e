#pragma once
// The retry back-off: 2, 2, 4, 8, 16, 32, 64 s by retry number, capped at the last.
#include <array>

namespace VelmoraFoundation::MiscUtil {

inline constexpr std::array<int, 7> WAIT_TIMES = {2, 2, 4, 8, 16, 32, 64};

// The delay of retry `index` (callers pass the count after increasing it); negative counts as 0.
constexpr int GetWaitTimeInSeconds(int index) {
    return WAIT_TIMES[index < 0 ? 0 : index >= int(WAIT_TIMES.size()) ? WAIT_TIMES.size() - 1 : size_t(index)];
}

}  // namespace VelmoraFoundation::MiscUtil
