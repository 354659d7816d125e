/*
 * Brings Adjust up after a VPN check, turns its answers into Firebase data and a stored user type,
 * and forwards events and ad revenue to it. Initialize only queues StartUp on the dispatcher;
 * StartUp either returns early because of a VPN or starts the SDK and asks for the device id and
 * the attribution. Both answers go through the dispatcher again, so Firebase and VLMData are used
 * from the game thread. OnAttribution then classifies the install from the network, the campaign
 * and two remote campaign lists.
 */
#include "VelmoraFoundation/mmp/MMPManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "VelmoraFoundation/analytics/AdRevenueData.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "VelmoraFoundation/util/PlatformUtil.h"
#include "sdk/AdjustStandIn.h"

namespace VelmoraFoundation {
namespace adj = sdk::adjust;
namespace {
// Null when the settings, their platform part or the Adjust part is absent, so callers must check.
// The pointer is borrowed from the settings object.
const AdjustPlatformConfig* AdjustSettings() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    const AndroidSettings* android = settings ? settings->CurrentPlatformSettings() : nullptr;
    return android ? android->adjust.get() : nullptr;
}
// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// non-ASCII bytes can be.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
std::string LowerName(UserType type) { return Lower(ToName(type)); }
}  // namespace

MMPManager& MMPManager::Instance() {
    static MMPManager instance;
    return instance;
}

void MMPManager::Initialize() {
    if (_initializeRequested) return;  // once per run
    // Set before the queued start-up runs, so a second Initialize ahead of the next drain queues
    // nothing.
    _initializeRequested = true;
    VLMMainThreadDispatcher::Enqueue([] { Instance().StartUp(); });
}

void MMPManager::StartUp() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    // Without settings the guard counts as enabled.
    bool guardEnabled = settings ? settings->IsGuardianEnabled() : true;
    bool vpnActive = PlatformUtil::IsVpnActive();
    // The lasting flag is written only during the first-open run; a VPN met in a later run is not
    // recorded.
    if (guardEnabled && VLMData::IsFirstOpen() && !VLMData::IsVPNFlagged() && vpnActive) {
        VLMData::SetVPNFlagged(true);
        BuiltinAnalytics::FlagVpnUser();
    }
    // A flagged install stops here in later runs too, even with the VPN off. An unflagged one with
    // a VPN on skips Adjust for this run only, as Initialize does not queue StartUp twice.
    if (VLMData::IsVPNFlagged() || vpnActive) return;

    const AdjustPlatformConfig* adjust = AdjustSettings();
    adj::AdjustConfig config;
    config.appToken = adjust ? adjust->appToken : "";
    config.environment = "production";
    config.logLevel = "error";
    config.sendInBackground = true;
    config.attConsentWaitingInterval = 90;
    if (_deferredDeepLinkCallback) {
        // The link arrives on the SDK's thread; the game's callback runs on the game thread.
        config.deferredDeeplinkCallback = [callback = _deferredDeepLinkCallback](std::string link) {
            VLMMainThreadDispatcher::Enqueue([callback, link = std::move(link)] { callback(link); });
        };
    }
    adj::Adjust::InitSdk(config);
    _started = true;

    adj::Adjust::GetAdid([](std::string adid) {
        VLMMainThreadDispatcher::Enqueue([adid = std::move(adid)] {
            if (!adid.empty()) FirebaseManager::Instance().SetFirebaseUserId(adid);
        });
    });
    // Asked until one answer has been processed: OnAttribution sets the stored flag, so a run that
    // ends before the answer leaves the question to the next run.
    if (!VLMData::IsAttributionDetermined()) {
        adj::Adjust::GetAttribution([](adj::AdjustAttribution attribution) {
            VLMMainThreadDispatcher::Enqueue([attribution = std::move(attribution)] { Instance().OnAttribution(attribution); });
        });
    }
}

void MMPManager::OnAttribution(const adj::AdjustAttribution& a) {
    // An empty network must become "organic" here, because DetermineUserType would take the empty
    // text for a paid network. The analytics call below still gets the raw value.
    std::string network = a.network.empty() ? NETWORK_ORGANIC : a.network;
    FirebaseManager& firebase = FirebaseManager::Instance();
    firebase.SetFirebaseProperty("campaign", a.campaign);
    firebase.SetFirebaseProperty("adgroup", a.adgroup);
    firebase.SetFirebaseProperty("creative", a.creative);
    firebase.SetFirebaseProperty("network", network);

    // The lists are read as remote config stands at this moment; a missing key reads as empty
    // text, gives an empty list and leaves the decision to the network.
    UserType type = DetermineUserType(network, a.campaign,
                                      ParseCampaignList(firebase.GetRCStringValue(VelmoraConstants::RC_VLM_IAP_CAMPAIGN_LIST)),
                                      ParseCampaignList(firebase.GetRCStringValue(VelmoraConstants::RC_VLM_IAA_CAMPAIGN_LIST)));
    // Stored before the analytics call below, which reads the type back from VLMData.
    VLMData::SetUserType(type);
    firebase.SetFirebaseProperty("user_type", LowerName(type));
    VLMData::SetAttributionDetermined(true);

    BuiltinAnalytics::LogMmpAttribution(a.network, a.campaign, a.adgroup, a.creative, a.trackerName, a.clickLabel,
                                        VLMData::GetUserType());
}

// A campaign match outranks the network: "Organic" with campaign "spring_iap_us" and the IAP list
// {"iap"} gives IAP, not Organic. The network is compared without regard to case, while campaign
// entries are case-sensitive substrings.
UserType MMPManager::DetermineUserType(std::string_view network, std::string_view campaign,
                                       const std::vector<std::string>& iapCampaigns,
                                       const std::vector<std::string>& iaaCampaigns) {
    UserType byNetwork = Lower(network) != NETWORK_ORGANIC ? UserType::Paid : UserType::Organic;
    if (campaign.empty()) return byNetwork;
    auto contains = [&](const std::vector<std::string>& list) {
        // An empty entry would be found in any campaign, which is why ParseCampaignList drops
        // empty strings.
        return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return campaign.find(e) != std::string_view::npos; });
    };
    if (contains(iapCampaigns)) return UserType::IAP;
    if (contains(iaaCampaigns)) return UserType::IAA;
    return byNetwork;
}

std::vector<std::string> MMPManager::ParseCampaignList(const std::string& text) {
    std::vector<std::string> campaigns;
    if (text.empty()) return campaigns;
    // The text itself must be the array (wrapped into an object first, a text could add keys).
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Parsing runs with exceptions off, so malformed text arrives as a discarded value and ends as
    // an empty list.
    if (doc.is_discarded() || !doc.is_array()) return campaigns;
    // Items that are not strings are skipped without rejecting the rest: ["a", 5, ""] gives {"a"}.
    for (const auto& entry : doc)
        if (entry.is_string() && !entry.get<std::string>().empty()) campaigns.push_back(entry.get<std::string>());
    return campaigns;
}

void MMPManager::LogEventByKey(std::string_view key, const AnalyticsParameters* parameters) {
    const AdjustPlatformConfig* adjust = AdjustSettings();
    if (!adjust) return;
    auto it = adjust->eventTokens.find(std::string(key));
    // A key with no token, or with an empty one, is dropped silently, so callers may pass keys
    // that the settings do not map.
    if (it == adjust->eventTokens.end() || it->second.empty()) return;
    adj::AdjustEvent event(it->second);
    if (parameters)
        for (const auto& [name, value] : *parameters) event.AddCallbackParameter(name, TextOf(value));
    adj::Adjust::TrackEvent(event);
}

void MMPManager::LogEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    adj::Adjust::TrackEvent(adj::AdjustEvent(std::string(eventName)));
}

// Takes the AdPlatform value as an int; a number outside the listed cases gives an empty source
// name.
std::string MMPManager::GetAdRevenuePlatform(int platform) {
    switch (AdPlatform(platform)) {
        case AdPlatform::IronSource: return "ironsource_sdk";
        case AdPlatform::Max: return "applovin_max_sdk";
        case AdPlatform::Admob: return "admob_sdk";
        case AdPlatform::Yandex: return "yandex_sdk";
        case AdPlatform::TopOn: return "topon_sdk";
        case AdPlatform::Odeeo: return "odeeo_sdk";
        default: return "";
    }
}

// Revenue is passed on in whole currency units, unlike LogAdmobRevenue, which takes micros. A
// missing currency counts as USD, other missing texts become empty, and each call reports one
// impression.
void MMPManager::LogAdRevenue(const AdRevenueData& data) {
    adj::AdjustAdRevenue revenue;
    revenue.source = GetAdRevenuePlatform(int(data.adPlatform));
    revenue.revenue = data.revenue;
    revenue.currency = data.currency.value_or(VelmoraConstants::CURRENCY_USD);
    revenue.network = data.adSource.value_or("");
    revenue.unit = data.adUnitId.value_or("");
    revenue.placement = data.placement.value_or("");
    revenue.impressionsCount = 1;
    adj::Adjust::TrackAdRevenue(revenue);
}

void MMPManager::LogAdmobRevenue(int64_t valueMicros, std::string_view currencyCode) {
    adj::AdjustAdRevenue revenue;
    revenue.source = AD_REVENUE_SOURCE_ADMOB;
    // Converted to double before dividing, so fractions survive: 1500 micros become 0.0015.
    revenue.revenue = double(valueMicros) / 1000000.0;
    revenue.currency = currencyCode;
    adj::Adjust::TrackAdRevenue(revenue);
}

// The SDK's answer is handed to the dispatcher, so the callback runs at a later drain; an empty
// callback is accepted and ignored.
void MMPManager::GetAdvertisingId(std::function<void(std::string)> callback) {
    adj::Adjust::GetGoogleAdId([callback = std::move(callback)](std::string id) {
        VLMMainThreadDispatcher::Enqueue([callback, id = std::move(id)] {
            if (callback) callback(id);
        });
    });
}

// Clears only this object's state; the VPN flag, the user type and the attribution flag live in
// VLMData and stay.
void MMPManager::ResetForTests() {
    _deferredDeepLinkCallback = nullptr;
    _started = false;
    _initializeRequested = false;
}

}  // namespace VelmoraFoundation
