#pragma once
// MAX's medium rectangle. MAX keeps custom points clear of the status bar, so a view asked for
// at y may stand lower: the first load at a point measures that offset once and moves the view
// back; later points are corrected by it. MAX answers on the game thread.
#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation {

class MaxMrecAd final : public BaseMrecAdAdapter {
public:
    using BaseMrecAdAdapter::BaseMrecAdAdapter;
    ~MaxMrecAd() override;

    AdPlatform adPlatform() const override { return AdPlatform::Max; }
    void Show(AdPosition position, const std::string& placement) override;
    void Show(AdScreenPoint position, const std::string& placement) override;
    void Hide() override;
    void Destroy() override;

    int offsetY() const { return _offsetY; }

protected:
    void Load(AdPosition position) override;
    void Load(AdScreenPoint position) override;

private:
    void AssignCallbacks();
    void OnLoaded();

    bool _isCallbacksAssigned = false;
    int _offsetY = 0;
    engine::EventHandle _handles[4];
};

}  // namespace VelmoraFoundation
