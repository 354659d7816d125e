/*
 * Keeps one native ad and draws it with AdMob's template where and how the last Show asked. Show
 * records the wanted position, size and colours, then reveals the ad as it stands, draws it again
 * in the new style, or starts a load if there is no ad. A load ends on the game thread in
 * OnLoadFinished, which draws the ad only if the overlay is still wanted. The wanted style and the
 * rendered one are kept apart so that Show can tell whether a redraw is needed.
 */
#include "VelmoraFoundation/ads/networks/AdmobNativeOverlayAd.h"

#include "VelmoraFoundation/ads/networks/AdmobDisplaySupport.h"
#include "VelmoraFoundation/ads/networks/AdmobManager.h"
#include "VelmoraFoundation/ads/networks/AdmobUtil.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "sdk/AdmobViewsStandIn.h"

namespace VelmoraFoundation {
namespace {
using AdmobDisplaySupport::Posting;

bool SameColor(engine::Color a, engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Squared distance over the four channels, so colours within 0.00001 count as equal and float
    // rounding forces no redraw. One 8-bit step, 1/255, squares to about 0.000015 and counts as a
    // change.
    return dr * dr + dg * dg + db * db + da * da <= 1e-10f;
}
}  // namespace

AdmobNativeOverlayAd::~AdmobNativeOverlayAd() {
    if (_nativeOverlayAd) _nativeOverlayAd->Destroy();
}

void AdmobNativeOverlayAd::Show(AdPosition position, NativeOverlaySize size, engine::Color ctaBackgroundColor,
                                engine::Color ctaTextColor, const std::string& placement) {
    _currentPlacement = placement;
    // Only an ad that was drawn can expire here; one that arrived while hidden is still used,
    // whatever its age. With an interval of 60 and a load at 1000, a Show at 1060 keeps the ad and
    // one at 1061 drops it, then falls through to Load below.
    if (_nativeOverlayAd && _isAdRendered &&
        FrameworkClock::NowUnixSeconds() - _nativeOverlayLastLoadedTimestamp > VLMData::NativeOverlayRefreshInterval())
        Destroy();
    _currentPosition = position;
    _currentAdSize = size;
    _currentCtaBackgroundColor = ctaBackgroundColor;
    _currentCtaTextColor = ctaTextColor;
    // Set before Load, since OnLoadFinished reads it to decide whether to draw.
    _isShowing = true;
    if (_nativeOverlayAd) {
        const sdk::admob::NativeTemplateStyle& style = _nativeOverlayAd->Style();
        // _isAdRendered comes first: until the ad has been drawn, the rendered position and size
        // may belong to an earlier ad.
        bool same = _isAdRendered && position == _renderedPosition && size == _renderedSize &&
                    SameColor(style.CallToActionText.BackgroundColor, ctaBackgroundColor) &&
                    SameColor(style.CallToActionText.TextColor, ctaTextColor);
        if (same) _nativeOverlayAd->Show();
        else Render();
        return;
    }
    // With a load already running nothing more is requested; the style recorded above is the one
    // its ad will be drawn with.
    if (!_isAdLoading) Load();
}

void AdmobNativeOverlayAd::Load() {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    AdmobManager::Instance().Init();
    LogAdLoadStart();
    _isAdLoading = true;
    auto self = WeakSelf(this);
    sdk::admob::NativeOverlayAd::Load(_adId, {true, true},
                                      [self](std::shared_ptr<sdk::admob::NativeOverlayAd> ad, std::optional<sdk::admob::AdError>) {
                                          // Network thread: hand the ad over; it is kept and drawn on the game thread.
                                          VLMMainThreadDispatcher::Enqueue([self, ad] {
                                              if (auto adapter = self.lock()) adapter->OnLoadFinished(ad);
                                          });
                                      });
}

void AdmobNativeOverlayAd::OnLoadFinished(std::shared_ptr<sdk::admob::NativeOverlayAd> ad) {
    _isAdLoading = false;
    // The error is not handed over, so a null ad is the sign of failure. The loading flag is
    // already down, which lets the next Show try again.
    if (!ad) {
        InvokeOnAdLoadFailed();
        return;
    }
    // Load can be called while an ad is held, so the old one is destroyed before its pointer is
    // replaced.
    if (_nativeOverlayAd) _nativeOverlayAd->Destroy();
    _nativeOverlayAd = ad;
    auto info = ad->GetResponseInfo().LoadedAdapterResponseInfo;
    _loadedAdSource = info && !info->AdSourceName.empty() ? info->AdSourceName : "n/a";
    _adSourceId = info && !info->AdSourceInstanceId.empty() ? info->AdSourceInstanceId : "n/a";
    auto self = WeakSelf(this);
    auto held = &AdmobNativeOverlayAd::_nativeOverlayAd;
    ad->OnAdPaid = Posting(self, ad, held, [](AdmobNativeOverlayAd& a, const sdk::admob::AdValue& value) {
        AdmobManager::Instance().LogAdImpression(value, a._adId, a._currentPlacement, a._loadedAdSource, a._adSourceId);
    });
    ad->OnAdImpressionRecorded = Posting(self, ad, held, [](AdmobNativeOverlayAd& a) { a.InvokeOnAdShowed(); });
    ad->OnAdClicked = Posting(self, ad, held, [](AdmobNativeOverlayAd& a) { a.InvokeOnAdClick(a.CreateAdEventData()); });
    // Age counts from arrival, not from the first drawing, so time spent hidden counts too.
    _nativeOverlayLastLoadedTimestamp = FrameworkClock::NowUnixSeconds();
    // Drawing comes before the loaded event, so listeners hear of the rendering first. If hidden,
    // the flag is cleared because it may still describe the ad just replaced.
    if (_isShowing) Render();
    else _isAdRendered = false;
    InvokeOnAdLoaded();
}

void AdmobNativeOverlayAd::Render() {
    bool medium = _currentAdSize == NativeOverlaySize::Medium;
    sdk::admob::NativeTemplateStyle style;
    style.TemplateId = medium ? "medium" : "small";
    style.MainBackgroundColor = {1, 1, 1, 1};
    style.CallToActionText = {_currentCtaBackgroundColor, _currentCtaTextColor, medium ? 19 : 16, true};
    _nativeOverlayAd->RenderTemplate(style, AdmobUtil::ConvertPosition(_currentPosition));
    _renderedPosition = _currentPosition;
    _renderedSize = _currentAdSize;
    _isAdRendered = true;
    // Read after RenderTemplate, as the height belongs to the template just drawn; listeners of
    // the rendered event then find it up to date.
    _heightInPixels = _nativeOverlayAd->GetTemplateHeightInPixels();
    InvokeOnAdRendered();
}

void AdmobNativeOverlayAd::Hide() {
    _isShowing = false;
    if (_nativeOverlayAd) _nativeOverlayAd->Hide();
}

void AdmobNativeOverlayAd::Destroy() {
    if (_nativeOverlayAd) _nativeOverlayAd->Destroy();
    _nativeOverlayAd.reset();
    // The next ad has not been drawn yet, so the mark must not outlive this one.
    _isAdRendered = false;
}

}  // namespace VelmoraFoundation
