/*
 * Loads, shows and reports Yandex app-open ads for one unit. LoadAd() asks a loader that is
 * created once and reused; OnLoaded() takes over the ad it delivers and connects that ad's events
 * to the base class. Show() sets the placement which the shown and impression events then report,
 * and OnImpression() turns the raw data into logged revenue.
 */
#include "VelmoraFoundation/ads/networks/YandexAppOpenAd.h"

#include "VelmoraFoundation/ads/networks/YandexAdImpressionData.h"
#include "VelmoraFoundation/ads/networks/YandexManager.h"
#include "VelmoraFoundation/common/VDebug.h"
#include "sdk/YandexStandIn.h"

namespace VelmoraFoundation {

void YandexAppOpenAd::LoadAd() {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    LogAdLoadStart();
    if (!_appOpenAdLoader) {
        _appOpenAdLoader = std::make_shared<sdk::yandex::AppOpenAdLoader>();
        // The loader belongs to the adapter, so its handlers hold the adapter weakly; a strong
        // pointer would keep both alive for good.
        auto self = WeakSelf(this);
        _appOpenAdLoader->OnAdLoaded.Add([self](std::shared_ptr<sdk::yandex::AppOpenAd> ad) {
            if (auto adapter = self.lock()) adapter->OnLoaded(std::move(ad));
        });
        _appOpenAdLoader->OnAdFailedToLoad.Add([self](const sdk::yandex::AdFailureEventArgs&) {
            if (auto adapter = self.lock()) adapter->InvokeOnAdLoadFailed();
        });
    }
    _appOpenAdLoader->LoadAd(sdk::yandex::AdRequestConfiguration{_adId});
}

void YandexAppOpenAd::OnLoaded(std::shared_ptr<sdk::yandex::AppOpenAd> ad) {
    _loadedAdSource = ToName(AdPlatform::Yandex);
    _adSourceId = _adId;
    // Replaces an ad held before, whose events are ignored from here on.
    _appOpenAd = ad;
    auto self = WeakSelf(this);
    // Each handler checks that the ad is still the one held: a dropped ad's events go nowhere.
    std::weak_ptr<sdk::yandex::AppOpenAd> weakAd = ad;
    // Wraps a handler in the checks shared by all five events. The ad is captured weakly because a
    // strong pointer inside its own handlers would keep it from ever being freed.
    auto mine = [self, weakAd](auto apply) {
        return [self, weakAd, apply](const auto&... args) {
            auto adapter = self.lock();
            auto current = weakAd.lock();
            if (adapter && current && adapter->_appOpenAd == current) apply(*adapter, args...);
        };
    };
    ad->OnAdDismissed.Add(mine([](YandexAppOpenAd& a) { a.InvokeOnAdClosed(); }));
    ad->OnAdFailedToShow.Add(mine([](YandexAppOpenAd& a, const sdk::yandex::AdFailureEventArgs&) { a.InvokeOnAdShowFailed(); }));
    ad->OnAdShown.Add(mine([](YandexAppOpenAd& a) { a.InvokeOnAdShowed(a._currentPlacement); }));
    ad->OnAdImpression.Add(mine([](YandexAppOpenAd& a, const sdk::yandex::ImpressionData& data) { a.OnImpression(data); }));
    ad->OnAdClicked.Add(mine([](YandexAppOpenAd& a) { a.InvokeOnAdClick(a.CreateAdEventData()); }));
    // Comes last: a listener that calls Show() straight away finds the ad held and its events
    // connected.
    InvokeOnAdLoaded();
}

void YandexAppOpenAd::OnImpression(const sdk::yandex::ImpressionData& data) {
    std::string error;
    std::optional<YandexAdImpressionData> impression = YandexAdImpressionData::Parse(data.RawData, error);
    std::optional<double> revenue = impression ? impression->Revenue() : std::nullopt;
    // Unreadable JSON and an unusable number both end here with a warning, leaving the earlier
    // estimate as it was and logging no revenue.
    if (!revenue) {
        VDebug::LogWarning("Yandex impression of " + _adId + " reports no usable revenue (" +
                           (impression ? "\"revenue_USD\" is \"" + impression->revenue_USD + "\"" : error) + "); none reported");
        return;
    }
    // adValue() returns this while _loadedAdValue is zero.
    _estimatedAdValue = *revenue;
    YandexManager::LogAdImpression(*revenue, AdFormat::AppOpen, _currentPlacement);
}

void YandexAppOpenAd::Show(const std::string& placement) {
    // Set before the ad is shown, since its events read the placement when they arrive.
    _currentPlacement = placement;
    if (!_appOpenAd) {
        InvokeOnAdShowFailed();
        return;
    }
    // Held across the call: a handler may drop the adapter's reference meanwhile.
    std::shared_ptr<sdk::yandex::AppOpenAd> ad = _appOpenAd;
    ad->Show();
}

void YandexAppOpenAd::Destroy() {
    // The ad is still the held one during its Destroy(), so events raised inside that call get
    // through; after the reset they do not.
    if (_appOpenAd) _appOpenAd->Destroy();
    _appOpenAd.reset();
}

}  // namespace VelmoraFoundation
