#pragma once
// The game's second event set, with numeric level and step (from 1), also sent to Adjust with
// partner parameters. It is the level flow's ILevelTracking.
#include <string_view>

#include "game/core/ILevelTracking.h"

class GameTracking final : public ILevelTracking {
public:
    // The one the level flow reports to (installed by SDKInitializer).
    static GameTracking& Instance();

    void TrackingStartLevel(int level, int step) override;
    void TrackingEndGameResult(int level, int step, float playTime, bool isWin) override;
    static void TrackingCallFullAds(std::string_view location, std::string_view reason);
    static void TrackingCallRewardAds(std::string_view location, std::string_view reason);
};
