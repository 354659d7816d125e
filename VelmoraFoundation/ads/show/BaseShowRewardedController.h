#pragma once
// The framework's rewarded request for a screen: exactly one of `_onRewardedAdsNotAvailable`,
// `_onRewardedAdsFailedToShow` or `_onRewardedAdsClosed(rewardEarned)` per request, the show
// preceded by `_onRewardedAdsStart`. A request while this controller's own ad runs is ignored.
#include <string>

#include "VelmoraFoundation/ads/show/OnRewardedClosedEvent.h"
#include "VelmoraFoundation/analytics/AnalyticsTypes.h"
#include "engine/core/Component.h"

namespace VelmoraFoundation {

class BaseShowRewardedController : public engine::Component {
public:
    virtual void Show();

    const std::string& CurrentAdUnitId() const { return _androidAdUnitId; }
    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    bool IsRunning() const { return _running; }

    SERIALIZE_FIELDS(BaseShowRewardedController, engine::Component);

protected:
    virtual AnalyticsParameters GetWillShowRewardedAdsExtrasParameters() const { return {}; }
    virtual void InvokeOnRewardedAdsNotAvailable();
    virtual void InvokenOnRewardedAdsClosed(bool success);
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnNoInternetConnection() = 0;

    void InvokeOnRewardedAdsStart();
    void InvokeOnRewaredAdsFailedToShow();
    void LogWillShowRewardedAds(bool hasAds);

    std::string _placement;
    std::string _androidAdUnitId = "default";
    std::string _iosAdUnitId = "default";
    engine::CallbackList<> _onRewardedAdsNotAvailable;
    engine::CallbackList<> _onRewardedAdsStart;
    engine::CallbackList<> _onRewardedAdsFailedToShow;
    OnRewardedClosedEvent _onRewardedAdsClosed;

private:
    bool _running = false;
};

}  // namespace VelmoraFoundation
