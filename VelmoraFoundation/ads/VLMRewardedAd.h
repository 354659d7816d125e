#pragma once
// The rewarded ads of one logical unit: every usable network entry loaded at once, failed
// loads retried with the back-off, the loaded adapter of highest value shown. A reward counts
// for the show it belongs to: from Show until the close is handled, one frame after the close
// event (networks may report the reward just after the close); later ones are dropped.
// Game thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VelmoraFoundation/ads/FullscreenAdSupport.h"
#include "VelmoraFoundation/ads/IFullscreenAdAdapters.h"
#include "VelmoraFoundation/config/AdUnitConfig.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation {

class VLMRewardedAd : public std::enable_shared_from_this<VLMRewardedAd> {
public:
    static VLMRewardedAd& DefaultInstance() { return GetInstance("default"); }
    // ArgumentError "Ad unit ID cannot be null or empty" for an empty id.
    static VLMRewardedAd& GetInstance(const std::string& adUnitId);

    void Init();
    bool isAdLoaded() const;
    // Exactly one of the callbacks is called once: `onAdShowFailed` when nothing can be shown
    // (an empty placement, nothing loaded, a show of this manager already running) or the show
    // fails; `onAdClosed(rewarded)` after the ad closed.
    void Show(const std::string& placement, std::function<void()> onAdShowFailed, std::function<void(bool)> onAdClosed);

    const std::string& adUnitId() const { return _adUnitId; }
    bool isShowing() const { return _isShowing; }
    const std::string& loadedAdNetwork() const { return _loadedAdNetwork; }
    const std::vector<std::shared_ptr<IRewardedAdAdapter>>& adapters() const { return _adAdapters; }
    // Raised each time one of its adapters finished loading.
    engine::Event<> OnAdReady;

    static void ResetForTests();

private:
    friend class FullscreenAdSupport::Instances<VLMRewardedAd>;
    explicit VLMRewardedAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

    static engine::Routine Start(std::weak_ptr<VLMRewardedAd> weakSelf);
    static engine::Routine HandleCloseNextFrame(std::weak_ptr<VLMRewardedAd> weakSelf, std::weak_ptr<IRewardedAdAdapter> adapter);
    void CreateAndLoadAdapters(const std::vector<AdMediationConfig>& mediations);
    void OnAdLoadFailed(IRewardedAdAdapter* adapter);
    void OnAdLoaded(IRewardedAdAdapter* adapter);
    void OnAdShowed(IRewardedAdAdapter* adapter, const std::string& placement);
    void OnAdShowFailed(IRewardedAdAdapter* adapter);
    void OnAdRewardSuccess(IRewardedAdAdapter* adapter);
    void OnAdClosed(IRewardedAdAdapter* adapter);
    void FinishClose(IRewardedAdAdapter* adapter);
    bool IsShowingAdapter(const IRewardedAdAdapter* adapter) const { return _isShowing && adapter == _showingAdapter; }

    const std::string _adUnitId;
    bool _isInitialized = false;
    bool _isInitializing = false;
    std::vector<std::shared_ptr<IRewardedAdAdapter>> _adAdapters;
    std::string _loadedAdNetwork = "none";
    bool _isRewardSuccess = false;
    std::function<void(bool)> _onAdClosed;
    std::function<void()> _onAdShowFailed;
    bool _isShowing = false;
    IRewardedAdAdapter* _showingAdapter = nullptr;
    bool _isClosePending = false;  // the close arrived and is handled next frame
};

}  // namespace VelmoraFoundation
