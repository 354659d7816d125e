#pragma once
// The game's main analytics surface: level start, pass and fail (the level as the text
// "index.step", both from 0), ads asked for and completed, button clicks and a few user
// properties. Events go to Firebase through the framework; level events also send the
// Adjust event of their constant token.
#include <string>
#include <string_view>

#include "VelmoraFoundation/firebase/FirebaseEvent.h"

class GameAnalytics {
public:
    static constexpr const char* ADJUST_ET_LEVEL_START = "g7ls01";
    static constexpr const char* ADJUST_ET_LEVEL_PASSED = "g7lp01";
    static constexpr const char* ADJUST_ET_LEVEL_FAILED = "g7lf01";

    static void LogLevelStart(int levelIndex, int levelStep, int totalAliens);
    static void LogLevelBonus(int levelIndex, int levelStep, int totalAliens);
    static void LogLevelPassed(int levelIndex, int levelStep, int totalAliens);
    static void LogLevelBonusPassed(int levelIndex, int levelStep, int totalAliens);
    // `totalAliens`: the aliens zapped before the loss.
    static void LogLevelFailed(int levelIndex, int levelStep, int totalAliens);
    static void LogLevelBonusFailed(int levelIndex, int levelStep, int totalAliens);
    static void ShowInterstitialAds(bool internetAvailable, std::string_view placement);
    static void InterstitialAdsSuccess(std::string_view placement);
    static void ShowRewardedAds(bool internetAvailable, std::string_view placement);
    static void RewardedAdsSuccess(std::string_view placement);
    static void TotalInterAds(int value);
    static void TotalRewardedAds(int value);
    static void LogButtonClick(std::string_view screenName, std::string_view buttonName);
    static void LogAttRequest(bool approved);
    static void LogLoadingFinished();
    static void LogTutorialBegin();
    static void LogTutorialComplete();
    static void LogEventFirebase(std::string_view eventName, std::vector<VelmoraFoundation::FirebaseParameter> parameters);
    static void LogFirebaseUserProperty(std::string_view userProperty, std::string_view value);
    static void LogEventAppsFlyer(std::string_view, const std::vector<VelmoraFoundation::FirebaseParameter>&) {}

    // "index.step"
    static std::string LevelText(int levelIndex, int levelStep);
    // "True" or "False", as the events show booleans.
    static const char* BoolText(bool value) { return value ? "True" : "False"; }
};
