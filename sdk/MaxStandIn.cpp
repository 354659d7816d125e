/*
 * Plays the MAX SDK on the game thread: start-up, full-screen ads and the banner and MREC views.
 * Loads decide their outcome at once and hand the result to AnswerLater, which raises the event
 * through the main-thread queue. A full-screen ad goes from Load into the ready map, and Show
 * takes it out and turns the panel's callbacks into events. A view lives in a second map, where
 * creating, showing and hiding change its flags and redraw it. All of this sits in one State
 * without a lock, and a generation number silences answers from before a reset.
 */
#include "sdk/MaxStandIn.h"

#include <map>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdViewRect.h"
#include "sdk/AnswerThread.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "sdk/FullscreenAdPanel.h"

namespace sdk::max {
namespace {
constexpr const char* NETWORK = "max";

// Game thread only: everything the SDK keeps is touched where its events are raised.
// A banner or MREC of one unit.
struct View {
    Layout layout;
    // visible is what the game asked for and may be set before loaded; the impression needs both,
    // and impressed marks it as paid.
    bool loaded = false, visible = false, impressed = false;
    std::string placement;
    std::map<std::string, std::string> extras;
    engine::Ref<ads::AdViewRect> rect;
};

struct State {
    // One entry per Format value, indexed by the enum's number, so a new format needs a longer
    // array.
    FormatEvents events[5];
    std::map<std::pair<Format, std::string>, View> views;
    engine::Event<> initialized;
    std::string sdkKey;
    bool initializing = false, isInitialized = false;
    int initializeCalls = 0;
    std::map<std::pair<Format, std::string>, AdInfo> ready;
    uint64_t generation = 1;  // answers of an earlier reset are dropped
};
State& S() {
    static State s;
    return s;
}

const char* FormatName(Format format) {
    switch (format) {
        case Format::Interstitial: return "Interstitial";
        case Format::Rewarded: return "Rewarded";
        default: return "App open";
    }
}

ads::NetworkBehaviour Behaviour(const char* network) { return ads::Behaviour(network); }

// Runs `answer` on the game thread after the section's latency.
// Without latency it goes straight to the queue (no wake of another thread).
template <class F>
void AnswerLater(F answer) {
    // Taken now and compared when the answer runs, so an answer posted under generation 1 is
    // dropped once a reset has made it 2.
    uint64_t generation = S().generation;
    auto onGameThread = [generation, answer = std::move(answer)]() mutable {
        if (generation == S().generation) answer();
    };
    int latencyMs = Behaviour(NETWORK).latencyMs;
    if (latencyMs == 0) {
        engine::PostToMainThread(std::move(onGameThread));
        return;
    }
    AnswerThread::Post(latencyMs, [onGameThread = std::move(onGameThread)]() mutable {
        engine::PostToMainThread(std::move(onGameThread));
    });
}
}  // namespace

FormatEvents& MaxSdk::Events(Format format) { return S().events[int(format)]; }
engine::Event<>& MaxSdk::OnSdkInitializedEvent() { return S().initialized; }
void MaxSdk::SetSdkKey(const std::string& key) { S().sdkKey = key; }
const std::string& MaxSdk::SdkKey() { return S().sdkKey; }
bool MaxSdk::IsInitialized() { return S().isInitialized; }

void MaxSdk::InitializeSdk() {
    ++S().initializeCalls;
    // Repeated calls are counted but raise no second event, both while the first answer is pending
    // and after it.
    if (S().initializing || S().isInitialized) return;
    S().initializing = true;
    AnswerLater([] {
        S().initializing = false;
        S().isInitialized = true;
        S().initialized.Invoke();
    });
}

void MaxSdk::Load(Format format, const std::string& adUnitId) {
    // The outcome and the revenue are fixed here, at the call, so a settings change during the
    // latency does not alter this load. Silent raises no event and leaves an ad loaded earlier in
    // place.
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    if (outcome == ads::LoadOutcome::Silent) return;
    double revenue = Behaviour(NETWORK).ImpressionRevenue();
    AnswerLater([format, adUnitId, outcome, revenue] {
        if (outcome == ads::LoadOutcome::Fail) {
            S().ready.erase({format, adUnitId});
            Events(format).OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo{204, "No Fill"});
            return;
        }
        AdInfo info{adUnitId, "AppLovin", "standin-max-placement-" + adUnitId, "", revenue};
        // Stored before the event, so a handler that calls IsReady or Show at once finds the ad.
        S().ready[{format, adUnitId}] = info;
        Events(format).OnAdLoadedEvent.Invoke(adUnitId, info);
    });
}

bool MaxSdk::IsReady(Format format, const std::string& adUnitId) { return S().ready.count({format, adUnitId}) > 0; }

void MaxSdk::Show(Format format, const std::string& adUnitId, const std::string& placement) {
    auto it = S().ready.find({format, adUnitId});
    // Copied, because the map entry is erased before the events that carry this info. A unit with
    // nothing ready gets a bare record holding just its id and the placement.
    AdInfo info = it != S().ready.end() ? it->second : AdInfo{adUnitId, "", "", "", 0};
    info.Placement = placement;
    if (it == S().ready.end() || Behaviour(NETWORK).showFail) {
        ErrorInfo error{-23, it == S().ready.end() ? "Ad not ready" : "Display failed"};
        if (it != S().ready.end()) S().ready.erase(it);
        Events(format).OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
        return;
    }
    // Removed before the panel appears: IsReady is false while the ad is on screen, and an ad
    // loaded meanwhile is kept for the next Show.
    S().ready.erase(it);
    uint64_t generation = S().generation;
    // The panel reports on the game thread, where MAX raises its events; a reset meanwhile
    // leaves them unheard.
    auto raise = [generation](auto event) {
        return [generation, event] {
            if (generation == S().generation) event();
        };
    };
    ads::FullscreenAdCallbacks callbacks;
    // The panel calls this from inside its own Show, so displayed and then revenue are raised
    // before MaxSdk::Show returns.
    callbacks.shown = raise([format, adUnitId, info] {
        Events(format).OnAdDisplayedEvent.Invoke(adUnitId, info);
        Events(format).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
    if (format == Format::Rewarded)
        callbacks.rewarded = raise([adUnitId, info] {
            Events(Format::Rewarded).OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{"coins", 1}, info);
        });
    callbacks.clicked = raise([format, adUnitId, info] { Events(format).OnAdClickedEvent.Invoke(adUnitId, info); });
    callbacks.closed = raise([format, adUnitId, info] { Events(format).OnAdHiddenEvent.Invoke(adUnitId, info); });
    ads::FullscreenAdPanel::Show("MAX", FormatName(format), Behaviour(NETWORK).countdownSeconds,
                                 format == Format::Rewarded, std::move(callbacks));
}

namespace {
constexpr engine::Color MAX_PURPLE{0.55f, 0.2f, 0.75f, 1};

// Place works in pixels with y measured from the bottom, while a Layout counts dp from the top, so
// y is flipped. With a screen 1920 high, a scale of 3 and a 50 dp banner at pixel y 0, the banner
// is 150 pixels high and its top is (1920 - 0 - 150) / 3 = 590 dp.
Layout LayoutAt(ads::ViewAnchor anchor, float widthDp, float heightDp) {
    float scale = ads::DeviceScale();
    ads::ViewRect r = ads::Place(anchor, widthDp * scale, heightDp * scale);
    return {r.x / scale, (float(engine::Screen::height()) - r.y - r.height) / scale, widthDp, heightDp};
}

ads::ViewAnchor Anchor(MrecPosition position) {
    switch (position) {
        case MrecPosition::TopLeft: return ads::ViewAnchor::TopLeft;
        case MrecPosition::TopCenter: return ads::ViewAnchor::Top;
        case MrecPosition::TopRight: return ads::ViewAnchor::TopRight;
        case MrecPosition::CenterLeft: return ads::ViewAnchor::CenterLeft;
        case MrecPosition::CenterRight: return ads::ViewAnchor::CenterRight;
        case MrecPosition::BottomLeft: return ads::ViewAnchor::BottomLeft;
        case MrecPosition::BottomCenter: return ads::ViewAnchor::Bottom;
        case MrecPosition::BottomRight: return ads::ViewAnchor::BottomRight;
        default: return ads::ViewAnchor::Center;
    }
}

// Copies the layout and the visible flag to the rectangle on screen, so it has to follow a change
// to either. An entry without a rectangle is left alone.
void Draw(View& view) {
    ads::AdViewRect* rect = view.rect.Get();
    if (!rect) return;
    float scale = ads::DeviceScale();
    rect->SetRect(ads::PlaceAtPoint(view.layout.x * scale, view.layout.y * scale, view.layout.width * scale,
                                    view.layout.height * scale));
    rect->SetVisible(view.visible);
}

View* Find(Format format, const std::string& adUnitId) {
    auto it = S().views.find({format, adUnitId});
    return it == S().views.end() ? nullptr : &it->second;
}

void ImpressionIfDue(Format format, const std::string& adUnitId);

void CreateView(Format format, const std::string& adUnitId, Layout layout, const char* label) {
    // Finds the entry that SetBannerExtraParameter or SetMRecPlacement may have made beforehand
    // and keeps its extras and placement. Creating an existing view again reuses its rectangle but
    // hides it and starts a new load.
    View& view = S().views[{format, adUnitId}];
    if (!view.rect) view.rect = ads::AdViewRect::Create(std::string("MAX ") + label, MAX_PURPLE);
    view.layout = layout;
    view.loaded = view.visible = view.impressed = false;
    Draw(view);
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    if (outcome == ads::LoadOutcome::Silent) return;
    double revenue = Behaviour(NETWORK).ImpressionRevenue();
    AnswerLater([format, adUnitId, outcome, revenue] {
        // The view may have been destroyed during the latency, so it is looked up by key instead
        // of being captured.
        View* v = Find(format, adUnitId);
        if (!v) return;
        if (outcome == ads::LoadOutcome::Fail) {
            MaxSdk::Events(format).OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo{204, "No Fill"});
            return;
        }
        v->loaded = true;
        MaxSdk::Events(format).OnAdLoadedEvent.Invoke(adUnitId, AdInfo{adUnitId, "AppLovin", "standin-max-placement-" + adUnitId, "", revenue});
        // Looked up again since a handler of the loaded event may have destroyed the view, leaving
        // v dangling. If the view was shown before it loaded, its impression is paid here.
        if (Find(format, adUnitId)) ImpressionIfDue(format, adUnitId);
    });
}

// A loaded view on screen pays its impression, once per load.
void ImpressionIfDue(Format format, const std::string& adUnitId) {
    View* view = Find(format, adUnitId);
    if (!view || !view->visible || !view->loaded || view->impressed) return;
    // Set before the event, so a handler that shows the view again does not pay twice.
    view->impressed = true;
    AdInfo info{adUnitId, "AppLovin", "standin-max-placement-" + adUnitId, view->placement,
                Behaviour(NETWORK).ImpressionRevenue()};
    MaxSdk::Events(format).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
}

// Works before or after the load: an early call only sets the flag, and the load answer pays the
// impression later. An unknown unit is ignored.
void ShowView(Format format, const std::string& adUnitId) {
    View* view = Find(format, adUnitId);
    if (!view) return;
    view->visible = true;
    Draw(*view);
    ImpressionIfDue(format, adUnitId);
}

void HideView(Format format, const std::string& adUnitId) {
    if (View* view = Find(format, adUnitId)) {
        view->visible = false;
        Draw(*view);
    }
}

// Drops the extras and the placement along with the entry, so a view created again under this unit
// starts empty. A load answer still on its way raises nothing if the entry is gone by then.
void DestroyView(Format format, const std::string& adUnitId) {
    auto it = S().views.find({format, adUnitId});
    if (it == S().views.end()) return;
    if (ads::AdViewRect* rect = it->second.rect.Get()) engine::Destroy(rect->gameObject());
    S().views.erase(it);
}

Layout LayoutOf(Format format, const std::string& adUnitId) {
    View* view = Find(format, adUnitId);
    return view ? view->layout : Layout{};
}
}  // namespace

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Layout layout = LayoutAt(position == BannerPosition::TopCenter ? ads::ViewAnchor::Top : ads::ViewAnchor::Bottom, 320, 50);
    CreateView(Format::Banner, adUnitId, layout, "banner");
}
void MaxSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    S().views[{Format::Banner, adUnitId}].extras[key] = value;
}
std::string MaxSdk::BannerExtraParameter(const std::string& adUnitId, const std::string& key) {
    View* view = Find(Format::Banner, adUnitId);
    if (!view) return "";
    auto it = view->extras.find(key);
    return it == view->extras.end() ? "" : it->second;
}
void MaxSdk::SetBannerBackgroundColor(const std::string&, engine::Color) {}
void MaxSdk::SetBannerWidth(const std::string& adUnitId, float widthDp) {
    if (View* view = Find(Format::Banner, adUnitId)) {
        // The centre stays put: x 20 and width 320 give a centre of 180, so a new width of 200
        // moves x to 80.
        float centre = view->layout.x + view->layout.width / 2;
        view->layout.width = widthDp;
        view->layout.x = centre - widthDp / 2;
        Draw(*view);
    }
}
void MaxSdk::ShowBanner(const std::string& adUnitId) { ShowView(Format::Banner, adUnitId); }
void MaxSdk::HideBanner(const std::string& adUnitId) { HideView(Format::Banner, adUnitId); }
void MaxSdk::DestroyBanner(const std::string& adUnitId) { DestroyView(Format::Banner, adUnitId); }
Layout MaxSdk::GetBannerLayout(const std::string& adUnitId) { return LayoutOf(Format::Banner, adUnitId); }

void MaxSdk::CreateMRec(const std::string& adUnitId, MrecPosition position) {
    CreateView(Format::MRec, adUnitId, LayoutAt(Anchor(position), 300, 250), "MREC");
}
// Custom points take the inset, so y 100 stands at 124; the named positions do not.
void MaxSdk::CreateMRec(const std::string& adUnitId, float x, float y) {
    CreateView(Format::MRec, adUnitId, Layout{x, y + MREC_TOP_INSET_DP, 300, 250}, "MREC");
}
void MaxSdk::UpdateMRecPosition(const std::string& adUnitId, MrecPosition position) {
    if (View* view = Find(Format::MRec, adUnitId)) {
        view->layout = LayoutAt(Anchor(position), 300, 250);
        Draw(*view);
    }
}
void MaxSdk::UpdateMRecPosition(const std::string& adUnitId, float x, float y) {
    if (View* view = Find(Format::MRec, adUnitId)) {
        view->layout = Layout{x, y + MREC_TOP_INSET_DP, 300, 250};
        Draw(*view);
    }
}
void MaxSdk::SetMRecPlacement(const std::string& adUnitId, const std::string& placement) {
    S().views[{Format::MRec, adUnitId}].placement = placement;
}
void MaxSdk::ShowMRec(const std::string& adUnitId) { ShowView(Format::MRec, adUnitId); }
void MaxSdk::HideMRec(const std::string& adUnitId) { HideView(Format::MRec, adUnitId); }
void MaxSdk::DestroyMRec(const std::string& adUnitId) { DestroyView(Format::MRec, adUnitId); }
Layout MaxSdk::GetMRecLayout(const std::string& adUnitId) { return LayoutOf(Format::MRec, adUnitId); }

int InitializeCalls() { return S().initializeCalls; }

void ResetForTests() {
    State& s = S();
    for (FormatEvents& events : s.events) events = FormatEvents{};
    s.initialized.Clear();
    s.sdkKey.clear();
    s.initializing = s.isInitialized = false;
    s.initializeCalls = 0;
    s.ready.clear();
    for (auto& [key, view] : s.views)
        if (ads::AdViewRect* r = view.rect.Get()) engine::Destroy(r->gameObject());
    s.views.clear();
    // Counted up and never set back, since a reused number would let old answers through.
    ++s.generation;
}

}  // namespace sdk::max
