/*
 * Turns what a concrete network adapter learns into analytics records and typed events. A subclass
 * calls LogAdLoadStart before its request, stores value, source and source id when the ad arrives,
 * and then calls InvokeOnAdLoaded, which logs those fields before it tells the listeners. The
 * placement kept for the current show goes into the event data built for clicks. Nothing here
 * takes a lock, so the fields and the Invoke operations belong on one thread.
 */
#pragma once
// The state and event raising the display adapters share (banner, MREC, native overlay).
// Banners and MRECs refresh on their own: the first successful load reports its loading time,
// every later one counts as a new request that took no time.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/IDisplayAdAdapters.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "engine/core/Time.h"

namespace VelmoraFoundation {

// `Interface` has to declare the getters below as virtual, because `final` does not compile on
// anything else, and it has to own the three events raised here. They are reached through `this->`
// since a base that depends on a template parameter is not searched for plain names.
template <class Interface, AdFormat FORMAT, bool REFRESHES>
class BaseDisplayAdAdapter : public Interface {
public:
    explicit BaseDisplayAdAdapter(std::string adId) : _adId(std::move(adId)) {}

    const PriorityConfig& priorityConfig() const final { return _priorityConfig; }
    void SetPriorityConfig(const PriorityConfig& config) final { _priorityConfig = config; }
    bool skipReloadOnFailure() const final { return _skipReloadOnFailure; }
    void SetSkipReloadOnFailure(bool skip) final { _skipReloadOnFailure = skip; }
    AdFormat adFormat() const final { return FORMAT; }
    const std::string& adId() const final { return _adId; }
    double adValue() const final { return _adValue; }
    std::string loadedAdSource() const final { return _loadedAdSource; }
    std::string loadedAdSourceId() const final { return _adSourceId; }
    float heightInPixels() const final { return _heightInPixels; }

protected:
    Interface* self() { return this; }

    void LogAdLoadStart() {
        _loadStartTime = engine::Time::realtimeSinceStartup();
        BuiltinAnalytics::LogAdLoadStart(this->adPlatform(), _adId, FORMAT);
    }
    // The source fields must be stored before this call, or the record carries those of the
    // previous ad.
    void InvokeOnAdLoaded() {
        float now = engine::Time::realtimeSinceStartup();
        float loadingTime = now - _loadStartTime;
        if constexpr (REFRESHES) {
            if (_isInitialLoad) {
                _isInitialLoad = false;
            } else {
                // A refresh the network made by itself had no LogAdLoadStart, so its start is
                // logged here to keep one start for each loaded record.
                BuiltinAnalytics::LogAdLoadStart(this->adPlatform(), _adId, FORMAT);
                loadingTime = 0;
            }
            _loadStartTime = now;
        }
        BuiltinAnalytics::LogAdLoaded(this->adPlatform(), _adId, FORMAT, _loadedAdSource, _adSourceId, loadingTime);
        this->OnAdLoaded.Invoke(self());
    }
    void InvokeOnAdLoadFailed() {
        // Restarts the timing for the network's next try. If the first try fails at second 8 and a
        // retry succeeds at second 20 with no new LogAdLoadStart, the reported time is 12 seconds,
        // not the whole wait.
        if constexpr (REFRESHES) _loadStartTime = engine::Time::realtimeSinceStartup();
        this->OnAdLoadFailed.Invoke(self());
    }
    void InvokeOnAdClick(const AdEventData& data) { this->OnAdClick.Invoke(self(), data); }

    AdEventData CreateAdEventData() const { return CreateAdEventData(_loadedAdSource, _adSourceId); }
    AdEventData CreateAdEventData(const std::string& network, const std::string& adSourceId) const {
        return AdEventData{this->adPlatform(), _adId, network, adSourceId, FORMAT, _currentPlacement};
    }

    // A weak pointer to this adapter as its concrete type, for callbacks that may outlive it.
    template <class Derived>
    std::weak_ptr<Derived> WeakSelf(Derived* derived) {
        // The shared pointer shares ownership with the adapter's existing one but points at
        // `derived`. shared_from_this throws when no shared pointer owns the adapter yet, so this
        // cannot be used in a constructor.
        return std::shared_ptr<Derived>(this->shared_from_this(), derived);
    }

    double _adValue = 0;
    std::string _loadedAdSource;
    std::string _adId;
    std::string _currentPlacement;
    std::string _adSourceId;
    float _loadStartTime = 0;
    float _heightInPixels = 0;
    PriorityConfig _priorityConfig;
    bool _skipReloadOnFailure = false;

private:
    // Cleared by the first success only; failures before it leave it set, so that success still
    // reports a measured time.
    bool _isInitialLoad = true;
};

class BaseBannerAdAdapter : public BaseDisplayAdAdapter<IBannerAdAdapter, AdFormat::Banner, true> {
public:
    explicit BaseBannerAdAdapter(std::string adId);
    void SetPlacement(const std::string& placement) final { _currentPlacement = placement; }
    AdAdapterEvent<BaseBannerAdAdapter*> OnHeightChanged;

protected:
    virtual void Load(AdPosition position) = 0;
    void InvokeOnAdShowed() { OnAdShowed.Invoke(self()); }
    // Sets the height, and tells when it changed.
    void SetHeight(float height) {
        // An unchanged height stays silent, so listeners do not lay out again on each refresh. The
        // new value is stored before the event, and a listener may read it back from the adapter.
        if (height == _heightInPixels) return;
        _heightInPixels = height;
        OnHeightChanged.Invoke(this);
    }
    // Never lowers the height: with 150 stored, 120 changes nothing, while 180 is stored and
    // announced.
    void GrowHeight(float height) { SetHeight(height > _heightInPixels ? height : _heightInPixels); }

    AdPosition _currentPosition = AdPosition::Bottom;
    bool _isShowing = false;
    bool _isLoaded = false;
};

// The showed event passes on the stored placement, so a subclass has to put the one it got in Show
// into `_currentPlacement` first.
class BaseMrecAdAdapter : public BaseDisplayAdAdapter<IMrecAdAdapter, AdFormat::Mrec, true> {
public:
    using BaseDisplayAdAdapter::BaseDisplayAdAdapter;
    float widthInPixels() const final { return _widthInPixels; }

protected:
    virtual void Load(AdPosition position) = 0;
    virtual void Load(AdScreenPoint position) = 0;
    void InvokeOnAdShowed() { OnAdShowed.Invoke(self(), _currentPlacement); }

    float _widthInPixels = 0;
    bool _isLoaded = false;
    AdPosition _currentPosition = AdPosition::Center;
    AdScreenPoint _currentMrecCustomPosition;
};

// With REFRESHES false the loading time is measured from the last LogAdLoadStart on every load, so
// each request needs its own call.
class BaseNativeOverlayAdAdapter : public BaseDisplayAdAdapter<INativeOverlayAdAdapter, AdFormat::NativeOverlay, false> {
public:
    using BaseDisplayAdAdapter::BaseDisplayAdAdapter;

protected:
    void InvokeOnAdShowed() { OnAdShowed.Invoke(self(), _currentPlacement); }
    void InvokeOnAdRendered() { OnAdRendered.Invoke(self()); }
};

}  // namespace VelmoraFoundation
