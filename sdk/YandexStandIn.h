#pragma once
// Yandex Mobile Ads' app-open ads as the framework's Yandex adapter calls them. Like the real
// library it raises its events on the game thread: a load answers there after the "yandex"
// section's latencyMs (through the main-thread queue), a shown ad's events as the panel
// reports them. The impression carries its data as JSON text with "revenue_USD".
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace sdk::yandex {

struct AdRequestConfiguration {
    std::string AdUnitId;
};
struct AdFailureEventArgs {
    std::string Message;
};
struct ImpressionData {
    std::string RawData;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    explicit AppOpenAd(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

    engine::Event<> OnAdShown;
    engine::Event<> OnAdDismissed;
    engine::Event<> OnAdClicked;
    engine::Event<const AdFailureEventArgs&> OnAdFailedToShow;
    engine::Event<const ImpressionData&> OnAdImpression;

    void Show();
    void Destroy();

private:
    std::string _adUnitId;
    bool _shown = false, _destroyed = false;
};

class AppOpenAdLoader : public std::enable_shared_from_this<AppOpenAdLoader> {
public:
    engine::Event<std::shared_ptr<AppOpenAd>> OnAdLoaded;
    engine::Event<const AdFailureEventArgs&> OnAdFailedToLoad;

    void LoadAd(const AdRequestConfiguration& configuration);
};


}  // namespace sdk::yandex
