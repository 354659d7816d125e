/*
 * Sends events, user properties and ad revenue through the analytics router and checks what
 * arrives. Most tests use the router's own providers and read the lines written to the sink; the
 * fixture notes the sink's length after start-up so that only lines caused by the test are
 * compared. Registration and error handling are checked with a probe provider that writes to a
 * journal. Many expectations depend on order, both of the lines and of the parameters within them.
 */
#include <stdexcept>

#include "FrameworkFixture.h"
#include "VelmoraFoundation/analytics/AdRevenueData.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/analytics/FirebaseAnalyticsProvider.h"
#include "engine/core/Log.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
AnalyticsManager& Router() { return AnalyticsManager::Instance(); }

// Records what reaches it; throws on events when asked to.
class ProbeProvider final : public IAnalyticsProvider {
public:
    // The journal is borrowed, not owned, and must outlive the calls made into the provider.
    ProbeProvider(ProviderFlags flag, bool throws, std::vector<std::string>* journal)
        : _flag(flag), _throws(throws), _journal(journal) {}
    ProviderFlags ProviderFlag() const override { return _flag; }
    bool IsInitialized() const override { return true; }
    // Writes to the journal directly instead of through Note, so a throwing probe still shows that
    // it was initialized.
    void Initialize() override { _journal->push_back("init"); }
    // The prefixes event2 and event1 tell which overload the router chose, with or without
    // parameters.
    void LogEvent(std::string_view name, const AnalyticsParameters&) override { Note("event2:" + std::string(name)); }
    void LogEvent(std::string_view name) override { Note("event1:" + std::string(name)); }
    void LogAdRevenue(const AdRevenueData&) override { Note("revenue"); }
    void SetUserProperty(std::string_view name, std::string_view) override { Note("property:" + std::string(name)); }
    void SetUserProperty(std::string_view name, int) override { Note("property:" + std::string(name)); }
    void SetUserProperty(std::string_view name, bool) override { Note("property:" + std::string(name)); }
    void SetUserId(std::string_view) override { Note("user_id"); }
    bool SupportsFeature(AnalyticsFeature) const override { return true; }

private:
    void Note(std::string what) {
        // Throws before writing, so a failed call leaves no trace in the journal.
        if (_throws) throw std::runtime_error("provider down");
        _journal->push_back(std::move(what));
    }
    ProviderFlags _flag;
    bool _throws;
    std::vector<std::string>* _journal;
};

class AnalyticsThreads : public FrameworkTest {
protected:
    // Firebase started, the router with its two providers.
    void SetUp() override {
        Router().Initialize();
        FirebaseManager::Instance().Initialize(false);
        Settle();
        sdk::adjust::Adjust::InitSdk({});
        // Taken last, so the lines written during start-up are not counted as the test's own.
        baseline = sink.Lines().size();
    }
    // Reads the sink afresh on each call. With a baseline of 5 and 8 lines in the sink it looks at
    // indexes 5 to 7; an empty kind accepts all kinds of the service.
    std::vector<nlohmann::ordered_json> NewLines(const std::string& service, const std::string& kind = "") {
        auto all = sink.Lines();
        std::vector<nlohmann::ordered_json> out;
        for (size_t i = baseline; i < all.size(); ++i)
            if (all[i]["sink"] == service && (kind.empty() || all[i]["kind"] == kind)) out.push_back(all[i]);
        return out;
    }
    size_t baseline = 0;
};
}  // namespace

TEST_F(AnalyticsThreads, RegistrationIsOncePerFlag) {
    // The fixture has already initialized the router, so this repeat must not disturb its
    // providers.
    Router().Initialize();
    std::vector<std::string> journal;
    // The Firebase flag is already taken by the router's own provider, so the probe is turned
    // away.
    Router().RegisterProvider(std::make_unique<ProbeProvider>(ProviderFlags::Firebase, false, &journal));
    Router().RegisterProvider(nullptr);
    EXPECT_TRUE(journal.empty());  // same flag: neither added nor initialized
    // All is no single provider's flag, so the lookup finds nothing.
    EXPECT_EQ(Router().GetProvider(ProviderFlags::All), nullptr);
    EXPECT_NE(Router().GetProvider(ProviderFlags::MMP), nullptr);
}

TEST_F(AnalyticsThreads, AThrowingProviderIsLoggedAndTheOthersStillHearIt) {
    // Removes the router's own providers, leaving just the two probes. The throwing one is
    // registered first, so the second hears a call only if the router carries on after the
    // exception.
    Router().ResetForTests();
    std::vector<std::string> journal;
    Router().RegisterProvider(std::make_unique<ProbeProvider>(ProviderFlags::ByteBrew, true, &journal));
    Router().RegisterProvider(std::make_unique<ProbeProvider>(ProviderFlags::AppMetrica, false, &journal));
    engine::LogCapture log;
    Router().LogEvent("e", {{"k", 1}});
    // An event with empty parameters is expected to reach the provider through the overload
    // without parameters, hence "event1:empty" below.
    Router().LogEvent("empty", {});
    Router().SetUserProperty("p", true);
    // Both probes write "init", and the other three entries come from the one that does not throw.
    EXPECT_EQ(journal, (std::vector<std::string>{"init", "init", "event2:e", "event1:empty", "property:p"}));
    // Three calls, each failing in one provider, give three errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("provider down"));
}

TEST_F(AnalyticsThreads, RoutesAndValueKinds) {
    // The name has the reserved "firebase_" prefix, so Firebase rejects the event, but the line is
    // still recorded with its parameters and can be checked here.
    Router().LogEvent("firebase_initialized", {{"int", 3}, {"float", 1.5f}, {"bool", true}, {"null", std::monostate{}}});
    Router().LogEventToProviders("inter_show_success", {{"placement", "x"}}, ProviderFlags::Firebase);
    Router().LogEvent("no_token_event", {});
    Router().SetUserProperty("flag", true);

    auto firebase = NewLines("firebase");
    // At least four, because the rejected first event is followed by its own "firebase_error"
    // line: three events, that line and one property make five.
    ASSERT_GE(firebase.size(), 4u);
    auto& params = firebase[0]["params"];
    EXPECT_TRUE(params["int"].is_number_integer());
    EXPECT_TRUE(params["float"].is_number_float());
    // An event parameter can only be text, integer or double, so the bool arrives as the text
    // "True" and the null as empty text. A bool user property is written in lower case instead.
    EXPECT_EQ(params["bool"], "True");
    EXPECT_EQ(params["null"], "");
    EXPECT_EQ(NewLines("firebase", "user_property").back()["value"], "true");

    // Only the event with a token in the settings reaches Adjust, with its parameters as texts;
    // the one sent to Firebase alone does not, though it has a token too.
    auto adjust = NewLines("adjust", "event");
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(adjust[0]["name"], "fbi3k2");
    // The same parameter that Firebase received as an integer is text here.
    EXPECT_EQ(adjust[0]["params"]["int"], "3");
}

TEST_F(AnalyticsThreads, AdRevenueBecomesAnImpressionAndAnAdjustRecord) {
    // Format 99 lies outside the named values and the last three arguments are absent, which
    // exercises the fallbacks: "unknown", "USD" and an empty placement.
    AdRevenueData data(AdPlatform::Max, std::string("AppLovin"), std::string("unit"), AdFormat(99), 0.25, std::nullopt,
                       std::nullopt, std::nullopt);
    AnalyticsParameters p = data.ToParameters();
    EXPECT_EQ(TextOf(*p.Find("currency")), "USD");
    EXPECT_EQ(TextOf(*p.Find("ad_format")), "unknown");
    EXPECT_EQ(TextOf(*p.Find("placement")), "");

    // One call has to produce two records, an "ad_impression" event for Firebase and an
    // "ad_revenue" entry for Adjust.
    BuiltinAnalytics::LogAdRevenueEvent(AdPlatform::Max, "AppLovin", "unit-1", AdFormat::Interstitial, 0.5, "USD", "home", "src");
    auto impression = NewLines("firebase", "event");
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(impression[0]["name"], "ad_impression");
    // The JSON type keeps insertion order, so this comparison pins the order of the parameters as
    // well as their names.
    std::vector<std::string> keys;
    for (auto& [key, value] : impression[0]["params"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_source_id", "ad_unit_name", "ad_format",
                                              "value", "currency", "placement"}));
    EXPECT_EQ(impression[0]["params"]["ad_platform"], "Max");
    EXPECT_EQ(impression[0]["params"]["ad_format"], "interstitial");
    auto revenue = NewLines("adjust", "ad_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["name"], "applovin_max_sdk");
    EXPECT_EQ(revenue[0]["params"]["network"], "AppLovin");
    EXPECT_EQ(revenue[0]["params"]["impressionsCount"], 1);
}

TEST_F(AnalyticsThreads, CatalogueOrderAndForms) {
    // The caller's "placement" replaces the value "level_end" but keeps its position, while the
    // new key "extra" goes to the end, after "has_internet".
    BuiltinAnalytics::LogWillShowInterstitialAds(true, "admob", "level_end", {{"placement", "override"}, {"extra", 1}});
    BuiltinAnalytics::LogAdLoaded(AdPlatform::Admob, "id", AdFormat::NativeOverlay, "src", "sid", 0.5f);
    BuiltinAnalytics::LogMmpAttribution("Organic", "", "", "", "Organic", "", UserType::Organic);
    BuiltinAnalytics::FlagVpnUser();
    auto events = NewLines("firebase", "event");
    // Four calls give three events, because FlagVpnUser sets a user property instead.
    ASSERT_EQ(events.size(), 3u);
    std::vector<std::string> keys;
    for (auto& [key, value] : events[0]["params"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"has_ads", "ad_source", "placement", "has_internet", "extra"}));
    EXPECT_EQ(events[0]["params"]["placement"], "override");
    EXPECT_EQ(events[0]["params"]["has_ads"], "True");
    // This event writes the format as the enumerator's name, unlike "ad_impression", which has
    // "interstitial" in lower case.
    EXPECT_EQ(events[1]["params"]["ad_format"], "NativeOverlay");
    EXPECT_TRUE(events[1]["params"]["loading_time"].is_number_float());
    // Empty texts are left out, so the seven arguments leave three parameters.
    EXPECT_EQ(events[2]["params"], (nlohmann::ordered_json{{"network", "Organic"}, {"tracker_name", "Organic"}, {"user_type", "Organic"}}));
    // Here the value is "True", while SetUserProperty with a bool gives "true".
    EXPECT_EQ(NewLines("firebase", "user_property").back()["value"], "True");
}

// The backend's rules over the whole catalogue: the names it rejects are kept as written.
TEST_F(AnalyticsThreads, TheCatalogueThroughTheBackendsRules) {
    AdEventData ad{AdPlatform::Admob, "unit", "src", "sid", AdFormat::Banner, "home"};
    BuiltinAnalytics::LogWillShowInterstitialAds(true, "a", "p");
    BuiltinAnalytics::LogWillShowRewardedAds(true, "a", "p");
    BuiltinAnalytics::LogWillShowAoa(true, "a", "p");
    BuiltinAnalytics::LogInterShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogRewardedShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogAoaShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogBannerShowSuccess(AdPlatform::Admob, "a", "p");
    BuiltinAnalytics::LogCollapsibleBannerShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogMrecShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogNativeOverlayShowSuccess(AdPlatform::Admob, "p");
    BuiltinAnalytics::LogNativeShowSuccess({{"placement", "p"}});
    BuiltinAnalytics::LogImmersiveShowSuccess("p", "Admob");
    BuiltinAnalytics::LogAttCompleted(true);
    BuiltinAnalytics::LogAdShow(ad);
    BuiltinAnalytics::LogAdClick(ad);
    BuiltinAnalytics::LogAdLoadStart(AdPlatform::Admob, "unit", AdFormat::Banner);
    BuiltinAnalytics::LogAdLoaded(AdPlatform::Admob, "unit", AdFormat::Banner, "src", "sid", 1);
    BuiltinAnalytics::LogAudioAdShow("audio");
    // The one name in this run that breaks a rule, through its reserved prefix.
    BuiltinAnalytics::LogFirebaseInitialized(1);
    BuiltinAnalytics::LogRemoteConfigFetchCompleted(false, 1, "Failure");
    BuiltinAnalytics::LogMmpAttribution("n", "c", "a", "cr", "t", "cl", UserType::Paid);
    BuiltinAnalytics::LogAdRevenueEvent(AdPlatform::Admob, "a", "u", AdFormat::Banner, 1, "USD", "p", "s");
    BuiltinAnalytics::FlagVpnUser();

    std::vector<std::string> rejected;
    // No kind is given, so user properties are examined along with events. The "firebase_error"
    // line that follows a rejection is recorded without a verdict of its own and does not appear
    // in the list.
    for (auto& line : NewLines("firebase"))
        if (line.contains("error")) rejected.push_back(line["name"]);
    // An exact comparison: a new catalogue name that breaks a rule makes this fail once its call
    // is added above.
    EXPECT_EQ(rejected, (std::vector<std::string>{"firebase_initialized"}));
}
