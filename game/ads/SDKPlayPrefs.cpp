/*
 * Converts date-times to and from one signed 64-bit number and keeps its decimal text in the
 * preferences. Writing goes through Pack and reading through Unpack, which must agree on the bit
 * layout.
 */
#include "game/ads/SDKPlayPrefs.h"

#include <charconv>

#include "VelmoraFoundation/common/FrameworkClock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
constexpr uint64_t LOCAL_BIT = uint64_t(1) << 63;
// The top two bits are set apart from the ticks; MAX_TICKS is below 2^62, so a valid date fits in
// the rest.
constexpr uint64_t KIND_BITS = uint64_t(3) << 62;
constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
}  // namespace

SDKPlayPrefs::DateTime SDKPlayPrefs::Now() {
    using namespace VelmoraFoundation;
    const int64_t localSeconds = FrameworkClock::NowUnixSeconds() + FrameworkClock::StandardUtcOffsetSeconds();
    // Built from whole seconds: Unix time 0 at an offset of 3600 gives 621355968000000000 +
    // 36000000000 ticks.
    return {UNIX_EPOCH_TICKS + localSeconds * TICKS_PER_SECOND, true};
}

std::string SDKPlayPrefs::Pack(DateTime value) {
    uint64_t packed = uint64_t(value.ticks) & ~KIND_BITS;
    if (value.local) packed |= LOCAL_BIT;
    return std::to_string(int64_t(packed));
}

bool SDKPlayPrefs::Unpack(const std::string& text, DateTime& value) {
    int64_t packed = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, packed);
    // The whole text must be consumed, so "12x" fails, as do a leading space and a number too
    // large for 64 bits.
    if (ec != std::errc() || ptr != end) return false;
    const uint64_t bits = uint64_t(packed);
    const int64_t ticks = int64_t(bits & ~KIND_BITS);
    if (ticks > MAX_TICKS) return false;
    // Only the top bit decides local time; bit 62 is masked off and otherwise ignored.
    value = {ticks, (bits & LOCAL_BIT) != 0};
    return true;
}

void SDKPlayPrefs::SetDateTime(const std::string& key, DateTime value) { engine::PlayerPrefs::SetString(key, Pack(value)); }

SDKPlayPrefs::DateTime SDKPlayPrefs::GetDateTime(const std::string& key, DateTime fallback) {
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) return fallback;
    DateTime value;
    if (Unpack(text, value)) return value;
    engine::Log::Warning("preference '{}': '{}' is not a stored date-time; the default is used", key, text);
    return fallback;
}
