/*
 * Loads a unit's rewarded ads side by side and turns the adapters' events into one answer per
 * show. Show stores both callbacks and the showing adapter; a failure answers at once, while a
 * close is held for a frame so that a late reward can still be counted. Events are matched against
 * the showing adapter and the pending-close flag, which keeps duplicates from answering twice. The
 * ad is destroyed before the caller hears, and its adapter is loaded again afterwards.
 */
#include "VelmoraFoundation/ads/VLMRewardedAd.h"

#include "VelmoraFoundation/ads/AdPrerequisites.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/networks/AdmobRewardedAd.h"
#include "VelmoraFoundation/ads/networks/MaxFullscreenAd.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/guardian/GuardManager.h"

namespace VelmoraFoundation {
using namespace FullscreenAdSupport;

VLMRewardedAd& VLMRewardedAd::GetInstance(const std::string& adUnitId) { return *Instances<VLMRewardedAd>::Get(adUnitId); }

void VLMRewardedAd::ResetForTests() { Instances<VLMRewardedAd>::Map().clear(); }

// Both flags stay false when the device is not eligible, so the call may be repeated later. Once
// _isInitializing is set, further calls return until Start clears it.
void VLMRewardedAd::Init() {
    if (_isInitialized || _isInitializing || !GuardManager::Instance().IsEligibleForAds()) return;
    _isInitializing = true;
    StartOnDispatcher(Start(weak_from_this()), "the rewarded start");
}

engine::Routine VLMRewardedAd::Start(std::weak_ptr<VLMRewardedAd> weakSelf) {
    co_await AdPrerequisites::WaitForAll();
    // The wait may outlast the manager; the strong pointer taken here then keeps it alive for the
    // rest of the setup.
    std::shared_ptr<VLMRewardedAd> self = weakSelf.lock();
    if (!self) co_return;
    UnitLookup found = FindUnit(&PlatformSettings::rewardedUnits, self->_adUnitId);
    if (found.unknown) co_return;  // stays initialising: this unit never loads
    if (!found.unit || found.unit->mediations.empty()) {
        self->_isInitializing = false;  // a later Init starts over
        co_return;
    }
    self->CreateAndLoadAdapters(found.unit->mediations);
    self->_isInitialized = true;
}

// Builds, subscribes and loads the adapters one by one in configuration order. There is no
// waterfall here: a later entry does not wait for the result of an earlier one.
void VLMRewardedAd::CreateAndLoadAdapters(const std::vector<AdMediationConfig>& mediations) {
    std::weak_ptr<VLMRewardedAd> weakSelf = weak_from_this();
    for (const AdMediationConfig& entry : mediations) {
        if (_adUnitId == "default" && !VLMData::IsMediationEnabled(entry.network)) continue;
        std::shared_ptr<IRewardedAdAdapter> adapter;
        if (entry.network == AdPlatform::Admob) {
            if (VLMData::AdmobEnabled()) adapter = std::make_shared<AdmobRewardedAd>(entry.adId);
        } else if (entry.network == AdPlatform::Max) {
            adapter = std::make_shared<MaxRewardedAd>(entry.adId);
        } else {
            VDebug::LogWarning("rewarded unit \"" + _adUnitId + "\": no rewarded adapter for network " +
                               ToName(entry.network) + "; the entry is skipped");
        }
        if (!adapter) continue;
        adapter->SetSkipReloadOnFailure(entry.skipReloadOnFailure);
        adapter->SetPriorityConfig(entry.priorityConfig);
        // Wraps a member function as a handler that locks the manager per event. Capturing it
        // strongly would tie manager and adapter into an ownership cycle.
        auto call = [weakSelf](auto method) {
            return [weakSelf, method](IRewardedAdAdapter* a, const auto&... args) {
                if (auto self = weakSelf.lock()) (self.get()->*method)(a, args...);
            };
        };
        adapter->OnAdLoadFailed.Add(call(&VLMRewardedAd::OnAdLoadFailed));
        adapter->OnAdLoaded.Add(call(&VLMRewardedAd::OnAdLoaded));
        adapter->OnAdShowFailed.Add(call(&VLMRewardedAd::OnAdShowFailed));
        adapter->OnAdShowed.Add(call(&VLMRewardedAd::OnAdShowed));
        adapter->OnAdRewardSuccess.Add(call(&VLMRewardedAd::OnAdRewardSuccess));
        adapter->OnAdClosed.Add(call(&VLMRewardedAd::OnAdClosed));
        adapter->OnAdClick.Add([](IRewardedAdAdapter*, const AdEventData& data) { BuiltinAnalytics::LogAdClick(data); });
        _adAdapters.push_back(adapter);
        // Loading comes last: the handlers must be attached, and the adapter must be in
        // _adAdapters, where OnAdLoadFailed looks it up for the retry.
        adapter->LoadAd();
    }
}

bool VLMRewardedAd::isAdLoaded() const {
    if (!GuardManager::Instance().IsEligibleForAds()) return false;
    for (const auto& adapter : _adAdapters)
        if (adapter->isLoaded()) return true;
    return false;
}

void VLMRewardedAd::Show(const std::string& placement, std::function<void()> onAdShowFailed,
                         std::function<void(bool)> onAdClosed) {
    if (_isShowing) {
        // The running show keeps its callers; this one hears at once that nothing was shown.
        VDebug::LogWarning("rewarded \"" + _adUnitId + "\": Show while an ad of it is showing; refused");
        if (onAdShowFailed) onAdShowFailed();
        return;
    }
    _onAdShowFailed = std::move(onAdShowFailed);
    _onAdClosed = std::move(onAdClosed);
    // Cleared at the start, so that a show can't inherit a reward from an earlier one that failed
    // after rewarding.
    _isRewardSuccess = false;
    IRewardedAdAdapter* chosen = placement.empty() ? nullptr : ChooseAdapter(_adAdapters);
    if (!chosen) {
        FullscreenAdTracker::RecordFullscreenAdClosed();
        // The close callback is dropped first, so that this request ends with the failure callback
        // alone.
        _onAdClosed = nullptr;
        if (auto failed = std::exchange(_onAdShowFailed, nullptr)) failed();
        return;
    }
    // Set before the adapter runs, since an event raised from inside its Show is ignored unless it
    // comes from the showing adapter.
    _isShowing = true;
    _showingAdapter = chosen;
    chosen->Show(placement);
}

void VLMRewardedAd::OnAdLoadFailed(IRewardedAdAdapter* adapter) {
    adapter->SetLoadingRetryAttempts(adapter->loadingRetryAttempts() + 1);
    // The retry uses the count just raised. It holds the adapter weakly, so a pending wait does
    // not prolong its life. Admob adapters are left out of this timed retry.
    if (!adapter->skipReloadOnFailure() && adapter->adPlatform() != AdPlatform::Admob)
        LoadAdAfter(Weak(_adAdapters, adapter), MiscUtil::GetWaitTimeInSeconds(adapter->loadingRetryAttempts()));
    _loadedAdNetwork = FirstLoadedSource(_adAdapters);
}

void VLMRewardedAd::OnAdLoaded(IRewardedAdAdapter* adapter) {
    adapter->SetLoadingRetryAttempts(0);
    _loadedAdNetwork = adapter->loadedAdSource();
    // Raised after the fields are updated, so listeners that ask for the loaded network get the
    // new one.
    OnAdReady.Invoke();
}

void VLMRewardedAd::OnAdShowed(IRewardedAdAdapter* adapter, const std::string& placement) {
    BuiltinAnalytics::LogRewardedShowSuccess(adapter->adPlatform(), placement);
    BuiltinAnalytics::LogAdShow(AdEventData{adapter->adPlatform(), adapter->adId(), adapter->loadedAdSource(),
                                            adapter->loadedAdSourceId(), adapter->adFormat(), placement});
}

void VLMRewardedAd::OnAdShowFailed(IRewardedAdAdapter* adapter) {
    // A failure that follows a close is ignored as well: the close is already waiting to be
    // answered, and acting on both would call two callbacks for one show.
    if (!IsShowingAdapter(adapter) || _isClosePending) {
        VDebug::LogWarning("rewarded \"" + _adUnitId + "\": a show failure from an adapter that is not showing; ignored");
        return;
    }
    _isShowing = false;
    _showingAdapter = nullptr;
    FullscreenAdTracker::RecordFullscreenAdClosed();
    adapter->Destroy();
    _onAdClosed = nullptr;
    if (auto failed = std::exchange(_onAdShowFailed, nullptr)) failed();
    // The reload follows the callback and is left out for entries that skip reloading on failure.
    if (!adapter->skipReloadOnFailure()) adapter->LoadAd();
}

void VLMRewardedAd::OnAdRewardSuccess(IRewardedAdAdapter* adapter) {
    // _isShowing and _showingAdapter stay set while a close is pending, so a reward arriving in
    // that gap still passes this test.
    if (!IsShowingAdapter(adapter)) {
        VDebug::LogWarning("rewarded \"" + _adUnitId + "\": a reward after its show was over; dropped");
        return;
    }
    _isRewardSuccess = true;
}

void VLMRewardedAd::OnAdClosed(IRewardedAdAdapter* adapter) {
    if (!IsShowingAdapter(adapter) || _isClosePending) {
        VDebug::LogWarning("rewarded \"" + _adUnitId + "\": a close from an adapter that is not showing; ignored");
        return;
    }
    // Set before the wait, so a repeated close event can't schedule a second finish.
    _isClosePending = true;
    if (!VLMMainThreadDispatcher::Instance()) {
        FinishClose(adapter);  // nothing to wait on: the caller must still hear
        return;
    }
    StartOnDispatcher(HandleCloseNextFrame(weak_from_this(), Weak(_adAdapters, adapter)), "the rewarded close");
}

engine::Routine VLMRewardedAd::HandleCloseNextFrame(std::weak_ptr<VLMRewardedAd> weakSelf,
                                                    std::weak_ptr<IRewardedAdAdapter> weakAdapter) {
    // Example: the close arrives in frame 10 and the reward just after it; FinishClose runs in
    // frame 11 and reports true. A reward arriving after that is dropped.
    co_await engine::NextFrame{};
    auto self = weakSelf.lock();
    auto adapter = weakAdapter.lock();
    if (self && adapter) self->FinishClose(adapter.get());
}

// Resets the show state before calling out, so the caller may call Show again from the callback
// and is not refused as still showing.
void VLMRewardedAd::FinishClose(IRewardedAdAdapter* adapter) {
    _isClosePending = false;
    _isShowing = false;
    _showingAdapter = nullptr;
    FullscreenAdTracker::RecordFullscreenAdClosed();
    // Read and cleared together before the callback, because a new show started there uses the
    // same flag.
    bool rewarded = std::exchange(_isRewardSuccess, false);
    adapter->Destroy();
    _onAdShowFailed = nullptr;
    if (auto closed = std::exchange(_onAdClosed, nullptr)) closed(rewarded);
    // The reload ignores skipReloadOnFailure, which matters after failures only.
    adapter->LoadAd();
}

}  // namespace VelmoraFoundation
