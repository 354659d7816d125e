/*
 * Turns level and ad moments into Firebase events through GameAnalytics, then sends the level
 * moments to Adjust as well when its manager exists. Firebase gets level, step and play time as
 * numbers, while Adjust gets the same values as text. The two ad calls end at Firebase.
 */
#include "game/analytics/GameTracking.h"
#include <fmt/format.h>


#include "game/analytics/AdjustManager.h"
#include "game/analytics/GameAnalytics.h"

GameTracking& GameTracking::Instance() {
    static GameTracking instance;
    return instance;
}

void GameTracking::TrackingStartLevel(int level, int step) {
    GameAnalytics::LogEventFirebase("level_start", {{"level", int64_t(level)}, {"step", int64_t(step)}});
    if (AdjustManager* adjust = AdjustManager::ins())
        adjust->TrackEvent(adjust->LevelStartEventToken, {{"level", std::to_string(level)}, {"step", std::to_string(step)}});
}

void GameTracking::TrackingEndGameResult(int level, int step, float playTime, bool isWin) {
    GameAnalytics::LogEventFirebase(isWin ? "level_passed" : "level_failed",
                                    {{"level", int64_t(level)}, {"step", int64_t(step)}, {"playTime", double(playTime)}});
    // Firebase has its event by now, so a null manager costs only the Adjust half. Adjust gets two
    // calls for each result: the manager's own passed or failed call, then the matching token with
    // level, step and play time.
    AdjustManager* adjust = AdjustManager::ins();
    if (!adjust) return;
    if (isWin) adjust->TrackEventLevelPassed();
    else adjust->TrackEventLevelFailed();
    adjust->TrackEvent(isWin ? adjust->LevelPassedEventToken : adjust->LevelFailedEventToken,
                       {{"level", std::to_string(level)}, {"step", std::to_string(step)}, {"playTime", fmt::format("{}", playTime)}});
}

void GameTracking::TrackingCallFullAds(std::string_view location, std::string_view reason) {
    GameAnalytics::LogEventFirebase("show_interstitial_ads", {{"location", std::string(location)}, {"reason", std::string(reason)}});
}

void GameTracking::TrackingCallRewardAds(std::string_view location, std::string_view reason) {
    GameAnalytics::LogEventFirebase("show_rewarded_ads", {{"location", std::string(location)}, {"reason", std::string(reason)}});
}
