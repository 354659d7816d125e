/*
 * Simulates banners and native overlays: a coloured rectangle on the game thread stands for the
 * ad, while loads and events are answered from the answer thread. A banner can be shown before or
 * after its load is answered, so Answered and Show each record their part under _mutex and then
 * call ImpressionIfDue, which posts the impression once both are true. A native overlay is handed
 * over already loaded, so its first Show with a rendered view raises the impression.
 */
#include "sdk/AdmobViewsStandIn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/MainThreadQueue.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdViewRect.h"
#include "sdk/AnswerThread.h"

namespace sdk::admob {
namespace {
constexpr const char* NETWORK = "admob";
constexpr engine::Color ADMOB_BLUE{0.16f, 0.42f, 0.85f, 1};

ads::ViewAnchor Anchor(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return ads::ViewAnchor::Top;
        case AdPosition::Bottom: return ads::ViewAnchor::Bottom;
        case AdPosition::TopLeft: return ads::ViewAnchor::TopLeft;
        case AdPosition::TopRight: return ads::ViewAnchor::TopRight;
        case AdPosition::BottomLeft: return ads::ViewAnchor::BottomLeft;
        case AdPosition::BottomRight: return ads::ViewAnchor::BottomRight;
        default: return ads::ViewAnchor::Center;
    }
}

int64_t ImpressionMicros() { return std::llround(ads::Behaviour(NETWORK).ImpressionRevenue() * 1'000'000); }

// A view's impression and its paid event, on the network's thread as the real SDK answers.
void PostImpression(std::function<void()> impression, std::function<void(const AdValue&)> paid) {
    // Worked out before the post, so the amount is the one in force when the impression fell due.
    int64_t micros = ImpressionMicros();
    AnswerThread::Post(0, [impression = std::move(impression), paid = std::move(paid), micros] {
        if (impression) impression();
        if (paid) paid(AdValue{micros, "USD"});
    });
}

ResponseInfo Response(const std::string& adUnitId) {
    return ResponseInfo{AdapterResponseInfo{"AdMob Network", "standin-admob-source-" + adUnitId}};
}

// Views may be let go last on the network's thread (a callback held the ad): the drawing goes
// on the game thread.
void DestroyView(engine::Ref<ads::AdViewRect>& view) {
    // Emptying the member first makes a repeated call harmless, as when the destructor follows
    // Destroy.
    engine::Ref<ads::AdViewRect> gone = std::exchange(view, {});
    // Holds its own reference, because the owner may be gone when the main thread runs this; the
    // view is looked up again then.
    auto destroy = [gone] {
        if (ads::AdViewRect* v = gone.Get()) engine::Destroy(v->gameObject());
    };
    if (engine::IsMainThread()) destroy();
    else engine::PostToMainThread(destroy);
}
}  // namespace

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position, const char* label) {
    // The constructor is private, which rules out make_shared. The view must be owned by a
    // shared_ptr, as LoadAd relies on weak_from_this.
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, label));
    float scale = ads::DeviceScale();
    // Sizes are in dp and the rectangle in pixels: at a scale of 2.5, a 320 by 50 banner takes 800
    // by 125 pixels.
    ads::ViewRect rect = ads::Place(Anchor(position), size.Width * scale, size.Height * scale);
    view->_view = ads::AdViewRect::Create("AdMob " + view->_label, ADMOB_BLUE);
    view->_view->SetRect(rect);
    view->_x = rect.x;
    view->_y = rect.y;
    return view;
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, int x, int y, const char* label) {
    std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, label));
    float scale = ads::DeviceScale();
    ads::ViewRect rect = ads::PlaceAtPoint(x * scale, y * scale, size.Width * scale, size.Height * scale);
    // Kept in dp as given, while _x and _y below hold the placed rectangle's lower-left corner in
    // pixels.
    view->_point = std::make_pair(x, y);
    view->_view = ads::AdViewRect::Create("AdMob " + view->_label, ADMOB_BLUE);
    view->_view->SetRect(rect);
    view->_x = rect.x;
    view->_y = rect.y;
    return view;
}

BannerView::~BannerView() { DestroyView(_view); }

void BannerView::LoadAd(const BannerRequest& request) {
    ++_loads;
    _lastRequest = request;
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    if (outcome == ads::LoadOutcome::Silent) return;
    bool collapsible = request.Extras.count("collapsible") > 0;
    // A weak reference keeps a pending answer from prolonging the view's life; if the view goes
    // before the latency is over, no handler is called.
    std::weak_ptr<BannerView> self = weak_from_this();
    AnswerThread::Post(ads::Behaviour(NETWORK).latencyMs, [self, filled = outcome == ads::LoadOutcome::Fill, collapsible] {
        if (auto view = self.lock()) view->Answered(filled, collapsible);
    });
}

void BannerView::Answered(bool filled, bool collapsible) {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failed;
    {
        std::lock_guard lock(_mutex);
        if (_destroyed) return;
        // A failed reload clears this too, so clicks and impressions stop until the next fill.
        // Each fill resets _impressed and so earns an impression of its own.
        _filled = filled;
        if (filled) {
            _collapsible = collapsible;
            _impressed = false;
        }
        // Copied under the lock but called after it is released: a handler may call Show, Hide or
        // IsCollapsible, which take the same non-recursive mutex and would deadlock.
        loaded = OnBannerAdLoaded;
        failed = OnBannerAdLoadFailed;
    }
    if (filled) {
        if (loaded) loaded();
    } else if (failed) {
        failed(AdError{"No fill."});
    }
    // The loaded handler may have called Show and posted the impression already, or destroyed the
    // view; the flags checked in ImpressionIfDue cover both cases.
    std::lock_guard lock(_mutex);
    ImpressionIfDue();
}

void BannerView::ImpressionIfDue() {
    // Hiding and showing the same fill again gives no second impression, since _impressed stays
    // set until a new fill arrives.
    if (!_filled || !_visible || _impressed || _destroyed) return;
    _impressed = true;
    // This only queues copies of the handlers, so none of them runs while the caller holds _mutex.
    PostImpression(OnAdImpressionRecorded, OnAdPaid);
}

void BannerView::Show() {
    if (ads::AdViewRect* v = _view.Get()) v->SetVisible(true);
    std::lock_guard lock(_mutex);
    // Remembered even when nothing is loaded yet, so that a later fill finds the view on screen
    // and raises the impression.
    _visible = true;
    ImpressionIfDue();
}

void BannerView::Hide() {
    if (ads::AdViewRect* v = _view.Get()) v->SetVisible(false);
    std::lock_guard lock(_mutex);
    _visible = false;
}

void BannerView::Destroy() {
    DestroyView(_view);
    std::lock_guard lock(_mutex);
    // An answer still on its way sees this flag and returns before it reaches any handler.
    _destroyed = true;
    _visible = false;
}

void BannerView::Click() {
    std::lock_guard lock(_mutex);
    // A tap counts only on a filled view that is showing; otherwise it is ignored.
    if (!_visible || !_filled || !OnAdClicked) return;
    AnswerThread::Post(0, OnAdClicked);
}

float BannerView::GetHeightInPixels() const { return _size.Height * ads::DeviceScale(); }
float BannerView::GetWidthInPixels() const { return _size.Width * ads::DeviceScale(); }
bool BannerView::IsCollapsible() const {
    std::lock_guard lock(_mutex);
    return _collapsible;
}
ResponseInfo BannerView::GetResponseInfo() const { return Response(_adUnitId); }
float BannerView::X() const { return _x; }
float BannerView::Y() const { return _y; }
bool BannerView::IsVisible() const {
    std::lock_guard lock(_mutex);
    return _visible && !_destroyed;
}

void NativeOverlayAd::Load(const std::string& adUnitId, const NativeAdOptions&, LoadDone done) {
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    if (outcome == ads::LoadOutcome::Silent) return;
    AnswerThread::Post(ads::Behaviour(NETWORK).latencyMs, [adUnitId, outcome, done = std::move(done)] {
        if (outcome == ads::LoadOutcome::Fail) done(nullptr, AdError{"No fill."});
        else done(std::make_shared<NativeOverlayAd>(adUnitId), std::nullopt);
    });
}

NativeOverlayAd::~NativeOverlayAd() { DestroyView(_view); }

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdPosition position) {
    // Must be set before the rectangle is placed, because GetTemplateHeightInPixels reads the
    // template id from it.
    _style = style;
    // Rendering again replaces the former rectangle instead of leaving it on screen under the new
    // one.
    DestroyView(_view);
    float scale = ads::DeviceScale();
    _view = ads::AdViewRect::Create("AdMob native overlay (" + style.TemplateId + ")", style.CallToActionText.BackgroundColor);
    // At a scale of 2, a "medium" template takes 720 by 600 pixels.
    _view->SetRect(ads::Place(Anchor(position), 360 * scale, GetTemplateHeightInPixels()));
    Show();
}

void NativeOverlayAd::Show() {
    ads::AdViewRect* view = _view.Get();
    // Without a rendered view, before RenderTemplate or after Destroy, nothing is marked visible
    // and the impression is not used up.
    if (!view) return;
    view->SetVisible(true);
    _visible = true;
    // Never reset, so an ad has one impression however often it is hidden, shown or rendered
    // again.
    if (_impressed) return;
    _impressed = true;
    PostImpression(OnAdImpressionRecorded, OnAdPaid);
}

void NativeOverlayAd::Hide() {
    if (ads::AdViewRect* view = _view.Get()) view->SetVisible(false);
    _visible = false;
}

void NativeOverlayAd::Destroy() {
    DestroyView(_view);
    _visible = false;
}

void NativeOverlayAd::Click() {
    if (_visible && OnAdClicked) AnswerThread::Post(0, OnAdClicked);
}

float NativeOverlayAd::GetTemplateHeightInPixels() const {
    // An id other than "medium" gets the 100 dp height.
    return (_style.TemplateId == "medium" ? 300 : 100) * ads::DeviceScale();
}

ResponseInfo NativeOverlayAd::GetResponseInfo() const { return Response(_adUnitId); }

}  // namespace sdk::admob
