/*
 * Shows a medium rectangle through the one AdMob view the adapter holds. Show creates that view
 * and requests its ad when there is none yet or when the place asked for has changed; otherwise it
 * only makes the same view visible again. What AdMob answers is posted to the game thread and
 * applied only while the adapter still holds that view. Hide keeps the view for a later Show,
 * while Destroy gives it up.
 */
#include "VelmoraFoundation/ads/networks/AdmobMrecAd.h"

#include "VelmoraFoundation/ads/networks/AdmobDisplaySupport.h"
#include "VelmoraFoundation/ads/networks/AdmobManager.h"
#include "VelmoraFoundation/ads/networks/AdmobUtil.h"
#include "engine/input/Screen.h"
#include "sdk/AdmobViewsStandIn.h"

namespace VelmoraFoundation {
using AdmobDisplaySupport::Posting;

AdmobMrecAd::~AdmobMrecAd() { Release(); }

void AdmobMrecAd::Show(AdPosition position, const std::string& placement) {
    _currentPlacement = placement;
    // _isLoaded means that a view exists and its ad was requested, not that the ad has arrived: a
    // second Show in the same place while the request runs does not start another.
    if (!_isLoaded) {
        Load(position);
    } else if (position != _currentPosition) {
        // A new place gets a new view and a new request. The old view is destroyed first, because
        // Load overwrites the only pointer to it.
        Release();
        Load(position);
    }
    // Still null when Load gave up on an empty ad id; _isLoaded then stays false too, so the next
    // Show tries, and reports the failure, again.
    if (_mrecBannerView) _mrecBannerView->Show();
}

void AdmobMrecAd::Show(AdScreenPoint position, const std::string& placement) {
    _currentPlacement = placement;
    if (!_isLoaded) {
        Load(position);
    } else if (_currentPosition != AdPosition::Custom || !(_currentMrecCustomPosition == position)) {
        Release();
        Load(position);
    }
    if (_mrecBannerView) _mrecBannerView->Show();
}

void AdmobMrecAd::Load(AdPosition position) {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    AdmobManager::Instance().Init();
    LogAdLoadStart();
    sdk::admob::AdSize size = sdk::admob::AdSize::MediumRectangle();
    if (position == AdPosition::CenterLeft || position == AdPosition::CenterRight) {
        int quarter = engine::Screen::width() / 4;
        _mrecBannerView = sdk::admob::BannerView::Create(_adId, size, position == AdPosition::CenterLeft ? -quarter : quarter,
                                                         engine::Screen::height() / 2, "MREC");
    } else {
        _mrecBannerView = sdk::admob::BannerView::Create(_adId, size, AdmobUtil::ConvertPosition(position), "MREC");
    }
    _widthInPixels = _mrecBannerView->GetWidthInPixels();
    _heightInPixels = _mrecBannerView->GetHeightInPixels();
    // Handlers go on before LoadAd, so that no answer to the request can come while nobody
    // listens.
    Subscribe();
    _mrecBannerView->LoadAd({});
    _isLoaded = true;
    _currentPosition = position;
}

void AdmobMrecAd::Load(AdScreenPoint position) {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    AdmobManager::Instance().Init();
    LogAdLoadStart();
    _mrecBannerView = sdk::admob::BannerView::Create(_adId, sdk::admob::AdSize::MediumRectangle(), position.x, position.y, "MREC");
    _widthInPixels = _mrecBannerView->GetWidthInPixels();
    _heightInPixels = _mrecBannerView->GetHeightInPixels();
    Subscribe();
    _mrecBannerView->LoadAd({});
    _isLoaded = true;
    // Marks the place as a point, so a later Show at a preset anchor sees a difference and
    // rebuilds the view; the point itself is compared only while this is Custom.
    _currentPosition = AdPosition::Custom;
    _currentMrecCustomPosition = position;
}

// Posting ties each handler to the view it was made for: once Release has dropped that view or
// Load has replaced it, its late answers no longer match the one held and are ignored.
void AdmobMrecAd::Subscribe() {
    auto self = WeakSelf(this);
    auto& view = _mrecBannerView;
    auto held = &AdmobMrecAd::_mrecBannerView;
    view->OnBannerAdLoadFailed = Posting(self, view, held, [](AdmobMrecAd& a, const sdk::admob::AdError&) { a.InvokeOnAdLoadFailed(); });
    view->OnBannerAdLoaded = Posting(self, view, held, [](AdmobMrecAd& a) {
        auto info = a._mrecBannerView->GetResponseInfo().LoadedAdapterResponseInfo;
        a._loadedAdSource = info && !info->AdSourceName.empty() ? info->AdSourceName : "n/a";
        a._adSourceId = info && !info->AdSourceInstanceId.empty() ? info->AdSourceInstanceId : "n/a";
        a.InvokeOnAdLoaded();
    });
    view->OnAdImpressionRecorded = Posting(self, view, held, [](AdmobMrecAd& a) { a.InvokeOnAdShowed(); });
    view->OnAdPaid = Posting(self, view, held, [](AdmobMrecAd& a, const sdk::admob::AdValue& value) {
        AdmobManager::Instance().LogAdImpression(value, a._adId, a._currentPlacement, a._loadedAdSource, a._adSourceId);
    });
    view->OnAdClicked = Posting(self, view, held, [](AdmobMrecAd& a) { a.InvokeOnAdClick(a.CreateAdEventData()); });
}

void AdmobMrecAd::Hide() {
    if (_mrecBannerView) _mrecBannerView->Hide();
}

void AdmobMrecAd::Release() {
    if (!_mrecBannerView) return;
    _mrecBannerView->Destroy();
    _mrecBannerView.reset();
}

void AdmobMrecAd::Destroy() {
    Release();
    // Makes the next Show load again. Release alone leaves the flag set, which suits a change of
    // place, where Load follows at once.
    _isLoaded = false;
}

}  // namespace VelmoraFoundation
