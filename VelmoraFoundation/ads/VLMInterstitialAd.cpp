/*
 * Drives one unit's interstitials from start to reload. A coroutine waits for the prerequisites,
 * builds the adapters from the unit's configuration and starts loading; from then on the adapters'
 * events move things along. Show remembers the chosen adapter as the showing one, and the close
 * and show-failure events both go through EndShow, which checks them against it before the caller
 * hears and a reload starts. The waterfall flag decides whether a load or retry concerns one
 * adapter or the current waterfall position.
 */
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"

#include "VelmoraFoundation/ads/AdPrerequisites.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/networks/AdmobInterstitialAd.h"
#include "VelmoraFoundation/ads/networks/MaxFullscreenAd.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/guardian/GuardManager.h"

namespace VelmoraFoundation {
using namespace FullscreenAdSupport;

VLMInterstitialAd& VLMInterstitialAd::GetInstance(const std::string& adUnitId) {
    return *Instances<VLMInterstitialAd>::Get(adUnitId);
}

void VLMInterstitialAd::ResetForTests() { Instances<VLMInterstitialAd>::Map().clear(); }

// A call made while the device is not eligible leaves both flags false, so a later call can still
// start the manager.
void VLMInterstitialAd::Init() {
    if (_isInitialized || _isInitializing || !GuardManager::Instance().IsEligibleForAds()) return;
    _isInitializing = true;
    // The coroutine gets a weak pointer, so a manager dropped during the wait is not kept alive by
    // it; Start then simply ends.
    StartOnDispatcher(Start(weak_from_this()), "the interstitial start");
}

engine::Routine VLMInterstitialAd::Start(std::weak_ptr<VLMInterstitialAd> weakSelf) {
    co_await AdPrerequisites::WaitForAll();
    std::shared_ptr<VLMInterstitialAd> self = weakSelf.lock();
    if (!self) co_return;
    UnitLookup found = FindUnit(&PlatformSettings::interstitialUnits, self->_adUnitId);
    if (found.unknown) co_return;  // stays initialising: this unit never loads
    const AdUnitConfig* unit = found.unit;
    if (!unit || unit->mediations.empty()) {
        self->_isInitializing = false;  // a later Init starts over
        co_return;
    }
    // Set before any load begins, because LoadAds and the load handlers choose their path by it.
    self->_isWaterfall = unit->isWaterfall;
    self->CreateAdapters(*unit);
    if (!self->_adAdapters.empty()) self->LoadAds();
    // Also reached when every entry was skipped: the manager then has no adapters, and further
    // Init calls do nothing.
    self->_isInitialized = true;
}

void VLMInterstitialAd::CreateAdapters(const AdUnitConfig& unit) {
    std::weak_ptr<VLMInterstitialAd> weakSelf = weak_from_this();
    for (const AdMediationConfig& entry : unit.mediations) {
        // The per-network switch is consulted for the "default" unit alone; other units try each
        // configured entry.
        if (_adUnitId == "default" && !VLMData::IsMediationEnabled(entry.network)) continue;
        std::shared_ptr<IInterstitialAdAdapter> adapter;
        if (entry.network == AdPlatform::Admob) {
            // With Admob disabled the pointer stays null and the entry is dropped below without a
            // warning.
            if (VLMData::AdmobEnabled()) adapter = std::make_shared<AdmobInterstitialAd>(entry.adId);
        } else if (entry.network == AdPlatform::Max) {
            adapter = std::make_shared<MaxInterstitialAd>(entry.adId);
        } else {
            VDebug::LogWarning("interstitial unit \"" + _adUnitId + "\": no interstitial adapter for network " +
                               ToName(entry.network) + "; the entry is skipped");
        }
        if (!adapter) continue;
        adapter->SetSkipReloadOnFailure(entry.skipReloadOnFailure);
        adapter->SetPriorityConfig(entry.priorityConfig);
        // Turns a member function into an event handler. The manager owns the adapters and they
        // own their handlers, so a strong capture here would form a cycle; the weak one is locked
        // per event, and events that arrive after the manager is gone do nothing.
        auto call = [weakSelf](auto method) {
            return [weakSelf, method](IInterstitialAdAdapter* a, const auto&... args) {
                if (auto self = weakSelf.lock()) (self.get()->*method)(a, args...);
            };
        };
        adapter->OnAdLoadFailed.Add(call(&VLMInterstitialAd::OnAdLoadFailed));
        adapter->OnAdLoaded.Add(call(&VLMInterstitialAd::OnAdLoaded));
        adapter->OnAdShowFailed.Add(call(&VLMInterstitialAd::OnAdShowFailed));
        adapter->OnAdShowed.Add(call(&VLMInterstitialAd::OnAdShowed));
        adapter->OnAdClosed.Add(call(&VLMInterstitialAd::OnAdClosed));
        adapter->OnAdClick.Add([](IInterstitialAdAdapter*, const AdEventData& data) { BuiltinAnalytics::LogAdClick(data); });
        _adAdapters.push_back(std::move(adapter));
    }
}

void VLMInterstitialAd::LoadAds() {
    if (!_isWaterfall) {
        for (size_t i = 0; i < _adAdapters.size(); ++i) _adAdapters[i]->LoadAd();
        return;
    }
    _waterfall.LoadCurrent(_adAdapters);
}

// Eligibility comes first, so an ad that is already loaded is reported as absent once the device
// may no longer get ads. Show does not repeat this test.
bool VLMInterstitialAd::isAdLoaded() const {
    if (!GuardManager::Instance().IsEligibleForAds()) return false;
    for (const auto& adapter : _adAdapters)
        if (adapter->isLoaded()) return true;
    return false;
}

void VLMInterstitialAd::Show(const std::string& placement, std::function<void(bool)> onAdShowFinished) {
    if (_isShowing) {
        // The running show keeps its caller; this one hears at once that nothing was shown.
        VDebug::LogWarning("interstitial \"" + _adUnitId + "\": Show while an ad of it is showing; refused");
        if (onAdShowFinished) onAdShowFinished(false);
        return;
    }
    _onAdShowFinished = std::move(onAdShowFinished);
    IInterstitialAdAdapter* chosen = placement.empty() ? nullptr : ChooseAdapter(_adAdapters);
    // The tracker is told of a close here too, although nothing opened, and the callback is
    // emptied before it is called.
    if (!chosen) {
        FullscreenAdTracker::RecordFullscreenAdClosed();
        if (auto finished = std::exchange(_onAdShowFinished, nullptr)) finished(false);
        return;
    }
    // Both fields are set before the adapter is asked to show: if it reports a failure from inside
    // Show, EndShow must already recognise it, or the caller would never hear.
    _isShowing = true;
    _showingAdapter = chosen;
    chosen->Show(placement);
}

// The first end event clears _showingAdapter, so a second one for the same show, such as a close
// after a failure, returns false and causes neither another callback nor another reload.
bool VLMInterstitialAd::EndShow(IInterstitialAdAdapter* adapter, bool shown) {
    if (!_isShowing || adapter != _showingAdapter) {
        VDebug::LogWarning("interstitial \"" + _adUnitId + "\": an end of show from an adapter that is not showing; ignored");
        return false;
    }
    _isShowing = false;
    _showingAdapter = nullptr;
    FullscreenAdTracker::RecordFullscreenAdClosed();
    // Released before the caller hears: a caller that shows again at once must not get it.
    adapter->Destroy();
    // The member is emptied before the call, so a callback that starts a new show can store its
    // own callback there without losing it.
    if (auto finished = std::exchange(_onAdShowFinished, nullptr)) finished(shown);
    return true;
}

void VLMInterstitialAd::OnAdLoadFailed(IInterstitialAdAdapter* adapter) {
    // Raised before the wait is computed, so the first failure after a success asks for the wait
    // of attempt 1.
    adapter->SetLoadingRetryAttempts(adapter->loadingRetryAttempts() + 1);
    // Another adapter may still hold an ad, so the name is worked out again from the whole list.
    _loadedAdNetwork = FirstLoadedSource(_adAdapters);
    if (_isWaterfall) {
        // With three adapters, index 2 is the last position (3 == 2 + 1). When auto reload is off,
        // failures at index 0 and 1 still move on, while one at index 2 ends the pass.
        bool lastPosition = int(_adAdapters.size()) == _waterfall.currentAdapterIndex + 1;
        if (_autoReloadEnabled || !lastPosition) _waterfall.LoadNextAdapterOrRetry(_adAdapters);
        return;
    }
    // Admob adapters get no timed retry from this branch, and neither do entries that skip
    // reloading on failure.
    if (_autoReloadEnabled && !adapter->skipReloadOnFailure() && adapter->adPlatform() != AdPlatform::Admob)
        LoadAdAfter(Weak(_adAdapters, adapter), MiscUtil::GetWaitTimeInSeconds(adapter->loadingRetryAttempts()));
}

void VLMInterstitialAd::OnAdLoaded(IInterstitialAdAdapter* adapter) {
    adapter->SetLoadingRetryAttempts(0);
    if (_isWaterfall) _waterfall.waterfallRetryAttempts = 0;
    _loadedAdNetwork = adapter->loadedAdSource();
}

void VLMInterstitialAd::OnAdShowed(IInterstitialAdAdapter* adapter, const std::string& placement) {
    BuiltinAnalytics::LogInterShowSuccess(adapter->adPlatform(), placement);
    BuiltinAnalytics::LogAdShow(AdEventData{adapter->adPlatform(), adapter->adId(), adapter->loadedAdSource(),
                                            adapter->loadedAdSourceId(), adapter->adFormat(), placement});
}

void VLMInterstitialAd::OnAdShowFailed(IInterstitialAdAdapter* adapter) {
    if (!EndShow(adapter, false)) return;
    // Read after EndShow ran the caller's callback, so a callback that switches auto reload off
    // also prevents this reload.
    if (!_autoReloadEnabled) return;
    if (_isWaterfall) {
        // A new pass starts at the first position, whichever adapter was shown.
        _waterfall.currentAdapterIndex = 0;
        LoadAds();
    } else if (!adapter->skipReloadOnFailure()) {
        adapter->LoadAd();
    }
}

void VLMInterstitialAd::OnAdClosed(IInterstitialAdAdapter* adapter) {
    if (!EndShow(adapter, true)) return;
    if (!_autoReloadEnabled) return;
    if (_isWaterfall) {
        _waterfall.currentAdapterIndex = 0;
        LoadAds();
    } else {
        // Unlike after a failed show, skipReloadOnFailure is not consulted: a normal close is no
        // failure.
        adapter->LoadAd();
    }
}

}  // namespace VelmoraFoundation
