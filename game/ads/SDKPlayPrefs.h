#pragma once
// Date-times in the preference store, as the text of their packed 64-bit value: 100-ns ticks
// since 0001-01-01 00:00 UTC, the top bit marking local time (so a local date-time reads as a
// negative number). Only local date-times are written here.
#include <cstdint>
#include <string>

// A date-time as stored: the ticks and whether it is local time.
struct PackedDateTime {
    int64_t ticks = 0;
    bool local = false;
    bool operator==(const PackedDateTime&) const = default;
};

class SDKPlayPrefs {
public:
    using DateTime = PackedDateTime;
    static constexpr DateTime zeroTime{};
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // Now in local time (the framework clock and the device's offset from UTC).
    static DateTime Now();
    static void SetDateTime(const std::string& key, DateTime value);
    // `fallback` when the key is absent or empty; also, with a warning, when its text is not a
    // packed date-time.
    static DateTime GetDateTime(const std::string& key, DateTime fallback);

    static std::string Pack(DateTime value);
    // False for text that is not a whole 64-bit number, or whose ticks are past the year 9999.
    static bool Unpack(const std::string& text, DateTime& value);
};
