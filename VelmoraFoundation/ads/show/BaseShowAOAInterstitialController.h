#pragma once
// An app-open ad, or for attributed (non-organic) users with `_useInterstitialOnAndroid` an
// interstitial, falling back to the app-open ad when no interstitial is loaded. The interval
// rules of the interstitial controller do not apply here. `_onAdClosed` once per request.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CallbackList.h"

namespace VelmoraFoundation {

class BaseShowAOAInterstitialController : public engine::Component {
public:
    virtual bool ShouldShowAd() const { return true; }
    void ShowIfAvailable();

    bool ShouldUseInterstitial() const { return _useInterstitialOnAndroid; }
    const std::string& CurrentAoaAdUnitId() const { return _androidAoaAdUnitId; }
    const std::string& CurrentInterstitialAdUnitId() const { return _androidInterstitialAdUnitId; }

    SERIALIZE_FIELDS(BaseShowAOAInterstitialController, engine::Component);

protected:
    std::string _placement;
    bool _useInterstitialOnAndroid = false;
    std::string _androidAoaAdUnitId = "default";
    std::string _androidInterstitialAdUnitId = "default";
    bool _useInterstitialOnIos = false;
    std::string _iosAoaAdUnitId = "default";
    std::string _iosInterstitialAdUnitId = "default";
    engine::CallbackList<> _onAdClosed;

private:
    void ShowInterstitialOrAppOpen();
    void InvokeOnAdClosed();
};

}  // namespace VelmoraFoundation
