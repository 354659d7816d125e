#pragma once
// Google Mobile Ads as the framework's AdMob adapters call it. Like the real library it
// answers on a thread of its own (the stand-ins' answer thread): start-up, loads after the
// "admob" section's latencyMs, and every event of a shown ad. A shown ad is the stand-in's
// full-screen panel (game thread); its paid event carries the eCPM's value in micros.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk::admob {

struct AdValue {
    int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode;
};
struct AdError {
    std::string Message;
};
struct AdapterResponseInfo {
    std::string AdSourceName;
    std::string AdSourceInstanceId;
};
struct ResponseInfo {
    std::optional<AdapterResponseInfo> LoadedAdapterResponseInfo;
};
struct Reward {
    std::string Type;
    double Amount = 0;
};
struct AdRequest {};

// Where a banner-type view is anchored.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };

namespace MobileAds {
// `done` runs on the network's thread once the library started.
void Initialize(std::function<void()> done);
}  // namespace MobileAds

class FullScreenAd {
public:
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // `done` runs on the network's thread with an ad, or with an error.
    static void Load(FullScreenFormat format, const std::string& adUnitId, const AdRequest& request, LoadDone done);

    // Raised on the network's thread; set them before Show.
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdClicked;

    const ResponseInfo& GetResponseInfo() const { return _responseInfo; }
    const std::string& AdUnitId() const { return _adUnitId; }
    // Game thread. A rewarded ad calls `onReward` (on the network's thread) once earned.
    void Show(std::function<void(const Reward&)> onReward = nullptr);
    void Destroy();

    FullScreenAd(FullScreenFormat format, std::string adUnitId, ResponseInfo responseInfo)
        : _format(format), _adUnitId(std::move(adUnitId)), _responseInfo(std::move(responseInfo)) {}

private:
    FullScreenFormat _format;
    std::string _adUnitId;
    ResponseInfo _responseInfo;
    bool _shown = false;
    bool _destroyed = false;
};

// How many times the library was started (tests).
int InitializeCalls();
void ResetForTests();

}  // namespace sdk::admob
