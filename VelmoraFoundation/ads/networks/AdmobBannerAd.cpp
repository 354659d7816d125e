/*
 * Shows one Admob banner and keeps it fresh. Show decides whether the present view can stay or
 * must be replaced, and Load builds a view, wires its events and sends the request. An impression
 * or a failed load starts a timed refresh, which comes back through Show with a forced reload.
 * _refreshToken ties these together: raising it makes an older waiting refresh give up.
 */
#include "VelmoraFoundation/ads/networks/AdmobBannerAd.h"

#include <algorithm>

#include "VelmoraFoundation/ads/FullscreenAdSupport.h"
#include "VelmoraFoundation/ads/networks/AdmobDisplaySupport.h"
#include "VelmoraFoundation/ads/networks/AdmobManager.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "sdk/AdmobViewsStandIn.h"

namespace VelmoraFoundation {
namespace {
using AdmobDisplaySupport::Posting;

bool AdaptiveBannerEnabled() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    // Before the settings are available, banners are adaptive.
    return settings ? settings->AdaptiveBannerEnabled : true;
}
float RefreshInterval() { return float(VLMData::CollapsibleBannerAutoRefreshInterval()); }
}  // namespace

AdmobBannerAd::~AdmobBannerAd() { ReleaseView(); }

void AdmobBannerAd::Show(AdPosition position) {
    _currentShowCollapsible = false;
    Show(position, false, false);
}

void AdmobBannerAd::Show(AdPosition position, bool showCollapsibleBanner) {
    // Remembered for later refreshes, which pass false for the collapsible argument and rely on
    // this field instead.
    _currentShowCollapsible = showCollapsibleBanner;
    Show(position, showCollapsibleBanner, false);
}

void AdmobBannerAd::Show(AdPosition position, bool showCollapsibleBanner, bool forceReload) {
    int64_t now = FrameworkClock::NowUnixSeconds();
    // Starts the interval at the first show, so the difference below is 0 and no collapsible
    // banner is due yet.
    if (_loadCount == 0) _lastCollapsibleTimestamp = now;
    if ((showCollapsibleBanner && now - _lastCollapsibleTimestamp > COLLAPSIBLE_REQUEST_INTERVAL) ||
        (forceReload && _currentShowCollapsible)) {
        // A new id marks a collapsible request as due. It differs from _lastCollapsibleUUID until
        // Load uses it up.
        _currentCollapsibleUUID = AdmobDisplaySupport::NewUuid();
        _lastCollapsibleTimestamp = now;
    }
    if (!_isLoaded) {
        Load(position);
    } else if (forceReload || position != _currentPosition ||
               (_currentCollapsibleUUID != _lastCollapsibleUUID && now - _lastAdLoaded > MIN_TIME_BETWEEN_BANNER_REFRESH)) {
        ReleaseView();
        Load(position);
    }
    // Load makes no view for an empty ad id, hence the test.
    if (_bannerView) _bannerView->Show();
    _isShowing = true;
}

void AdmobBannerAd::Load(AdPosition position) {
    _isLoaded = false;
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    AdmobManager::Instance().Init();
    LogAdLoadStart();
    _keepRefreshingBanner = false;
    // Stops a refresh still waiting for the previous view; the new view's events start their own.
    ++_refreshToken;
    sdk::admob::AdSize size = sdk::admob::AdSize::Banner();
    // The width is divided by the device scale and cut to a whole number: 1080 at a scale of 2.625
    // gives 411.
    if (AdaptiveBannerEnabled()) size = sdk::admob::AdSize::AnchoredAdaptive(int(engine::Screen::width() / PlatformUtil::GetDeviceScale()));
    _bannerView = sdk::admob::BannerView::Create(
        _adId, size, position == AdPosition::Bottom ? sdk::admob::AdPosition::Bottom : sdk::admob::AdPosition::Top, "banner");
    SetHeight(_bannerView->GetHeightInPixels());

    // The handlers hold this adapter weakly and are attached before LoadAd, so that no early event
    // is missed.
    auto self = WeakSelf(this);
    _bannerView->OnAdPaid = Posting(self, _bannerView, &AdmobBannerAd::_bannerView,
                                    [](AdmobBannerAd& a, const sdk::admob::AdValue& v) { a.OnPaid(v); });
    _bannerView->OnBannerAdLoaded = Posting(self, _bannerView, &AdmobBannerAd::_bannerView, [](AdmobBannerAd& a) { a.OnLoaded(); });
    _bannerView->OnBannerAdLoadFailed = Posting(self, _bannerView, &AdmobBannerAd::_bannerView,
                                                [](AdmobBannerAd& a, const sdk::admob::AdError&) {
                                                    a.InvokeOnAdLoadFailed();
                                                    // A failed load is tried again after the normal
                                                    // refresh interval, provided the banner is showing
                                                    // by then.
                                                    a.ScheduleRefresh(RefreshInterval());
                                                });
    _bannerView->OnAdImpressionRecorded =
        Posting(self, _bannerView, &AdmobBannerAd::_bannerView, [](AdmobBannerAd& a) { a.OnImpression(); });
    _bannerView->OnAdClicked = Posting(self, _bannerView, &AdmobBannerAd::_bannerView, [](AdmobBannerAd& a) { a.OnClicked(); });

    sdk::admob::BannerRequest request;
    // The first load is never collapsible, and an id serves for one request. The id itself is not
    // sent; the request carries just the edge to collapse towards.
    if (_loadCount > 0 && !_currentCollapsibleUUID.empty() && _currentCollapsibleUUID != _lastCollapsibleUUID) {
        _lastCollapsibleUUID = _currentCollapsibleUUID;
        request.Extras["collapsible"] = position == AdPosition::Bottom ? "bottom" : "top";
    }
    _bannerView->LoadAd(request);
    // Means that a request went out, not that an ad arrived; OnLoaded records the arrival in
    // _lastAdLoaded.
    _isLoaded = true;
    _currentPosition = position;
    ++_loadCount;
}

void AdmobBannerAd::OnLoaded() {
    auto info = _bannerView->GetResponseInfo().LoadedAdapterResponseInfo;
    _loadedAdSource = info && !info->AdSourceName.empty() ? info->AdSourceName : "n/a";
    _adSourceId = info && !info->AdSourceInstanceId.empty() ? info->AdSourceInstanceId : "n/a";
    _lastAdLoaded = FrameworkClock::NowUnixSeconds();
    GrowHeight(_bannerView->GetHeightInPixels());
    InvokeOnAdLoaded();
}

void AdmobBannerAd::OnImpression() {
    if (_bannerView->IsCollapsible()) OnCollapsibleShowed.Invoke(this);
    else InvokeOnAdShowed();
    // The interval counts from the impression, not from the load.
    ScheduleRefresh(RefreshInterval());
}

void AdmobBannerAd::OnClicked() {
    AdEventData data = CreateAdEventData();
    if (_bannerView->IsCollapsible()) OnCollapsibleClick.Invoke(this, data);
    else InvokeOnAdClick(data);
}

void AdmobBannerAd::OnPaid(const sdk::admob::AdValue& value) {
    AdmobManager::Instance().LogAdImpression(value, _adId, "default_banner", _loadedAdSource, _adSourceId);
}

void AdmobBannerAd::ScheduleRefresh(float seconds) {
    _keepRefreshingBanner = true;
    FullscreenAdSupport::StartOnDispatcher(RefreshAfter(WeakSelf(this), seconds, ++_refreshToken), "a banner refresh");
}

// Waits frame by frame in unscaled time, so a changed game time scale does not alter the interval.
// Each frame it checks that the adapter lives and that no newer refresh, load or Destroy has
// replaced it.
engine::Routine AdmobBannerAd::RefreshAfter(std::weak_ptr<AdmobBannerAd> weakSelf, float seconds, uint64_t token) {
    float waited = 0;
    while (waited < seconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
        auto self = weakSelf.lock();
        if (!self || !self->_keepRefreshingBanner || self->_refreshToken != token) co_return;
    }
    auto self = weakSelf.lock();
    if (!self) co_return;
    // When the banner is hidden or the app paused, this refresh is dropped rather than postponed;
    // ResumeAutoRefresh can schedule another.
    if (self->_isShowing && !self->_isAppPausing) self->Show(self->_currentPosition, false, true);
    // Show may have raised the token through Load. Clearing the flag then could cancel a refresh
    // that belongs to the new view.
    if (self->_refreshToken == token) self->_keepRefreshingBanner = false;
}

void AdmobBannerAd::PauseAutoRefresh() { _isAppPausing = true; }

void AdmobBannerAd::ResumeAutoRefresh() {
    _isAppPausing = false;
    if (!_isShowing || _keepRefreshingBanner) return;
    float age = float(FrameworkClock::NowUnixSeconds() - _lastAdLoaded);
    // With an interval of 30 and an ad 12 seconds old, 18 remain; at 40 seconds the result would
    // be -10, so the minimum of 1 applies.
    ScheduleRefresh(std::max(1.0f, RefreshInterval() - age));
}

// The view is kept, so a later Show at the same position can bring it back without a load.
void AdmobBannerAd::Hide() {
    if (_bannerView) _bannerView->Hide();
    _isShowing = false;
}

void AdmobBannerAd::ReleaseView() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobBannerAd::Destroy() {
    ReleaseView();
    // With _isLoaded false the next Show loads afresh. _loadCount is kept, so that load does not
    // count as the first.
    _isLoaded = _isShowing = _keepRefreshingBanner = false;
    ++_refreshToken;
}

}  // namespace VelmoraFoundation
