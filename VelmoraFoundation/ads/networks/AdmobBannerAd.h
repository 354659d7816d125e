#pragma once
// AdMob's banner: collapsible on request, refreshed by hand. The first load is never
// collapsible; a collapsible show mints a request id at most every 30 s, and each id asks for
// one collapsible load. After an impression or a failed load the banner reloads once the
// remote refresh interval has passed (while shown and the app is not pausing). AdMob answers
// on its own thread: its callbacks post to the game thread, where everything is applied.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"
#include "engine/core/Routine.h"

namespace sdk::admob {
class BannerView;
struct AdValue;
}  // namespace sdk::admob

namespace VelmoraFoundation {

class AdmobBannerAd final : public BaseBannerAdAdapter, public ICollapsibleBanner, public IManualRefreshBanner {
public:
    static constexpr int64_t MIN_TIME_BETWEEN_BANNER_REFRESH = 5;  // seconds
    static constexpr int64_t COLLAPSIBLE_REQUEST_INTERVAL = 30;    // seconds

    using BaseBannerAdAdapter::BaseBannerAdAdapter;
    ~AdmobBannerAd() override;

    AdPlatform adPlatform() const override { return AdPlatform::Admob; }
    void Show(AdPosition position) override;
    void Show(AdPosition position, bool showCollapsibleBanner) override;
    void Show(AdPosition position, bool showCollapsibleBanner, bool forceReload) override;
    void Hide() override;
    void Destroy() override;
    void PauseAutoRefresh() override;
    void ResumeAutoRefresh() override;

    bool isShowing() const { return _isShowing; }
    bool isRefreshPending() const { return _keepRefreshingBanner; }
    const std::shared_ptr<sdk::admob::BannerView>& bannerView() const { return _bannerView; }

protected:
    void Load(AdPosition position) override;

private:
    static engine::Routine RefreshAfter(std::weak_ptr<AdmobBannerAd> weakSelf, float seconds, uint64_t token);
    void ScheduleRefresh(float seconds);
    void ReleaseView();
    void OnLoaded();
    void OnImpression();
    void OnClicked();
    void OnPaid(const sdk::admob::AdValue& value);

    std::shared_ptr<sdk::admob::BannerView> _bannerView;
    bool _keepRefreshingBanner = false;
    uint64_t _refreshToken = 0;  // a refresh scheduled again, or cancelled, ends the one before
    int _loadCount = 0;
    int64_t _lastCollapsibleTimestamp = 0;
    std::string _currentCollapsibleUUID, _lastCollapsibleUUID;
    int64_t _lastAdLoaded = 0;
    bool _currentShowCollapsible = false;
    bool _isAppPausing = false;
};

}  // namespace VelmoraFoundation
