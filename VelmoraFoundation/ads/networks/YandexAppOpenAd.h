#pragma once
// Yandex's app-open ads. Yandex raises its events on the game thread, so they are handled
// where they arrive.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/BaseFullscreenAdAdapter.h"

namespace sdk::yandex {
class AppOpenAd;
class AppOpenAdLoader;
struct ImpressionData;
}  // namespace sdk::yandex

namespace VelmoraFoundation {

class YandexAppOpenAd final : public BaseAppOpenAdAdapter {
public:
    using BaseAppOpenAdAdapter::BaseAppOpenAdAdapter;

    AdPlatform adPlatform() const override { return AdPlatform::Yandex; }
    bool isLoaded() const override { return _appOpenAd != nullptr; }
    // The value known at load, else the one of the last impression.
    double adValue() const override { return _loadedAdValue != 0 ? _loadedAdValue : _estimatedAdValue; }
    void LoadAd() override;
    void Show(const std::string& placement) override;
    void Destroy() override;

private:
    void OnLoaded(std::shared_ptr<sdk::yandex::AppOpenAd> ad);
    void OnImpression(const sdk::yandex::ImpressionData& data);

    std::shared_ptr<sdk::yandex::AppOpenAdLoader> _appOpenAdLoader;
    std::shared_ptr<sdk::yandex::AppOpenAd> _appOpenAd;
    double _estimatedAdValue = 0;
};

}  // namespace VelmoraFoundation
