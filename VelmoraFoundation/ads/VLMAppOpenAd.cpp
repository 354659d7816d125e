/*
 * Runs the app-open ads of one unit, from the settings to the reload after each show. Init starts
 * a routine that waits for the prerequisites, builds an adapter per usable mediation entry and
 * begins loading, either all at once or one at a time as a waterfall. Adapter events then drive
 * the rest: failures schedule retries, and the end of a show frees the ad, calls the finish
 * callback and loads again. At most one show runs at a time, tracked by `_isShowing` and
 * `_showingAdapter`, which change together.
 */
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"

#include "VelmoraFoundation/ads/AdPrerequisites.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/networks/AdmobAppOpenAd.h"
#include "VelmoraFoundation/ads/networks/MaxFullscreenAd.h"
#include "VelmoraFoundation/ads/networks/YandexAppOpenAd.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/guardian/GuardManager.h"

namespace VelmoraFoundation {
using namespace FullscreenAdSupport;

namespace {
// Without settings the answer is true, so ads are still loaded again after a show.
bool AOAOnResumeEnabled() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    return settings ? settings->AOAOnResumeEnabled : true;
}
}  // namespace

// The instance map owns the manager, so a kept reference lasts only until Dispose takes it out of
// the map. An empty id throws.
VLMAppOpenAd& VLMAppOpenAd::GetInstance(const std::string& adUnitId) { return *Instances<VLMAppOpenAd>::Get(adUnitId); }

void VLMAppOpenAd::ResetForTests() { Instances<VLMAppOpenAd>::Map().clear(); }

void VLMAppOpenAd::DisposeAll() {
    // Dispose erases its own entry from the map, which would break a loop running over it, so the
    // managers are copied out first.
    std::vector<std::shared_ptr<VLMAppOpenAd>> managers;
    for (auto& [id, manager] : Instances<VLMAppOpenAd>::Map()) managers.push_back(manager);
    for (auto& manager : managers) manager->Dispose();
    Instances<VLMAppOpenAd>::Map().clear();
}

void VLMAppOpenAd::Dispose() {
    std::shared_ptr<VLMAppOpenAd> keep = shared_from_this();  // the map may hold the last reference
    // Both lists are filled side by side, so one index gives an adapter and its handlers. The
    // handlers go before Destroy, and nothing it raises can reach this half-emptied manager.
    for (size_t i = 0; i < _adAdapters.size(); ++i) {
        IAppOpenAdAdapter& adapter = *_adAdapters[i];
        const Subscriptions& s = _subscriptions[i];
        adapter.OnAdLoadFailed.Remove(s.loadFailed);
        adapter.OnAdLoaded.Remove(s.loaded);
        adapter.OnAdShowFailed.Remove(s.showFailed);
        adapter.OnAdShowed.Remove(s.showed);
        adapter.OnAdClosed.Remove(s.closed);
        adapter.OnAdClick.Remove(s.click);
        adapter.Destroy();
    }
    _adAdapters.clear();
    _subscriptions.clear();
    if (!_adUnitId.empty()) Instances<VLMAppOpenAd>::Map().erase(_adUnitId);
}

void VLMAppOpenAd::Init() {
    // Repeated calls do nothing while a start is running or done. A refusal for eligibility sets
    // no flag, so a later Init can still succeed.
    if (_isInitialized || _isInitializing || !GuardManager::Instance().IsEligibleForAds()) return;
    _isInitializing = true;
    // The routine gets a weak pointer, because the prerequisites can take many seconds and must
    // not keep a disposed manager alive.
    StartOnDispatcher(Start(weak_from_this()), "the app-open start");
}

engine::Routine VLMAppOpenAd::Start(std::weak_ptr<VLMAppOpenAd> weakSelf) {
    co_await AdPrerequisites::WaitForAll();
    std::shared_ptr<VLMAppOpenAd> self = weakSelf.lock();
    if (!self) co_return;
    UnitLookup found = FindUnit(&PlatformSettings::appOpenUnits, self->_adUnitId);
    if (found.unknown) co_return;  // stays initialising: this unit never loads
    const AdUnitConfig* unit = found.unit;
    if (!unit || unit->mediations.empty()) {
        self->_isInitializing = false;  // a later Init starts over
        co_return;
    }
    self->_isWaterfall = unit->isWaterfall;
    self->CreateAdapters(*unit);
    // Loading waits until the list is complete, because the event handlers look through all
    // adapters and a waterfall steps over them by index.
    if (!self->_adAdapters.empty()) self->LoadAds();
    // Set even when no entry gave an adapter, so later Init calls do not repeat the work.
    self->_isInitialized = true;
}

void VLMAppOpenAd::CreateAdapters(const AdUnitConfig& unit) {
    std::weak_ptr<VLMAppOpenAd> weakSelf = weak_from_this();
    for (const AdMediationConfig& entry : unit.mediations) {
        std::shared_ptr<IAppOpenAdAdapter> adapter;
        switch (entry.network) {
            case AdPlatform::Yandex:
                // A network switched off in the data leaves the pointer null, and the entry is
                // dropped below without a warning.
                if (VLMData::YandexAoaEnabled()) adapter = std::make_shared<YandexAppOpenAd>(entry.adId);
                break;
            case AdPlatform::Admob:
                if (VLMData::AdmobAoaEnabled()) adapter = std::make_shared<AdmobAppOpenAd>(entry.adId);
                break;
            case AdPlatform::Max: adapter = std::make_shared<MaxAppOpenAd>(entry.adId); break;
            default:
                VDebug::LogWarning("app-open unit \"" + _adUnitId + "\": no app-open adapter for network " +
                                   ToName(entry.network) + "; the entry is skipped");
        }
        if (!adapter) continue;
        adapter->SetSkipReloadOnFailure(entry.skipReloadOnFailure);
        adapter->SetPriorityConfig(entry.priorityConfig);
        // Wraps a member function as an event handler. The manager owns the adapters and they own
        // their handlers, so a strong pointer here would form a cycle that is never freed. The
        // lock also keeps the manager alive while the handler runs.
        auto call = [weakSelf](auto method) {
            return [weakSelf, method](IAppOpenAdAdapter* a, const auto&... args) {
                if (auto self = weakSelf.lock()) (self.get()->*method)(a, args...);
            };
        };
        Subscriptions s;
        s.loadFailed = adapter->OnAdLoadFailed.Add(call(&VLMAppOpenAd::OnAdLoadFailed));
        s.loaded = adapter->OnAdLoaded.Add(call(&VLMAppOpenAd::OnAdLoaded));
        s.showFailed = adapter->OnAdShowFailed.Add(call(&VLMAppOpenAd::OnAdShowFailed));
        s.showed = adapter->OnAdShowed.Add(call(&VLMAppOpenAd::OnAdShowed));
        s.closed = adapter->OnAdClosed.Add(call(&VLMAppOpenAd::OnAdClosed));
        s.click = adapter->OnAdClick.Add([](IAppOpenAdAdapter*, const AdEventData& data) { BuiltinAnalytics::LogAdClick(data); });
        _adAdapters.push_back(std::move(adapter));
        _subscriptions.push_back(s);
    }
}

void VLMAppOpenAd::LoadAds() {
    if (!_isWaterfall) {
        for (size_t i = 0; i < _adAdapters.size(); ++i) _adAdapters[i]->LoadAd();
        return;
    }
    // Only one adapter loads here; the next is tried when this one reports a failure.
    _waterfall.LoadCurrent(_adAdapters);
}

bool VLMAppOpenAd::isAdLoaded() const {
    for (const auto& adapter : _adAdapters)
        if (adapter->isLoaded()) return true;
    return false;
}

// `onAdShowFinished` runs once for each call: at once when the show is refused or no ad is ready,
// otherwise when the shown adapter closes or fails.
void VLMAppOpenAd::Show(const std::string& placement, std::function<void()> onAdShowFinished) {
    if (_isShowing) {
        VDebug::LogWarning("app-open \"" + _adUnitId + "\": Show while an ad of it is showing; refused");
        if (onAdShowFinished) onAdShowFinished();
        return;
    }
    _onAdShowFinished = std::move(onAdShowFinished);
    // An empty placement is treated like having no ad, so nothing is shown but the callback still
    // runs.
    IAppOpenAdAdapter* chosen = placement.empty() ? nullptr : ChooseAdapter(_adAdapters);
    if (!chosen) {
        FullscreenAdTracker::RecordFullscreenAdClosed();
        // The member is emptied before the call, so a callback that calls Show again can store a
        // new one without losing it.
        if (auto finished = std::exchange(_onAdShowFinished, nullptr)) finished();
        return;
    }
    // Both are set before the adapter is asked, because it may report a failure from inside Show,
    // and EndShow would ignore that as coming from an adapter that is not showing.
    _isShowing = true;
    _showingAdapter = chosen;
    chosen->Show(placement);
}

void VLMAppOpenAd::OnAdLoadFailed(IAppOpenAdAdapter* adapter) {
    // Counted before the waterfall moves on, since its search passes over an adapter that skips
    // reloads and has a count above 0. With three adapters, a failure of the one at index 2 wraps
    // the index to 0 and loads again after the back-off; a failure at index 0 tries index 1 at
    // once.
    adapter->SetLoadingRetryAttempts(adapter->loadingRetryAttempts() + 1);
    ++_loadFailedCount;
    if (_isWaterfall)
        _waterfall.LoadNextAdapterOrRetry(_adAdapters);
    else if (!adapter->skipReloadOnFailure())
        LoadAdAfter(Weak(_adAdapters, adapter), MiscUtil::GetWaitTimeInSeconds(adapter->loadingRetryAttempts()));
    // Another adapter may still hold an ad, so the name is looked up again rather than cleared.
    _loadedAdNetwork = FirstLoadedSource(_adAdapters);
}

void VLMAppOpenAd::OnAdLoaded(IAppOpenAdAdapter* adapter) {
    adapter->SetLoadingRetryAttempts(0);
    // The next failed pass then starts again from the first back-off step.
    if (_isWaterfall) _waterfall.waterfallRetryAttempts = 0;
    _loadFailedCount = 0;
    _loadedAdNetwork = adapter->loadedAdSource();
}

void VLMAppOpenAd::OnAdShowed(IAppOpenAdAdapter* adapter, const std::string& placement) {
    BuiltinAnalytics::LogAoaShowSuccess(adapter->adPlatform(), placement);
    BuiltinAnalytics::LogAdShow(AdEventData{adapter->adPlatform(), adapter->adId(), adapter->loadedAdSource(),
                                            adapter->loadedAdSourceId(), adapter->adFormat(), placement});
}

// Closes the books on a show and tells whether it was the current one. A second report for the
// same show, such as closed after show failed, finds `_isShowing` false and returns false, so the
// callback and the reload do not run twice.
bool VLMAppOpenAd::EndShow(IAppOpenAdAdapter* adapter) {
    if (!_isShowing || adapter != _showingAdapter) {
        VDebug::LogWarning("app-open \"" + _adUnitId + "\": an end of show from an adapter that is not showing; ignored");
        return false;
    }
    // The state is cleared and the used ad released before the callback, which may therefore start
    // another show.
    _isShowing = false;
    _showingAdapter = nullptr;
    FullscreenAdTracker::RecordFullscreenAdClosed();
    adapter->Destroy();
    if (auto finished = std::exchange(_onAdShowFinished, nullptr)) finished();
    return true;
}

void VLMAppOpenAd::ReloadAfterShow(IAppOpenAdAdapter* adapter, bool evenWhenSkipping) {
    if (!AOAOnResumeEnabled()) return;
    if (_isWaterfall) {
        // Each new round begins at the first entry, so the order of the settings decides again and
        // not where the last round stopped.
        _waterfall.currentAdapterIndex = 0;
        LoadAds();
    } else if (evenWhenSkipping || !adapter->skipReloadOnFailure()) {
        adapter->LoadAd();
    }
}

void VLMAppOpenAd::OnAdShowFailed(IAppOpenAdAdapter* adapter) {
    // A failed show counts as a failure for the skip setting, so outside a waterfall such an
    // adapter is not loaded again.
    if (EndShow(adapter)) ReloadAfterShow(adapter, false);
}

void VLMAppOpenAd::OnAdClosed(IAppOpenAdAdapter* adapter) {
    // A normal close used up a good ad, so the adapter loads again even if it skips reloads on
    // failure.
    if (EndShow(adapter)) ReloadAfterShow(adapter, true);
}

}  // namespace VelmoraFoundation
