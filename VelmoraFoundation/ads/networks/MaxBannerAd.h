#pragma once
// MAX's banner (not collapsible): created at the top or bottom centre, moved by recreating it.
// A MAX banner counts as shown at each paid impression. MAX answers on the game thread.
#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation {

class MaxBannerAd final : public BaseBannerAdAdapter {
public:
    using BaseBannerAdAdapter::BaseBannerAdAdapter;
    ~MaxBannerAd() override;

    AdPlatform adPlatform() const override { return AdPlatform::Max; }
    void Show(AdPosition position) override;
    void Hide() override;
    void Destroy() override;

protected:
    void Load(AdPosition position) override;

private:
    void Create(AdPosition position);
    void AssignCallbacks();

    bool _isCallbacksAssigned = false;
    engine::EventHandle _handles[4];
};

}  // namespace VelmoraFoundation
