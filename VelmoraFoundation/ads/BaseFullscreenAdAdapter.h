/*
 * Carries one load and show cycle from a network's callbacks to the format manager. A subclass
 * logs the start, stores what it loaded and invokes the loaded event; later it invokes showed with
 * the placement, then closed or show failed. Analytics records are written here for loads only,
 * while shows and clicks just raise events for the manager to handle. The retry count is only
 * stored here, and the manager changes it from its event handlers.
 */
#pragma once
// The state and event raising every full-screen adapter shares: load timing and the
// framework's load events, the loaded value and source, the placement of the last show.
// Subclasses call the Invoke operations on the game thread only.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/IFullscreenAdAdapters.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "engine/core/Time.h"

namespace VelmoraFoundation {

template <class Interface, AdFormat FORMAT>
class BaseFullscreenAdAdapter : public Interface {
public:
    explicit BaseFullscreenAdAdapter(std::string adId) : _adId(std::move(adId)) {}

    const PriorityConfig& priorityConfig() const final { return _priorityConfig; }
    void SetPriorityConfig(const PriorityConfig& config) final { _priorityConfig = config; }
    bool skipReloadOnFailure() const final { return _skipReloadOnFailure; }
    void SetSkipReloadOnFailure(bool skip) final { _skipReloadOnFailure = skip; }
    AdFormat adFormat() const final { return FORMAT; }
    const std::string& adId() const final { return _adId; }
    // Value and source stay open to overriding, unlike the getters above, so a subclass can work
    // them out when asked instead of storing them.
    double adValue() const override { return _loadedAdValue; }
    std::string loadedAdSource() const override { return _loadedAdSource; }
    std::string loadedAdSourceId() const override { return _adSourceId; }
    int loadingRetryAttempts() const final { return _loadingRetryAttempts; }
    void SetLoadingRetryAttempts(int attempts) final { _loadingRetryAttempts = attempts; }

protected:
    Interface* self() { return this; }

    // Right before the network request.
    void LogAdLoadStart() {
        _loadStartTime = engine::Time::realtimeSinceStartup();
        BuiltinAnalytics::LogAdLoadStart(this->adPlatform(), _adId, FORMAT);
    }
    // After the subclass stored the loaded value, source and source id.
    void InvokeOnAdLoaded() {
        // A start at 12.0 and a success at 14.5 give 2.5 seconds. The start is not reset
        // afterwards, so a load without its own LogAdLoadStart would be measured from an older
        // request.
        float loadingTime = engine::Time::realtimeSinceStartup() - _loadStartTime;
        BuiltinAnalytics::LogAdLoaded(this->adPlatform(), _adId, FORMAT, _loadedAdSource, _adSourceId, loadingTime);
        this->OnAdLoaded.Invoke(self());
    }
    void InvokeOnAdLoadFailed() { this->OnAdLoadFailed.Invoke(self()); }
    void InvokeOnAdShowed(const std::string& placement) {
        // Stored before the event, so event data that a listener or a later click asks for already
        // names this show. It stays until the next show replaces it, and is empty before the
        // first.
        _currentPlacement = placement;
        this->OnAdShowed.Invoke(self(), placement);
    }
    void InvokeOnAdShowFailed() { this->OnAdShowFailed.Invoke(self()); }
    void InvokeOnAdClosed() { this->OnAdClosed.Invoke(self()); }
    void InvokeOnAdClick(const AdEventData& data) { this->OnAdClick.Invoke(self(), data); }

    AdEventData CreateAdEventData() const { return CreateAdEventData(_loadedAdSource, _adSourceId); }
    // Takes network and source id from the caller, for an event whose source differs from the one
    // stored at load time; the overload above uses the stored pair.
    AdEventData CreateAdEventData(const std::string& network, const std::string& adSourceId) const {
        return AdEventData{this->adPlatform(), _adId, network, adSourceId, FORMAT, _currentPlacement};
    }

    // A weak pointer to this adapter as its concrete type, for callbacks that may outlive it.
    template <class Derived>
    std::weak_ptr<Derived> WeakSelf(Derived* derived) {
        // Ownership is shared with the pointer that already holds the adapter, only the type
        // differs. It needs such an owner to exist, so it cannot run in a constructor.
        return std::shared_ptr<Derived>(this->shared_from_this(), derived);
    }

    // The same word FirstLoadedSource gives when nothing is loaded, so both cases read alike.
    std::string _loadedAdSource = "none";
    double _loadedAdValue = 0;
    std::string _adId;
    std::string _currentPlacement;
    std::string _adSourceId;
    float _loadStartTime = 0;
    PriorityConfig _priorityConfig;
    bool _skipReloadOnFailure = false;
    int _loadingRetryAttempts = 0;
};

class BaseInterstitialAdAdapter : public BaseFullscreenAdAdapter<IInterstitialAdAdapter, AdFormat::Interstitial> {
    using BaseFullscreenAdAdapter::BaseFullscreenAdAdapter;
};

class BaseRewardedAdAdapter : public BaseFullscreenAdAdapter<IRewardedAdAdapter, AdFormat::Rewarded> {
    using BaseFullscreenAdAdapter::BaseFullscreenAdAdapter;

protected:
    void InvokeOnAdRewardSuccess() { OnAdRewardSuccess.Invoke(self()); }
};

class BaseAppOpenAdAdapter : public BaseFullscreenAdAdapter<IAppOpenAdAdapter, AdFormat::AppOpen> {
    using BaseFullscreenAdAdapter::BaseFullscreenAdAdapter;

public:
    // Sealed here for app-open adapters, which therefore must store their source in the fields;
    // the value can still be overridden.
    std::string loadedAdSource() const final { return _loadedAdSource; }
    std::string loadedAdSourceId() const final { return _adSourceId; }
};

}  // namespace VelmoraFoundation
