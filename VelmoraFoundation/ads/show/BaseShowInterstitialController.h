#pragma once
// What a screen uses to ask for an interstitial. It paces them (ShouldShowInterstitial: the
// remote interval since the last normal close, and a delay after the first open in the run
// that recorded it), reports the will-show event, shows the ad-break overlay for
// AdBreakPopupShowTime of real time, then records the show and asks the manager. `_onFinished`
// is raised exactly once per request, whatever happened.
//
// The ad break runs on the framework's dispatcher, not on this component: a screen closed
// during it still gets its ad, its overlay hidden and its `_onFinished`. A request while this
// controller's own is running is ignored.
#include <cstdint>
#include <string>

#include "VelmoraFoundation/analytics/AnalyticsTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CallbackList.h"

namespace VelmoraFoundation {

class BaseShowInterstitialController : public engine::Component {
public:
    virtual bool ShouldShowInterstitial() const;
    virtual void Show();

    const std::string& CurrentAdUnitId() const { return _androidAdUnitId; }
    static int64_t LastShownTimestamp();
    const std::string& Placement() const { return _placement; }
    void SetPlacement(std::string placement) { _placement = std::move(placement); }
    // A request of this controller is between its Show and its `_onFinished`.
    bool IsRunning() const { return _running; }

    // Tests: every launch starts with no interval pending.
    static void ResetForTests();

    SERIALIZE_FIELDS(BaseShowInterstitialController, engine::Component);

protected:
    virtual float AdBreakPopupShowTime() const { return 0.7f; }
    virtual void ShowAdBreakPanel();
    virtual void HideAdBreakPanel();
    virtual AnalyticsParameters GetWillShowInterstitialAdsExtrasParameters() const { return {}; }
    virtual void OnInterstitialFinished(bool success);
    virtual void OnPreAdsShowing() = 0;
    virtual void OnPostAdsShowing() = 0;
    virtual void OnCannotShowAd() {}

    engine::CallbackList<> _onFinished;
    std::string _placement;
    std::string _androidAdUnitId = "default";
    std::string _iosAdUnitId = "default";
    bool _showAdBreakPanel = true;

private:
    static engine::Routine CRAdBreak(engine::Ref<BaseShowInterstitialController> self, std::string adUnitId,
                                     std::string placement, float seconds);
    // Records the show and asks the manager; the outcome reaches the controller if it lives.
    static void ShowThroughManager(engine::Ref<BaseShowInterstitialController> self, const std::string& adUnitId,
                                   const std::string& placement);
    void NotShown();

    bool _running = false;
};

}  // namespace VelmoraFoundation
