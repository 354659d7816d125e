/*
 * Holds one pending interstitial and one pending rewarded request, each as a callback with a
 * placement. A Show method tracks the call and stores the pair; the matching completion method
 * takes the callback out, runs it and sends a watch event for the placement. Completing an
 * interstitial also starts the interval during which further interstitial requests are answered
 * without waiting.
 */
#include "game/ads/ManagerAds.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/ads/RemoteConfigManager.h"
#include "game/analytics/GameTracking.h"
#include "game/core/ConfigLinks.h"
#include "game/analytics/SendEventManager.h"

REGISTER_COMPONENT(ManagerAds);
REGISTER_UI_METHOD(ManagerAds, ShowPrivacyPolicy);
REGISTER_UI_METHOD(ManagerAds, BtnBack);

namespace {
engine::Ref<ManagerAds> s_ins;

// With no SendEventManager alive the event is dropped, so a completion still works without one.
void SendVideoAdsWatch(const char* adType, const std::string& placement, SendEventManager::ResultVideoAdsWatch result) {
    if (SendEventManager* events = SendEventManager::ins()) events->SendVideoAdsWatch(adType, placement, result);
}
}  // namespace

void ManagerAds::SerializeFields(engine::Archive& a) {
    a.Field("privacyPolicyUrl", privacyPolicyUrl);
    a.Field("debugger", debugger);
}

ManagerAds* ManagerAds::ins() { return s_ins.Get(); }

void ManagerAds::Awake() {
    s_ins = this;
    // Only an empty address is replaced. One made of spaces is kept, and ShowPrivacyPolicy then
    // opens nothing.
    if (privacyPolicyUrl.empty()) privacyPolicyUrl = ConfigLinks::PrivacyPolicyUrl();
}

void ManagerAds::OnDestroy() {
    if (s_ins.Get() == this) s_ins = nullptr;
}

void ManagerAds::Start() {
    BtnBack();
    interstitialIsCountingDown = false;
}

void ManagerAds::ShowPrivacyPolicy() {
    // An empty string counts as blank too, since all_of is true for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative values, which plain char can give
    // for non-ASCII bytes.
    const bool blank = std::all_of(privacyPolicyUrl.begin(), privacyPolicyUrl.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    if (!blank) engine::Device::OpenURL(privacyPolicyUrl);
}

void ManagerAds::BtnBack() {
    if (engine::GameObject* panel = debugger.Get()) panel->SetActive(false);
}

void ManagerAds::ShowInterstitial(std::function<void()> callback, const std::string& placement,
                                  const std::string& location, const std::string& reason) {
    // Tracked before the interval is checked, so requests answered without an ad are counted as
    // well.
    GameTracking::TrackingCallFullAds(location, reason);
    if (interstitialIsCountingDown) {
        OnInterstitialClosed = std::move(callback);
        if (OnInterstitialClosed) OnInterstitialClosed();
        return;
    }
    placementAdsInt = placement;
    OnInterstitialClosed = std::move(callback);
}

void ManagerAds::CompleteMethodInterstitial() {
    if (!OnInterstitialClosed) return;
    std::function<void()> callback = std::move(OnInterstitialClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Doing so
    // before the call makes a repeated completion return at the top, and lets the callback store a
    // new one without losing it.
    OnInterstitialClosed = nullptr;
    callback();
    WaitingToInterstitialAds();
    if (!placementAdsInt.empty()) {
        SendVideoAdsWatch("Interstitial", placementAdsInt, SendEventManager::ResultVideoAdsWatch::watched);
        placementAdsInt.clear();
    }
}

void ManagerAds::WaitingToInterstitialAds() {
    StopCoroutine(_interval);  // a new interval starts over
    _interval = StartCoroutine(CRInterstitialInterval());
}

engine::Routine ManagerAds::CRInterstitialInterval() {
    interstitialIsCountingDown = true;
    // The length is read when the interval begins, so a changed configuration value takes effect
    // from the next interval. With the default of 15, requests are answered at once for 15
    // seconds.
    co_await engine::Seconds{float(RemoteConfigManager::GetLong("interstitial_interval_seconds"))};
    interstitialIsCountingDown = false;
}

void ManagerAds::ShowRewarded(std::function<void(bool)> callback, const std::string& placement,
                              const std::string& location, const std::string& reason) {
    GameTracking::TrackingCallRewardAds(location, reason);
    placementAdsReward = placement;
    OnCompleteRewardMethod = std::move(callback);
    receivedRewardComplete = false;
}

void ManagerAds::CompleteMethodRewardedVideo(bool val) {
    if (!OnCompleteRewardMethod) return;
    std::function<void(bool)> callback = std::move(OnCompleteRewardMethod);
    OnCompleteRewardMethod = nullptr;
    callback(val);
    if (!placementAdsReward.empty()) {
        // The value given to the callback also selects the event's result: true is sent as
        // watched, false as canceled. An empty placement sends no event.
        SendVideoAdsWatch("Rewarded", placementAdsReward,
                          val ? SendEventManager::ResultVideoAdsWatch::watched : SendEventManager::ResultVideoAdsWatch::canceled);
        placementAdsReward.clear();
    }
}
