#pragma once
// The full-screen formats' adapter interfaces: interstitial and app-open share one shape, the
// rewarded one adds the reward event. Each event carries the adapter that raised it.
#include <string>

#include "VelmoraFoundation/ads/AdAdapterEvent.h"
#include "VelmoraFoundation/ads/IBaseAdAdapter.h"
#include "VelmoraFoundation/analytics/AdEventData.h"

namespace VelmoraFoundation {

template <class Self>
class FullscreenAdAdapterShape : public IFullscreenAdAdapter {
public:
    // Failed loads since the last success; counted and reset by the manager.
    virtual int loadingRetryAttempts() const = 0;
    virtual void SetLoadingRetryAttempts(int attempts) = 0;

    AdAdapterEvent<Self*> OnAdLoaded;
    AdAdapterEvent<Self*> OnAdLoadFailed;
    AdAdapterEvent<Self*, const std::string&> OnAdShowed;  // placement
    AdAdapterEvent<Self*> OnAdShowFailed;
    AdAdapterEvent<Self*> OnAdClosed;
    AdAdapterEvent<Self*, const AdEventData&> OnAdClick;

    virtual void LoadAd() = 0;
    // Only called while isLoaded().
    virtual void Show(const std::string& placement) = 0;
};

class IInterstitialAdAdapter : public FullscreenAdAdapterShape<IInterstitialAdAdapter> {};

class IAppOpenAdAdapter : public FullscreenAdAdapterShape<IAppOpenAdAdapter> {};

class IRewardedAdAdapter : public FullscreenAdAdapterShape<IRewardedAdAdapter> {
public:
    AdAdapterEvent<IRewardedAdAdapter*> OnAdRewardSuccess;
};

}  // namespace VelmoraFoundation
