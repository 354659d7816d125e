// The display adapters over their stand-ins: the AdMob banner's collapsible requests and
// refreshes, the MRECs' positions, the native overlay's rendering on the game thread, MAX's
// banner impressions.
#include <gmock/gmock.h>

#include "AdFixture.h"
#include "VelmoraFoundation/ads/networks/AdmobBannerAd.h"
#include "VelmoraFoundation/ads/networks/AdmobMrecAd.h"
#include "VelmoraFoundation/ads/networks/AdmobNativeOverlayAd.h"
#include "VelmoraFoundation/ads/networks/MaxBannerAd.h"
#include "VelmoraFoundation/ads/networks/MaxMrecAd.h"
#include "engine/input/Screen.h"
#include "sdk/AdmobViewsStandIn.h"

using namespace VelmoraFoundation;
using namespace adtest;
using ::testing::ElementsAre;

namespace {
class AdDisplayAdaptersThreads : public AdTest {
protected:
    void SetUp() override {
        Units(R"({"bannerUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "ab"}, {"network": "Max", "adId": "mb"}]}]}})");
        Prerequisites();
        FrameworkClock::SetForTests(1'700'000'000);
    }
    // The collapsible extra of the banner's last request ("" for a normal one).
    static std::string Collapsible(const AdmobBannerAd& banner) {
        const auto& extras = banner.bannerView()->LastRequest().Extras;
        auto it = extras.find("collapsible");
        return it == extras.end() ? "" : it->second;
    }
};
}  // namespace

TEST_F(AdDisplayAdaptersThreads, AdmobBannerIsNeverCollapsibleFirstThenAsksOnceForEachRequestId) {
    auto banner = std::make_shared<AdmobBannerAd>("ab");
    std::vector<std::string> shown;
    banner->OnAdShowed.Add([&](IBannerAdAdapter*) { shown.push_back("normal"); });
    banner->OnCollapsibleShowed.Add([&](IBannerAdAdapter*) { shown.push_back("collapsible"); });
    banner->Show(AdPosition::Bottom, true);
    Settle();
    EXPECT_EQ(Collapsible(*banner), "");  // the first load is a normal one
    EXPECT_TRUE(banner->isRefreshPending());
    ASSERT_EQ(Events("ad_impression").size(), 1u);
    EXPECT_EQ(Events("ad_impression")[0]["params"]["placement"], "default_banner");
    Seconds(60.5);  // the remote refresh interval after the impression: a collapsible request
    Settle();
    EXPECT_EQ(Collapsible(*banner), "bottom");
    EXPECT_THAT(shown, ElementsAre("normal", "collapsible"));
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 2);

    // Asked again past 30 s: one new id, one collapsible request; again within 30 s: nothing.
    banner->Hide();
    Seconds(31);
    banner->Show(AdPosition::Top, true);
    Settle();
    EXPECT_EQ(Collapsible(*banner), "top");
    Seconds(10);
    banner->Show(AdPosition::Top, true);
    Settle();
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 3);
}

TEST_F(AdDisplayAdaptersThreads, AdmobBannerRetriesAFailedLoadWhileShownAndNotPausing) {
    auto banner = std::make_shared<AdmobBannerAd>("ab");
    sdk::ads::ScriptLoads("admob", {FAIL, FAIL});
    int failed = 0;
    banner->OnAdLoadFailed.Add([&](IBannerAdAdapter*) { ++failed; });
    banner->Show(AdPosition::Bottom);
    Settle();
    EXPECT_EQ(failed, 1);
    Seconds(59);
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 1);
    Seconds(2);
    Settle();
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 2);  // 60 s after the failure
    EXPECT_EQ(failed, 2);

    banner->PauseAutoRefresh();  // the app goes to the background: the next refresh is skipped
    Seconds(61);
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 2);
    banner->ResumeAutoRefresh();  // nothing loaded yet: at least 1 s, here the whole interval at most
    Seconds(1.5);
    Settle();
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 3);
    EXPECT_TRUE(banner->bannerView()->IsVisible());
}

TEST_F(AdDisplayAdaptersThreads, AdmobMrecAtCentreLeftOrRightStandsAQuarterOfTheWidthAside) {
    for (auto [position, sign] : std::vector<std::pair<AdPosition, int>>{{AdPosition::CenterLeft, -1}, {AdPosition::CenterRight, 1}}) {
        auto mrec = std::make_shared<AdmobMrecAd>("am");
        mrec->Show(position, "home");
        auto point = mrec->bannerView()->CreatedAtPoint();
        ASSERT_TRUE(point);
        EXPECT_EQ(point->first, sign * (engine::Screen::width() / 4));
        EXPECT_EQ(point->second, engine::Screen::height() / 2);
        EXPECT_GT(mrec->widthInPixels(), 0);
    }
    auto mrec = std::make_shared<AdmobMrecAd>("am");
    mrec->Show(AdPosition::Top, "home");
    EXPECT_FALSE(mrec->bannerView()->CreatedAtPoint());
    std::string placement;
    mrec->OnAdShowed.Add([&](IMrecAdAdapter*, const std::string& p) { placement = p; });
    Settle();
    EXPECT_EQ(placement, "home");
}

TEST_F(AdDisplayAdaptersThreads, MaxMrecMeasuresTheNetworksOffsetOnceAndCorrectsLaterPoints) {
    auto mrec = std::make_shared<MaxMrecAd>("mm");
    mrec->Show(AdScreenPoint{100, 200}, "shop");
    Settle();
    EXPECT_EQ(mrec->offsetY(), int(sdk::max::MREC_TOP_INSET_DP));
    EXPECT_EQ(sdk::max::MaxSdk::GetMRecLayout("mm").y, 200);  // moved back where it was asked for
    mrec->Show(AdScreenPoint{100, 300}, "shop");
    Settle();
    EXPECT_EQ(sdk::max::MaxSdk::GetMRecLayout("mm").y, 300);
    EXPECT_EQ(mrec->offsetY(), int(sdk::max::MREC_TOP_INSET_DP));
    mrec->Show(AdPosition::Top, "shop");
    Settle();
    EXPECT_EQ(sdk::max::MaxSdk::GetMRecLayout("mm").y, 0);
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 1);  // moved each time, never loaded again
}

TEST_F(AdDisplayAdaptersThreads, MaxBannerCountsAsShownAtEachPaidImpression) {
    auto banner = std::make_shared<MaxBannerAd>("mb");
    int showed = 0;
    banner->OnAdShowed.Add([&](IBannerAdAdapter*) { ++showed; });
    banner->Show(AdPosition::Bottom);
    Settle();
    EXPECT_EQ(showed, 1);
    ASSERT_EQ(Events("ad_impression").size(), 1u);
    EXPECT_EQ(Events("ad_impression")[0]["params"]["ad_format"], "banner");
    banner->Show(AdPosition::Top);  // moved: made again at the top, and shown again
    Settle();
    EXPECT_EQ(sdk::max::MaxSdk::GetBannerLayout("mb").y, 0);
    EXPECT_EQ(showed, 2);
}

TEST_F(AdDisplayAdaptersThreads, NativeOverlayIsKeptAndRenderedOnTheGameThread) {
    auto overlay = std::make_shared<AdmobNativeOverlayAd>("ao");
    std::vector<std::string> events;
    auto note = [&](const char* what) {
        return [&, what](auto*, const auto&...) {
            events.push_back(std::this_thread::get_id() == gameThread ? what : std::string(what) + " off the game thread");
        };
    };
    overlay->OnAdLoaded.Add(note("loaded"));
    overlay->OnAdRendered.Add(note("rendered"));
    overlay->OnAdShowed.Add(note("showed"));
    engine::Color teal{0.07f, 0.89f, 0.79f, 1}, white{1, 1, 1, 1}, red{1, 0, 0, 1};
    overlay->Show(AdPosition::Bottom, NativeOverlaySize::Medium, teal, white, "win");
    Settle();
    EXPECT_THAT(events, ElementsAre("rendered", "loaded", "showed"));
    EXPECT_EQ(overlay->nativeOverlayAd()->Style().TemplateId, "medium");
    EXPECT_EQ(overlay->nativeOverlayAd()->Style().CallToActionText.FontSize, 19);

    overlay->Show(AdPosition::Bottom, NativeOverlaySize::Medium, teal, white, "win");  // same style: shown as it is
    overlay->Show(AdPosition::Bottom, NativeOverlaySize::Medium, red, white, "win");   // another colour: drawn again
    EXPECT_EQ(std::count(events.begin(), events.end(), "rendered"), 2);

    // Hidden while a load runs: the ad arrives and is kept, not drawn.
    auto later = std::make_shared<AdmobNativeOverlayAd>("ao");
    later->Show(AdPosition::Top, NativeOverlaySize::Small, teal, white, "home");
    later->Hide();
    Settle();
    ASSERT_NE(later->nativeOverlayAd(), nullptr);
    EXPECT_FALSE(later->isAdRendered());
}
