#pragma once
// Google Mobile Ads' banner-type views (banner, medium rectangle, native overlay) as the
// framework's AdMob display adapters call them. Like the full-screen ads they answer on the
// network's thread: loads after the "admob" latency, impressions (with their paid event) once
// a loaded view is on screen, clicks. A view on screen is a rectangle at its position
// (AdViewRect); creating, showing and hiding are game-thread calls.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "sdk/AdmobStandIn.h"

namespace sdk::ads {
class AdViewRect;
}

namespace sdk::admob {

struct AdSize {
    int Width = 320, Height = 50;  // density-independent pixels
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    // Full width in dp for the current orientation.
    static AdSize AnchoredAdaptive(int widthDp) { return {widthDp, widthDp >= 728 ? 90 : 50}; }
};

struct BannerRequest {
    std::map<std::string, std::string> Extras;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position, const char* label);
    // At a point: its top-left corner, in dp from the screen's top-left.
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, int x, int y, const char* label);
    ~BannerView();

    // Raised on the network's thread; set them before LoadAd.
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdClicked;

    void LoadAd(const BannerRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // A tap on the view (tests, the bot).
    void Click();

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    // Whether the ad now loaded came from a collapsible request.
    bool IsCollapsible() const;
    ResponseInfo GetResponseInfo() const;
    const std::string& AdUnitId() const { return _adUnitId; }
    // Where the view stands on screen, in pixels from the lower-left.
    float X() const;
    float Y() const;
    bool IsVisible() const;
    // The point a view was created at (in dp, as given), for views made at a point.
    std::optional<std::pair<int, int>> CreatedAtPoint() const { return _point; }
    int Loads() const { return _loads; }
    const BannerRequest& LastRequest() const { return _lastRequest; }

private:
    BannerView(std::string adUnitId, AdSize size, const char* label) : _adUnitId(std::move(adUnitId)), _size(size), _label(label) {}
    void Answered(bool filled, bool collapsible);
    void ImpressionIfDue();  // with _mutex held

    std::string _adUnitId;
    AdSize _size;
    std::string _label;
    engine::Ref<ads::AdViewRect> _view;
    float _x = 0, _y = 0;
    std::optional<std::pair<int, int>> _point;
    int _loads = 0;
    BannerRequest _lastRequest;
    mutable std::mutex _mutex;  // the fields below are shared with the network's thread
    bool _filled = false, _collapsible = false, _visible = false, _impressed = false, _destroyed = false;
};

struct NativeAdOptions {
    bool LandscapeMediaAspectRatio = false;
    bool AdChoicesTopRight = false;
};
struct NativeTextStyle {
    engine::Color BackgroundColor, TextColor;
    int FontSize = 16;
    bool Bold = false;
};
struct NativeTemplateStyle {
    std::string TemplateId;  // "small" or "medium"
    engine::Color MainBackgroundColor;
    NativeTextStyle CallToActionText;
};

class NativeOverlayAd : public std::enable_shared_from_this<NativeOverlayAd> {
public:
    using LoadDone = std::function<void(std::shared_ptr<NativeOverlayAd> ad, std::optional<AdError> error)>;
    // `done` runs on the network's thread.
    static void Load(const std::string& adUnitId, const NativeAdOptions& options, LoadDone done);
    explicit NativeOverlayAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
    ~NativeOverlayAd();

    // Raised on the network's thread.
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;

    // Game thread. Rendering draws the template at its position, shown.
    void RenderTemplate(const NativeTemplateStyle& style, AdPosition position);
    void Show();
    void Hide();
    void Destroy();
    void Click();
    float GetTemplateHeightInPixels() const;
    const NativeTemplateStyle& Style() const { return _style; }
    bool IsVisible() const { return _visible; }
    ResponseInfo GetResponseInfo() const;

private:
    std::string _adUnitId;
    NativeTemplateStyle _style;
    engine::Ref<ads::AdViewRect> _view;
    bool _visible = false, _impressed = false;
};

}  // namespace sdk::admob
