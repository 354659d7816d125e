/*
 * Connects the game to the framework in two stages. Awake installs the tracking and fetch-status
 * services at once, then starts a coroutine that spreads the heavier start-up calls over several
 * frames.
 */
#include "game/ads/SDKInitializer.h"

#include "GameLib/UIManager.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "VelmoraFoundation/mmp/MMPManager.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ads/RemoteConfigManager.h"
#include "game/analytics/GameTracking.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(SDKInitializer);

void SDKInitializer::Awake() {
    // The returned registrations are kept in members because dropping them would end the
    // installation.
    _tracking = LevelManger::SetTracking(GameTracking::Instance());
    _remoteConfig = GameLib::UIManager::SetRemoteConfig(RemoteConfigManager::Status());
    StartCoroutine(CRStart());
}

// Counted from the start of the coroutine, the app-open manager begins on the second frame and the
// remote-config defaults follow on the seventh. The calls are not awaited: a step begins a frame
// after the previous call returned, even if work it started is still running.
engine::Routine SDKInitializer::CRStart() {
    co_await engine::NextFrame{};  // a VelmoraSDK made in the same frame has its turn first
    co_await engine::NextFrame{};
    VelmoraFoundation::VLMAppOpenAd::DefaultInstance().Init();
    co_await engine::NextFrame{};
    VelmoraFoundation::FirebaseManager::Instance().Initialize(true);
    co_await engine::NextFrame{};
    VelmoraFoundation::MMPManager::Instance().Initialize();
    co_await engine::NextFrame{};
    VelmoraFoundation::VLMRewardedAd::DefaultInstance().Init();
    co_await engine::NextFrame{};
    VelmoraFoundation::VLMInterstitialAd::DefaultInstance().Init();
    co_await engine::NextFrame{};
    RemoteConfigManager::InitializeRemoteConfig();
}
