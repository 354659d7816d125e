#pragma once
// AdMob's medium rectangle at a preset position or a screen point. AdMob has no centre-left or
// centre-right anchor: those stand at a custom offset of a quarter of the screen's width from
// the centre. AdMob answers on its own thread; everything is applied on the game thread.
#include <memory>

#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"

namespace sdk::admob {
class BannerView;
}

namespace VelmoraFoundation {

class AdmobMrecAd final : public BaseMrecAdAdapter {
public:
    using BaseMrecAdAdapter::BaseMrecAdAdapter;
    ~AdmobMrecAd() override;

    AdPlatform adPlatform() const override { return AdPlatform::Admob; }
    void Show(AdPosition position, const std::string& placement) override;
    void Show(AdScreenPoint position, const std::string& placement) override;
    void Hide() override;
    void Destroy() override;

    const std::shared_ptr<sdk::admob::BannerView>& bannerView() const { return _mrecBannerView; }

protected:
    void Load(AdPosition position) override;
    void Load(AdScreenPoint position) override;

private:
    void Subscribe();
    void Release();

    std::shared_ptr<sdk::admob::BannerView> _mrecBannerView;
};

}  // namespace VelmoraFoundation
