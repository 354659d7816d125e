#pragma once
// AppLovin MAX as the framework's MAX adapters call it. Like the real library it raises its
// events on the game thread: start-up and loads answer there after the "max" section's
// latencyMs (through the main-thread queue), a shown ad's events as the panel reports them.
// Every event names the ad unit it is about; each format has its own event lists.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"

namespace sdk::max {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0;  // USD of one impression
};
struct ErrorInfo {
    int Code = 0;
    std::string Message;
};
struct Reward {
    std::string Label;
    int Amount = 0;
};

enum class Format { Interstitial, Rewarded, AppOpen, Banner, MRec };

enum class BannerPosition { TopCenter, BottomCenter };
enum class MrecPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// A view's place in density-independent pixels, its top-left corner from the screen's top-left.
struct Layout {
    float x = 0, y = 0, width = 0, height = 0;
};

// Like the real SDK, MAX keeps custom MREC points clear of the status bar: a view asked for at
// y stands at y + this.
inline constexpr float MREC_TOP_INSET_DP = 24;

struct FormatEvents {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded only
    engine::Event<const std::string&, const AdInfo&> OnAdExpandedEvent;                      // banner-type only
};

namespace MaxSdk {
FormatEvents& Events(Format format);
engine::Event<>& OnSdkInitializedEvent();

void SetSdkKey(const std::string& key);
const std::string& SdkKey();
void InitializeSdk();
bool IsInitialized();

void Load(Format format, const std::string& adUnitId);
bool IsReady(Format format, const std::string& adUnitId);
void Show(Format format, const std::string& adUnitId, const std::string& placement);

// Banner-type views: creating one loads it; a loaded view on screen pays one impression per load
// (its revenue event). Drawn as rectangles at their places.
void CreateBanner(const std::string& adUnitId, BannerPosition position);
void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
std::string BannerExtraParameter(const std::string& adUnitId, const std::string& key);
void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
void SetBannerWidth(const std::string& adUnitId, float widthDp);
void ShowBanner(const std::string& adUnitId);
void HideBanner(const std::string& adUnitId);
void DestroyBanner(const std::string& adUnitId);
Layout GetBannerLayout(const std::string& adUnitId);

void CreateMRec(const std::string& adUnitId, MrecPosition position);
void CreateMRec(const std::string& adUnitId, float x, float y);
void UpdateMRecPosition(const std::string& adUnitId, MrecPosition position);
void UpdateMRecPosition(const std::string& adUnitId, float x, float y);
void SetMRecPlacement(const std::string& adUnitId, const std::string& placement);
void ShowMRec(const std::string& adUnitId);
void HideMRec(const std::string& adUnitId);
void DestroyMRec(const std::string& adUnitId);
Layout GetMRecLayout(const std::string& adUnitId);
}  // namespace MaxSdk

// How many times the SDK was started (tests).
int InitializeCalls();
// Forgets loaded ads, subscribers and the start-up (tests).
void ResetForTests();

}  // namespace sdk::max
