#pragma once
// The app-open ads of one logical unit, loaded all at once or as a waterfall; failed loads are
// retried with the back-off for every network. Whether an ad is reloaded after a show is the
// settings' AOAOnResumeEnabled. Eligibility is tested by the callers. Game thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VelmoraFoundation/ads/FullscreenAdSupport.h"
#include "VelmoraFoundation/ads/IFullscreenAdAdapters.h"
#include "VelmoraFoundation/config/AdUnitConfig.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation {

class VLMAppOpenAd : public std::enable_shared_from_this<VLMAppOpenAd> {
public:
    static VLMAppOpenAd& DefaultInstance() { return GetInstance("default"); }
    // ArgumentError "Ad unit ID cannot be null or empty" for an empty id.
    static VLMAppOpenAd& GetInstance(const std::string& adUnitId);
    // Disposes every manager and forgets them: GetInstance makes fresh ones.
    static void DisposeAll();

    void Init();
    bool isAdLoaded() const;
    // `onAdShowFinished` once: at once when nothing can be shown (an empty placement, nothing
    // loaded, a show of this manager already running), else when the ad closed or failed.
    void Show(const std::string& placement, std::function<void()> onAdShowFinished);
    // Lets the adapters go (unsubscribed, destroyed) and forgets this manager; its flags stay,
    // so Init on it does nothing.
    void Dispose();

    const std::string& adUnitId() const { return _adUnitId; }
    bool isShowing() const { return _isShowing; }
    const std::string& loadedAdNetwork() const { return _loadedAdNetwork; }
    // Every adapter's last load failed (as counted since the last success).
    bool lastLoadFailed() const { return _loadFailedCount > 0 && _loadFailedCount >= int(_adAdapters.size()); }
    const std::vector<std::shared_ptr<IAppOpenAdAdapter>>& adapters() const { return _adAdapters; }

    static void ResetForTests();

private:
    friend class FullscreenAdSupport::Instances<VLMAppOpenAd>;
    explicit VLMAppOpenAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

    struct Subscriptions {
        engine::EventHandle loadFailed, loaded, showFailed, showed, closed, click;
    };

    static engine::Routine Start(std::weak_ptr<VLMAppOpenAd> weakSelf);
    void CreateAdapters(const AdUnitConfig& unit);
    void LoadAds();
    void OnAdLoadFailed(IAppOpenAdAdapter* adapter);
    void OnAdLoaded(IAppOpenAdAdapter* adapter);
    void OnAdShowed(IAppOpenAdAdapter* adapter, const std::string& placement);
    void OnAdShowFailed(IAppOpenAdAdapter* adapter);
    void OnAdClosed(IAppOpenAdAdapter* adapter);
    bool EndShow(IAppOpenAdAdapter* adapter);
    void ReloadAfterShow(IAppOpenAdAdapter* adapter, bool evenWhenSkipping);

    const std::string _adUnitId;
    bool _isInitialized = false;
    bool _isInitializing = false;
    std::vector<std::shared_ptr<IAppOpenAdAdapter>> _adAdapters;
    std::vector<Subscriptions> _subscriptions;  // one per adapter
    std::string _loadedAdNetwork = "none";
    std::function<void()> _onAdShowFinished;
    int _loadFailedCount = 0;
    bool _isShowing = false;
    IAppOpenAdAdapter* _showingAdapter = nullptr;
    bool _isWaterfall = false;
    FullscreenAdSupport::Waterfall<IAppOpenAdAdapter> _waterfall;
};

}  // namespace VelmoraFoundation
