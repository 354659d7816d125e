#pragma once
// The interstitial ads of one logical unit: one adapter per usable network entry of the unit,
// kept loaded (all at once, or one at a time for a waterfall unit), failed loads retried with
// the back-off, the loaded adapter of highest value shown. Game thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VelmoraFoundation/ads/FullscreenAdSupport.h"
#include "VelmoraFoundation/ads/IFullscreenAdAdapters.h"
#include "VelmoraFoundation/config/AdUnitConfig.h"

namespace VelmoraFoundation {

class VLMInterstitialAd : public std::enable_shared_from_this<VLMInterstitialAd> {
public:
    static VLMInterstitialAd& DefaultInstance() { return GetInstance("default"); }
    // ArgumentError "Ad unit ID cannot be null or empty" for an empty id.
    static VLMInterstitialAd& GetInstance(const std::string& adUnitId);

    // Waits for remote configuration and consent, then creates and loads the adapters. Once
    // only, and only while the device may get ads.
    void Init();
    bool isAdLoaded() const;
    // `onAdShowFinished(true)` once the ad was shown and closed; false at once when nothing can
    // be shown (an empty placement, nothing loaded, a show of this manager already running)
    // and when the show fails.
    void Show(const std::string& placement, std::function<void(bool)> onAdShowFinished);

    const std::string& adUnitId() const { return _adUnitId; }
    bool isShowing() const { return _isShowing; }
    const std::string& loadedAdNetwork() const { return _loadedAdNetwork; }
    bool autoReloadEnabled() const { return _autoReloadEnabled; }
    void SetAutoReloadEnabled(bool enabled) { _autoReloadEnabled = enabled; }
    const std::vector<std::shared_ptr<IInterstitialAdAdapter>>& adapters() const { return _adAdapters; }

    // Forgets every manager (tests).
    static void ResetForTests();

private:
    friend class FullscreenAdSupport::Instances<VLMInterstitialAd>;
    explicit VLMInterstitialAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

    static engine::Routine Start(std::weak_ptr<VLMInterstitialAd> weakSelf);
    void CreateAdapters(const AdUnitConfig& unit);
    void LoadAds();
    void OnAdLoadFailed(IInterstitialAdAdapter* adapter);
    void OnAdLoaded(IInterstitialAdAdapter* adapter);
    void OnAdShowed(IInterstitialAdAdapter* adapter, const std::string& placement);
    void OnAdShowFailed(IInterstitialAdAdapter* adapter);
    void OnAdClosed(IInterstitialAdAdapter* adapter);
    // Ends the running show of `adapter` (tracker, the ad released, callback); false when it
    // is not the one showing.
    bool EndShow(IInterstitialAdAdapter* adapter, bool shown);

    const std::string _adUnitId;
    bool _isInitialized = false;
    bool _isInitializing = false;
    std::vector<std::shared_ptr<IInterstitialAdAdapter>> _adAdapters;
    std::string _loadedAdNetwork = "none";
    std::function<void(bool)> _onAdShowFinished;
    bool _isShowing = false;
    IInterstitialAdAdapter* _showingAdapter = nullptr;
    bool _isWaterfall = false;
    FullscreenAdSupport::Waterfall<IInterstitialAdAdapter> _waterfall;
    bool _autoReloadEnabled = true;
};

}  // namespace VelmoraFoundation
