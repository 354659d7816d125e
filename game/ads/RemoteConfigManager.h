#pragma once
// The game's remote configuration: its two keys with local defaults, read through the
// framework's Firebase gateway. Also what the start-up cover asks about the fetch.
#include <cstdint>
#include <string>
#include <string_view>

#include "GameLib/StartupServices.h"

class RemoteConfigManager {
public:
    static constexpr const char* INTERSTITIAL_INTERVAL_SECONDS = "interstitial_interval_seconds";
    static constexpr const char* NATIVE_ADS_ENABLED = "native_ads_enabled";

    // Registers the game's defaults (15 s, true).
    static void InitializeRemoteConfig();
    static int64_t GetLong(std::string_view key);
    static bool GetBool(std::string_view key);
    static double GetDouble(std::string_view key);
    static std::string GetString(std::string_view key);

    // Whether remote configuration has been fetched, for the menu system's start-up cover.
    static GameLib::IRemoteConfigStatus& Status();
};
