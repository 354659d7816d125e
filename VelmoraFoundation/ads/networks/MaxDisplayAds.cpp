// MAX's banner and MREC adapters.
#include <algorithm>

#include "VelmoraFoundation/ads/networks/MaxBannerAd.h"
#include "VelmoraFoundation/ads/networks/MaxManager.h"
#include "VelmoraFoundation/ads/networks/MaxMrecAd.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/input/Screen.h"
#include "sdk/MaxStandIn.h"

namespace VelmoraFoundation {
namespace {
using sdk::max::AdInfo;
using sdk::max::Format;
namespace MaxSdk = sdk::max::MaxSdk;

// Without app settings the banner counts as adaptive.
bool AdaptiveBannerEnabled() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    return settings ? settings->AdaptiveBannerEnabled : true;
}

// A tablet's shorter side is at least 600 dp.
bool IsTablet() {
    // Taking the shorter side makes the result the same in portrait and landscape. A 1600 by 2560
    // screen at scale 2 gives 800 and is a tablet; 1080 by 2400 at scale 3 gives 360 and is not.
    return float(std::min(engine::Screen::width(), engine::Screen::height())) / PlatformUtil::GetDeviceScale() >= 600;
}

sdk::max::MrecPosition MrecPosition(AdPosition position) {
    using P = sdk::max::MrecPosition;
    // A position added to AdPosition later lands at the right centre until it gets a case of its
    // own.
    switch (position) {
        case AdPosition::Top: return P::TopCenter;
        case AdPosition::Bottom: return P::BottomCenter;
        case AdPosition::Center: return P::Centered;
        case AdPosition::TopLeft: return P::TopLeft;
        case AdPosition::TopRight: return P::TopRight;
        case AdPosition::BottomLeft: return P::BottomLeft;
        case AdPosition::BottomRight: return P::BottomRight;
        case AdPosition::CenterLeft: return P::CenterLeft;
        default: return P::CenterRight;  // CenterRight, and Custom
    }
}

// Subscribes `handler` to `event` for `self`'s unit only, while it lives.
template <class Adapter, class Event, class Handler>
engine::EventHandle Mine(std::weak_ptr<Adapter> self, Event& event, Handler handler) {
    // The event holds only a weak pointer, so a subscription does not keep its adapter alive. The
    // locked pointer lasts through the handler, so a listener that releases the adapter cannot
    // free it in mid-call.
    return event.Add([self, handler](const std::string& adUnitId, const auto&... args) {
        auto adapter = self.lock();
        if (adapter && adUnitId == adapter->adId()) handler(*adapter, args...);
    });
}

// The slot numbers must match those both AssignCallbacks() methods fill: loaded, load failed,
// revenue paid, clicked.
template <size_t N>
void Unsubscribe(Format format, engine::EventHandle (&handles)[N]) {
    sdk::max::FormatEvents& events = MaxSdk::Events(format);
    events.OnAdLoadedEvent.Remove(handles[0]);
    events.OnAdLoadFailedEvent.Remove(handles[1]);
    events.OnAdRevenuePaidEvent.Remove(handles[2]);
    events.OnAdClickedEvent.Remove(handles[3]);
}
}  // namespace

// --- banner

MaxBannerAd::~MaxBannerAd() { Unsubscribe(Format::Banner, _handles); }

void MaxBannerAd::Show(AdPosition position) {
    if (!_isLoaded) {
        // Create() sets _isLoaded at once, so the banner is shown below without waiting for MAX's
        // loaded event.
        Load(position);
    } else if (position != _currentPosition) {
        // Calling Create() directly skips LogAdLoadStart(), so a move is not logged as another
        // load.
        MaxSdk::DestroyBanner(_adId);
        Create(position);  // moved, not a new request
    }
    MaxSdk::ShowBanner(_adId);
    _isShowing = true;
}

void MaxBannerAd::Load(AdPosition position) {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    LogAdLoadStart();
    Create(position);
}

void MaxBannerAd::Create(AdPosition position) {
    if (!MaxManager::Instance().IsInitialized()) MaxManager::Instance().Init();
    // Subscribed before CreateBanner(), so that no answer can arrive unheard. A recreated banner
    // keeps its unit id, and the old subscriptions go on serving it.
    if (!_isCallbacksAssigned) AssignCallbacks();
    _currentPosition = position;
    // Every position but Top becomes the bottom centre. _currentPosition still keeps the one asked
    // for, so going from Bottom to Center recreates the banner in the same place.
    MaxSdk::CreateBanner(_adId, position == AdPosition::Top ? sdk::max::BannerPosition::TopCenter
                                                            : sdk::max::BannerPosition::BottomCenter);
    if (AdaptiveBannerEnabled()) {
        // The width is passed in dp: 1080 pixels at scale 3 give 360.
        MaxSdk::SetBannerWidth(_adId, float(engine::Screen::width()) / PlatformUtil::GetDeviceScale());
    } else {
        MaxSdk::SetBannerExtraParameter(_adId, "adaptive_banner", "false");
        MaxSdk::SetBannerWidth(_adId, IsTablet() ? 728.0f : 320.0f);
    }
    // With all four channels zero nothing is painted behind the ad.
    MaxSdk::SetBannerBackgroundColor(_adId, {0, 0, 0, 0});
    // Means that the banner has been created, not that an ad has arrived. Only Destroy() clears
    // it, so until then Show() reuses this banner.
    _isLoaded = true;
}

void MaxBannerAd::AssignCallbacks() {
    _isCallbacksAssigned = true;
    sdk::max::FormatEvents& events = MaxSdk::Events(Format::Banner);
    auto self = WeakSelf(this);
    _handles[0] = Mine(self, events.OnAdLoadedEvent, [](MaxBannerAd& a, const AdInfo& info) {
        a._adSourceId = info.NetworkPlacement;
        // The layout is in dp and the height is kept in pixels: 50 at scale 3 passes 150. This and
        // the source id are set before InvokeOnAdLoaded(), so listeners find them up to date.
        a.GrowHeight(MaxSdk::GetBannerLayout(a._adId).height * PlatformUtil::GetDeviceScale());
        a.InvokeOnAdLoaded();
    });
    _handles[1] = Mine(self, events.OnAdLoadFailedEvent, [](MaxBannerAd& a, const sdk::max::ErrorInfo&) { a.InvokeOnAdLoadFailed(); });
    _handles[2] = Mine(self, events.OnAdRevenuePaidEvent, [](MaxBannerAd& a, const AdInfo& info) {
        a.InvokeOnAdShowed();
        MaxManager::Instance().LogAdPaidEvent(info);
    });
    _handles[3] = Mine(self, events.OnAdClickedEvent, [](MaxBannerAd& a, const AdInfo& info) {
        a.InvokeOnAdClick(a.CreateAdEventData(info.NetworkName, info.NetworkPlacement));
    });
}

// The banner stays created and _isLoaded stays set, so the next Show() at the same position only
// makes it visible again.
void MaxBannerAd::Hide() {
    MaxSdk::HideBanner(_adId);
    _isShowing = false;
}

// The event subscriptions survive, so the next Show() loads a new banner without assigning them
// again.
void MaxBannerAd::Destroy() {
    _isLoaded = _isShowing = false;
    MaxSdk::DestroyBanner(_adId);
}

// --- MREC

MaxMrecAd::~MaxMrecAd() { Unsubscribe(Format::MRec, _handles); }

void MaxMrecAd::Show(AdPosition position, const std::string& placement) {
    _currentPlacement = placement;
    MaxSdk::SetMRecPlacement(_adId, placement);
    if (!_isLoaded) {
        Load(position);
    } else if (position != _currentPosition) {
        // Unlike the banner, an existing MREC is moved in place and needs no recreation.
        MaxSdk::UpdateMRecPosition(_adId, MrecPosition(position));
        _currentPosition = position;
    }
    MaxSdk::ShowMRec(_adId);
}

// Handles four cases: nothing created yet, a view at a named position, a view at another point,
// and a view already at this point, which is only shown.
void MaxMrecAd::Show(AdScreenPoint position, const std::string& placement) {
    _currentPlacement = placement;
    MaxSdk::SetMRecPlacement(_adId, placement);
    if (!_isLoaded) {
        Load(position);
    } else if (_currentPosition != AdPosition::Custom) {
        // Going from a named position to a point starts a new load, whose loaded event lets
        // OnLoaded() measure the offset for the point. The placement is set again for the view
        // about to be created.
        MaxSdk::DestroyMRec(_adId);
        MaxSdk::SetMRecPlacement(_adId, placement);
        Load(position);
    } else if (!(position == _currentMrecCustomPosition)) {
        // With an offset of 30, a view wanted at y 200 is sent to 170. The uncorrected point is
        // what gets stored, so the comparison above works on what callers asked for.
        MaxSdk::UpdateMRecPosition(_adId, float(position.x), float(position.y - _offsetY));
        _currentMrecCustomPosition = position;
    }
    MaxSdk::ShowMRec(_adId);
}

void MaxMrecAd::Load(AdPosition position) {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    LogAdLoadStart();
    if (!_isCallbacksAssigned) AssignCallbacks();
    // Set before CreateMRec(), because OnLoaded() reads it to tell a named position from a point.
    _currentPosition = position;
    MaxSdk::CreateMRec(_adId, MrecPosition(position));
    _isLoaded = true;
}

void MaxMrecAd::Load(AdScreenPoint position) {
    if (_adId.empty()) {
        InvokeOnAdLoadFailed();
        return;
    }
    LogAdLoadStart();
    if (!_isCallbacksAssigned) AssignCallbacks();
    _currentPosition = AdPosition::Custom;
    _currentMrecCustomPosition = position;
    // The offset is zero on a first load, so the point goes out unchanged and OnLoaded() can see
    // how far MAX moved it.
    MaxSdk::CreateMRec(_adId, float(position.x), float(position.y - _offsetY));
    _isLoaded = true;
}

void MaxMrecAd::AssignCallbacks() {
    _isCallbacksAssigned = true;
    sdk::max::FormatEvents& events = MaxSdk::Events(Format::MRec);
    auto self = WeakSelf(this);
    _handles[0] = Mine(self, events.OnAdLoadedEvent, [](MaxMrecAd& a, const AdInfo& info) {
        a._adSourceId = info.NetworkPlacement;
        a.OnLoaded();
    });
    _handles[1] = Mine(self, events.OnAdLoadFailedEvent, [](MaxMrecAd& a, const sdk::max::ErrorInfo&) {
        // Forgets the measured offset, so a later loaded event can measure it anew.
        a._offsetY = 0;
        a.InvokeOnAdLoadFailed();
    });
    _handles[2] = Mine(self, events.OnAdRevenuePaidEvent, [](MaxMrecAd& a, const AdInfo& info) {
        // As with the banner, shown is told at each paid impression, so one Show() can lead to
        // several.
        a.InvokeOnAdShowed();
        MaxManager::Instance().LogAdPaidEvent(info);
    });
    _handles[3] = Mine(self, events.OnAdClickedEvent, [](MaxMrecAd& a, const AdInfo& info) {
        a.InvokeOnAdClick(a.CreateAdEventData(info.NetworkName, info.NetworkPlacement));
    });
}

// Sizes and offset are recorded only for a view at a point; at a named position the event is just
// passed on.
void MaxMrecAd::OnLoaded() {
    if (_currentPosition == AdPosition::Custom) {
        sdk::max::Layout layout = MaxSdk::GetMRecLayout(_adId);
        float scale = PlatformUtil::GetDeviceScale();
        _widthInPixels = layout.width * scale;
        // Keeps the tallest height seen, so a lower ad loaded later does not shrink it.
        _heightInPixels = std::max(_heightInPixels, layout.height * scale);
        // Asked for higher than it stands: the network moved it; measure that once and move it back.
        int requestedY = _currentMrecCustomPosition.y;
        // Asked for y 20 but standing at 50, the view gets an offset of 30 and is sent to -10,
        // which a shift of 30 brings back to 20. The zero test keeps later loaded events from
        // correcting it a second time.
        if (float(requestedY) < layout.y && _offsetY == 0) {
            _offsetY = int(layout.y) - requestedY;
            MaxSdk::UpdateMRecPosition(_adId, float(_currentMrecCustomPosition.x), float(requestedY - _offsetY));
        }
    }
    InvokeOnAdLoaded();
}

void MaxMrecAd::Hide() { MaxSdk::HideMRec(_adId); }

// Dropping the offset makes the next load at a point measure again; clearing _isLoaded makes the
// next Show() start that load.
void MaxMrecAd::Destroy() {
    MaxSdk::DestroyMRec(_adId);
    _offsetY = 0;
    _isLoaded = false;
}

}  // namespace VelmoraFoundation
