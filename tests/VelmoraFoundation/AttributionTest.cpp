/*
 * Checks how a user's type is worked out from the attribution answer, and how a VPN holds back
 * Adjust and ads. Launch plays one start of the app: a new run, then analytics, Firebase and the
 * attribution manager in that order, then the frames their answers need. What VLMData stores and
 * what the sink has recorded both last from one Launch to the next, so the counts in a test's
 * second half cover both launches. The guard test needs no launch and moves the framework clock by
 * hand.
 */
#include "FrameworkFixture.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
class AttributionThreads : public FrameworkTest {
protected:
    // One launch: Firebase and the attribution manager started, answers settled.
    void Launch(bool firstOpen) {
        NewRun();
        VLMData::SetIsFirstOpen(firstOpen);
        AnalyticsManager::Instance().Initialize();
        FirebaseManager::Instance().Initialize(false);
        MMPManager::Instance().Initialize();
        Settle();
    }
    // The last value sent wins, as a later property replaces an earlier one; empty if none was
    // sent.
    static std::string UserTypeProperty(const std::vector<nlohmann::ordered_json>& properties) {
        std::string value;
        for (auto& p : properties)
            if (p["name"] == "user_type") value = p["value"];
        return value;
    }
};
}  // namespace

TEST(UserType, FromCampaignAndNetwork) {
    std::vector<std::string> iap{"iap_", "buyers"}, iaa{"iaa_", "buyers_too"};
    struct Case {
        std::string network, campaign;
        UserType expected;
    };
    // A campaign is searched for the entries of the iap list, then of the iaa list.
    // "summer_iap_buyers_too" contains entries of both and ends as IAP. With no match the network
    // decides: organic in either case gives Organic, another name Paid.
    for (const Case& c : std::vector<Case>{{"Organic", "", UserType::Organic},
                                           {"organic", "", UserType::Organic},
                                           {"Facebook", "", UserType::Paid},
                                           {"Facebook", "summer_iap_buyers_too", UserType::IAP},  // the first list wins
                                           {"Facebook", "summer_iaa_", UserType::IAA},
                                           {"organic", "plain", UserType::Organic},
                                           {"Google", "plain", UserType::Paid}})
        EXPECT_EQ(MMPManager::DetermineUserType(c.network, c.campaign, iap, iaa), c.expected) << c.network << "/" << c.campaign;
    EXPECT_EQ(MMPManager::ParseCampaignList(R"(["a", "", 3, "b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(MMPManager::ParseCampaignList("not json").empty());
    // Read as what it is, never spliced into a document where it could add keys.
    EXPECT_TRUE(MMPManager::ParseCampaignList(R"([], "campaigns": ["x"])").empty());
    EXPECT_TRUE(MMPManager::ParseCampaignList(R"({"campaigns": ["x"]})").empty());
    EXPECT_TRUE(MMPManager::ParseCampaignList("").empty());
}

TEST_F(AttributionThreads, AttributionAskedEachStartUntilDetermined) {
    Override("adjust", {{"attribution", {{"network", "Facebook"}, {"campaign", "spring_iap_1"}, {"trackerName", "fb"}}}});
    Override("remoteConfig", {{"source", ""}});
    FirebaseManager::Instance().InitializeFirebaseRemoteConfig({});
    Launch(true);
    // Without the remote lists the campaign decides nothing: Paid by network.
    EXPECT_EQ(UserTypeProperty(sink.Of("firebase", "user_property")), "paid");
    EXPECT_EQ(VLMData::GetUserType(), UserType::Paid);
    EXPECT_TRUE(VLMData::IsAttributionDetermined());
    EXPECT_EQ(sink.Of("firebase", "user_id").back()["value"], "standin-adjust-adid-0001");
    size_t attributed = 0;
    for (auto& e : sink.Of("firebase", "event")) attributed += e["name"] == "mmp_attributed";
    EXPECT_EQ(attributed, 1u);

    Launch(false);
    attributed = 0;
    for (auto& e : sink.Of("firebase", "event")) attributed += e["name"] == "mmp_attributed";
    EXPECT_EQ(attributed, 1u);  // determined: not asked again
    // Adjust itself still starts on both launches; only the attribution question is left out on
    // the second.
    EXPECT_EQ(sink.Of("adjust", "start").size(), 2u);
}

TEST_F(AttributionThreads, AVpnOnFirstOpenKeepsAdjustOffForGood) {
    Override("device", {{"vpn", true}});
    Launch(true);
    EXPECT_TRUE(VLMData::IsVPNFlagged());
    auto properties = sink.Of("firebase", "user_property");
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties[0]["name"], "is_vpn_user");
    EXPECT_EQ(properties[0]["value"], "True");
    EXPECT_TRUE(sink.Of("adjust").empty());

    Override("device", {{"vpn", false}});
    Launch(false);
    EXPECT_TRUE(sink.Of("adjust").empty());
    EXPECT_FALSE(MMPManager::Instance().IsStarted());
}

TEST_F(AttributionThreads, AVpnOnALaterStartKeepsAdjustOffForThatRunOnly) {
    Override("device", {{"vpn", true}});
    Launch(false);
    // The lasting flag is set only by a VPN met on the first open. Here it stays clear, so the
    // next launch without a VPN starts Adjust, and that is the single "start" in the sink.
    EXPECT_FALSE(VLMData::IsVPNFlagged());
    EXPECT_TRUE(sink.Of("adjust").empty());
    Override("device", {{"vpn", false}});
    Launch(false);
    EXPECT_EQ(sink.Of("adjust", "start").size(), 1u);
}

TEST_F(FrameworkTest, GuardProbesAtMostEveryTenSecondsAndASeenVpnSticks) {
    FrameworkClock::SetForTests(1000);
    GuardManager& guard = GuardManager::Instance();
    EXPECT_TRUE(guard.IsEligibleForAds());
    Override("device", {{"vpn", true}});
    FrameworkClock::SetForTests(1010);
    EXPECT_TRUE(guard.IsEligibleForAds());  // 10 s: no new probe
    // The first probe was at 1000. At 1010 the age is 10, not yet over the limit, and the old
    // answer stands; at 1011 it is 11 and the VPN is seen. From then on the refusal holds, even at
    // 2000 with the VPN off.
    FrameworkClock::SetForTests(1011);
    EXPECT_FALSE(guard.IsEligibleForAds());
    Override("device", {{"vpn", false}});
    FrameworkClock::SetForTests(2000);
    EXPECT_FALSE(guard.IsEligibleForAds());
}
