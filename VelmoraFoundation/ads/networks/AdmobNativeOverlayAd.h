#pragma once
// AdMob's native overlay: a native ad drawn by AdMob's own template (small or medium) at a
// preset position, refreshed once older than the remote interval when shown again. AdMob
// answers on its own thread; the loaded ad is kept, and rendered, on the game thread.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"

namespace sdk::admob {
class NativeOverlayAd;
}

namespace VelmoraFoundation {

class AdmobNativeOverlayAd final : public BaseNativeOverlayAdAdapter {
public:
    using BaseNativeOverlayAdAdapter::BaseNativeOverlayAdAdapter;
    ~AdmobNativeOverlayAd() override;

    AdPlatform adPlatform() const override { return AdPlatform::Admob; }
    void Show(AdPosition position, NativeOverlaySize size, engine::Color ctaBackgroundColor, engine::Color ctaTextColor,
              const std::string& placement) override;
    // Hides the overlay; a load still running then keeps the ad without showing it.
    void Hide() override;
    void Destroy() override;
    void Load();

    bool isAdRendered() const { return _isAdRendered; }
    const std::shared_ptr<sdk::admob::NativeOverlayAd>& nativeOverlayAd() const { return _nativeOverlayAd; }

private:
    void OnLoadFinished(std::shared_ptr<sdk::admob::NativeOverlayAd> ad);
    void Render();

    bool _isAdLoading = false;
    bool _isShowing = false;
    bool _isAdRendered = false;
    std::shared_ptr<sdk::admob::NativeOverlayAd> _nativeOverlayAd;
    int64_t _nativeOverlayLastLoadedTimestamp = 0;
    AdPosition _currentPosition = AdPosition::Bottom;
    NativeOverlaySize _currentAdSize = NativeOverlaySize::Small;
    AdPosition _renderedPosition = AdPosition::Bottom;  // the style the ad was last drawn with
    NativeOverlaySize _renderedSize = NativeOverlaySize::Small;
    engine::Color _currentCtaBackgroundColor, _currentCtaTextColor;
};

}  // namespace VelmoraFoundation
