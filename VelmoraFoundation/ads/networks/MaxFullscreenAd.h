/*
 * Carries one unit's full-screen MAX ad from request to close, with the base adapter and the
 * format as template arguments. LoadAd() subscribes to the format's events, then requests the ad
 * at once or, while MAX is not yet started, from MaxManager's OnSDKInitialized. MAX's answers come
 * back through Mine(), which filters them by unit id, and go on to the Invoke methods of the base
 * class. The ad itself stays with MAX, so isLoaded() and Show() address it by unit id. The classes
 * at the end only choose a base and a format.
 */
#pragma once
// What the three MAX full-screen adapters share. MAX raises one set of events per format for
// every unit, on the game thread: each adapter subscribes on its first load and ignores the
// events of other units.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/BaseFullscreenAdAdapter.h"
#include "VelmoraFoundation/ads/networks/MaxManager.h"
#include "sdk/MaxStandIn.h"

namespace VelmoraFoundation {

// Base must take the unit id in its constructor and supply _adId, WeakSelf(), LogAdLoadStart() and
// the Invoke methods. As it is a template parameter, its members are found only through this-> or
// an object.
template <class Base, sdk::max::Format FORMAT>
class MaxFullscreenAd : public Base {
public:
    explicit MaxFullscreenAd(std::string adId) : Base(std::move(adId)) {}
    // The slots must be removed from the same events AssignCallbacks() filled them from, in the
    // same order.
    ~MaxFullscreenAd() override {
        sdk::max::FormatEvents& events = sdk::max::MaxSdk::Events(FORMAT);
        events.OnAdLoadedEvent.Remove(_handles[0]);
        events.OnAdLoadFailedEvent.Remove(_handles[1]);
        events.OnAdDisplayedEvent.Remove(_handles[2]);
        events.OnAdDisplayFailedEvent.Remove(_handles[3]);
        events.OnAdHiddenEvent.Remove(_handles[4]);
        events.OnAdClickedEvent.Remove(_handles[5]);
        events.OnAdRevenuePaidEvent.Remove(_handles[6]);
        events.OnAdReceivedRewardEvent.Remove(_handles[7]);
        // Set only when a load was asked for before MAX had started.
        if (_initializedHandle) MaxManager::Instance().OnSDKInitialized.Remove(_initializedHandle);
    }

    AdPlatform adPlatform() const final { return AdPlatform::Max; }
    // Asks MAX each time; no flag is kept here that the events would have to update.
    bool isLoaded() const final { return sdk::max::MaxSdk::IsReady(FORMAT, this->_adId); }

    void LoadAd() final {
        // Comes before any request, so that no answer is missed.
        if (!_isCallbacksAssigned) AssignCallbacks();
        MaxManager& max = MaxManager::Instance();
        if (max.IsInitialized()) {
            RequestAd();
            return;
        }
        // The flag is never cleared, so three LoadAd() calls before MAX has started add one
        // subscription and lead to one request, not three.
        if (!_isInitializationCalled) {
            _isInitializationCalled = true;
            auto self = this->WeakSelf(this);
            _initializedHandle = max.OnSDKInitialized.Add([self] {
                if (auto adapter = self.lock()) adapter->RequestAd();
            });
        }
        // Called after subscribing, so the adapter hears the event however soon it comes. Init()
        // returns at once if another adapter has already started it.
        max.Init();
    }

    // Only starts the display; whether the ad was shown, failed or was closed is told by the
    // events in slots 2 to 4.
    void Show(const std::string& placement) final { sdk::max::MaxSdk::Show(FORMAT, this->_adId, placement); }
    // MAX keeps its ads itself.
    void Destroy() final {}

private:
    void RequestAd() {
        // An empty unit id is reported as a failed load without asking MAX, and no load start is
        // logged.
        if (this->_adId.empty()) {
            this->InvokeOnAdLoadFailed();
            return;
        }
        this->LogAdLoadStart();
        sdk::max::MaxSdk::Load(FORMAT, this->_adId);
    }

    // Subscribes `handler` to `event` for this unit's events only, while this adapter lives.
    template <class Event, class Handler>
    engine::EventHandle Mine(Event& event, Handler handler) {
        auto self = this->WeakSelf(this);
        return event.Add([self, handler](const std::string& adUnitId, const auto&... args) {
            // Holding the locked pointer keeps the adapter alive until the handler returns, even
            // if a listener lets go of it.
            auto adapter = self.lock();
            if (adapter && adUnitId == adapter->_adId) handler(*adapter, args...);
        });
    }

    void AssignCallbacks() {
        _isCallbacksAssigned = true;
        using sdk::max::AdInfo;
        using sdk::max::ErrorInfo;
        sdk::max::FormatEvents& events = sdk::max::MaxSdk::Events(FORMAT);
        _handles[0] = Mine(events.OnAdLoadedEvent, [](MaxFullscreenAd& a, const AdInfo& info) {
            // The ad's value and source are stored before InvokeOnAdLoaded(), so listeners can
            // read them.
            a._loadedAdValue = info.Revenue;
            a._loadedAdSource = info.NetworkName;
            a._adSourceId = info.NetworkPlacement;
            a.InvokeOnAdLoaded();
        });
        _handles[1] = Mine(events.OnAdLoadFailedEvent, [](MaxFullscreenAd& a, const ErrorInfo&) { a.InvokeOnAdLoadFailed(); });
        _handles[2] = Mine(events.OnAdDisplayedEvent, [](MaxFullscreenAd& a, const AdInfo& info) { a.InvokeOnAdShowed(info.Placement); });
        _handles[3] = Mine(events.OnAdDisplayFailedEvent,
                           [](MaxFullscreenAd& a, const ErrorInfo&, const AdInfo&) { a.InvokeOnAdShowFailed(); });
        _handles[4] = Mine(events.OnAdHiddenEvent, [](MaxFullscreenAd& a, const AdInfo&) { a.InvokeOnAdClosed(); });
        _handles[5] = Mine(events.OnAdClickedEvent, [](MaxFullscreenAd& a, const AdInfo& info) {
            a.InvokeOnAdClick(a.CreateAdEventData(info.NetworkName, info.NetworkPlacement));
        });
        // Revenue is only logged here; shown is told by the displayed event, unlike the banner and
        // MREC, which use the paid impression for both.
        _handles[6] = Mine(events.OnAdRevenuePaidEvent,
                           [](MaxFullscreenAd&, const AdInfo& info) { MaxManager::Instance().LogAdPaidEvent(info); });
        // For other formats this branch is not instantiated, so their bases need no
        // InvokeOnAdRewardSuccess(), and slot 7 stays empty.
        if constexpr (FORMAT == sdk::max::Format::Rewarded)
            _handles[7] = Mine(events.OnAdReceivedRewardEvent,
                               [](MaxFullscreenAd& a, const sdk::max::Reward&, const AdInfo&) { a.InvokeOnAdRewardSuccess(); });
    }

    bool _isCallbacksAssigned = false;
    bool _isInitializationCalled = false;
    engine::EventHandle _handles[8];
    engine::EventHandle _initializedHandle;
};

class MaxInterstitialAd final : public MaxFullscreenAd<BaseInterstitialAdAdapter, sdk::max::Format::Interstitial> {
public:
    using MaxFullscreenAd::MaxFullscreenAd;
};

class MaxRewardedAd final : public MaxFullscreenAd<BaseRewardedAdAdapter, sdk::max::Format::Rewarded> {
public:
    using MaxFullscreenAd::MaxFullscreenAd;
};

class MaxAppOpenAd final : public MaxFullscreenAd<BaseAppOpenAdAdapter, sdk::max::Format::AppOpen> {
public:
    using MaxFullscreenAd::MaxFullscreenAd;
};

}  // namespace VelmoraFoundation
