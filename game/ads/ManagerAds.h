#pragma once
// The game's older ad facade: opens the privacy-policy page, hosts the hidden ad debug panel,
// and keeps a request surface for interstitial and rewarded ads that records the callback and
// placement and reports them, but is connected to no ad manager: a callback waits for a
// completion call (CompleteMethodInterstitial / CompleteMethodRewardedVideo) that only tests
// make. An interstitial request during its interval is answered at once.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ManagerAds : public engine::Component {
public:
    static ManagerAds* ins();

    std::string privacyPolicyUrl;  // left empty by the scene: the settings' privacy page
    engine::Ref<engine::GameObject> debugger;
    std::string placementAdsInt;
    std::string placementAdsReward;
    bool receivedRewardComplete = false;  // cleared by each rewarded request; nothing sets it
    std::function<void(bool)> OnCompleteRewardMethod;
    std::function<void()> OnInterstitialClosed;
    bool interstitialIsCountingDown = false;

    void ShowPrivacyPolicy();
    void BtnBack();
    void ShowInterstitial(std::function<void()> callback, const std::string& placement, const std::string& location,
                          const std::string& reason);
    void ShowRewarded(std::function<void(bool)> callback, const std::string& placement, const std::string& location,
                      const std::string& reason);
    void WaitingToInterstitialAds();

    // The completions an ad integration would call; nothing in the game does.
    void CompleteMethodInterstitial();
    void CompleteMethodRewardedVideo(bool val);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(ManagerAds, engine::Component);

private:
    engine::Routine CRInterstitialInterval();

    engine::Coroutine _interval;
};
