/*
 * Translates level, advertising, button and tutorial moments into Firebase events and user
 * properties. Level methods go through LevelEvent, which reports to Firebase and then to the
 * attribution manager; the others reach Firebase alone, through the two forwarding methods at the
 * end. No state is kept here, so totals and level numbers are whatever the caller passes.
 */
#include "game/analytics/GameAnalytics.h"

#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "VelmoraFoundation/mmp/MMPManager.h"

using VelmoraFoundation::FirebaseManager;
using VelmoraFoundation::MMPManager;

namespace {
// The level key is a parameter because a bonus start files its level under another name. The
// attribution manager receives just the token, without level or alien count.
void LevelEvent(const char* event, const char* levelKey, int levelIndex, int levelStep, int totalAliens, const char* token) {
    GameAnalytics::LogEventFirebase(event, {{levelKey, GameAnalytics::LevelText(levelIndex, levelStep)},
                                            {"totalAlien", int64_t(totalAliens)}});
    MMPManager::Instance().LogEvent(token);
}
}  // namespace

// Level 3, step 2 becomes "3.2". It has to stay text: as numbers, "1.1" and "1.10" would be the
// same level.
std::string GameAnalytics::LevelText(int levelIndex, int levelStep) {
    return std::to_string(levelIndex) + "." + std::to_string(levelStep);
}

void GameAnalytics::LogLevelStart(int levelIndex, int levelStep, int totalAliens) {
    // Set ahead of the event. A bonus start leaves this property alone, so it keeps naming the
    // last regular level started.
    LogFirebaseUserProperty("last_level", LevelText(levelIndex, levelStep));
    LevelEvent("level_start", "level", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_START);
}
void GameAnalytics::LogLevelBonus(int levelIndex, int levelStep, int totalAliens) {
    // Shares its attribution token with the regular start, so there the two count as one kind of
    // event; the Firebase event name tells them apart. The passed and failed pairs share tokens in
    // the same way.
    LevelEvent("level_bonus_start", "level_bonus", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_START);
}
void GameAnalytics::LogLevelPassed(int levelIndex, int levelStep, int totalAliens) {
    LevelEvent("level_passed", "level", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_PASSED);
}
void GameAnalytics::LogLevelBonusPassed(int levelIndex, int levelStep, int totalAliens) {
    LevelEvent("level_bonus_passed", "level", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_PASSED);
}
void GameAnalytics::LogLevelFailed(int levelIndex, int levelStep, int totalAliens) {
    LevelEvent("level_failed", "level", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_FAILED);
}
void GameAnalytics::LogLevelBonusFailed(int levelIndex, int levelStep, int totalAliens) {
    LevelEvent("level_bonus_failed", "level", levelIndex, levelStep, totalAliens, ADJUST_ET_LEVEL_FAILED);
}

void GameAnalytics::ShowInterstitialAds(bool internetAvailable, std::string_view placement) {
    // The flag is sent as text through BoolText, and the placement is copied into a string so that
    // the parameter owns its characters.
    LogEventFirebase("show_interstitial_ads", {{"internet_available", BoolText(internetAvailable)}, {"placement", std::string(placement)}});
}
void GameAnalytics::InterstitialAdsSuccess(std::string_view placement) {
    // Rewarded ads write the same property, so it holds the placement of whichever kind succeeded
    // last.
    LogFirebaseUserProperty("last_placement", placement);
    LogEventFirebase("interstitial_ads_success", {{"placement", std::string(placement)}});
}
void GameAnalytics::ShowRewardedAds(bool internetAvailable, std::string_view placement) {
    LogEventFirebase("show_rewarded_ads", {{"internet_available", BoolText(internetAvailable)}, {"placement", std::string(placement)}});
}
void GameAnalytics::RewardedAdsSuccess(std::string_view placement) {
    LogFirebaseUserProperty("last_placement", placement);
    LogEventFirebase("rewarded_ads_success", {{"placement", std::string(placement)}});
}
// The value replaces the property and is not added to it, so the caller must pass the running
// total.
void GameAnalytics::TotalInterAds(int value) { LogFirebaseUserProperty("total_interstitial_ads", std::to_string(value)); }
void GameAnalytics::TotalRewardedAds(int value) { LogFirebaseUserProperty("total_rewarded_ads", std::to_string(value)); }
void GameAnalytics::LogButtonClick(std::string_view screenName, std::string_view buttonName) {
    LogEventFirebase("button_click", {{"screen_name", std::string(screenName)}, {"name", std::string(buttonName)}});
}
void GameAnalytics::LogAttRequest(bool approved) { LogEventFirebase("att_request", {{"approved", BoolText(approved)}}); }
// The parameter is a constant and carries no information beyond the event itself; the two tutorial
// events do the same.
void GameAnalytics::LogLoadingFinished() { LogEventFirebase("loading_finish", {{"finish", "true"}}); }
void GameAnalytics::LogTutorialBegin() { LogEventFirebase("tutorial_begin", {{"tutorial_begin", "tutorial_begin"}}); }
void GameAnalytics::LogTutorialComplete() { LogEventFirebase("tutorial_complete", {{"tutorial_complete", "tutorial_complete"}}); }

// Takes the list by value so that it can be moved onward without copying the parameters again.
void GameAnalytics::LogEventFirebase(std::string_view eventName, std::vector<VelmoraFoundation::FirebaseParameter> parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, std::move(parameters));
}
void GameAnalytics::LogFirebaseUserProperty(std::string_view userProperty, std::string_view value) {
    FirebaseManager::Instance().SetFirebaseProperty(userProperty, value);
}
