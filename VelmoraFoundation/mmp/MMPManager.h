#pragma once
// The attribution service (Adjust): started unless the device is a flagged VPN user; passes
// its device id to Firebase as the user id; turns the install attribution into user
// properties and a user type; sends events that have a configured token; forwards ad revenue.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "VelmoraFoundation/analytics/AnalyticsTypes.h"
#include "VelmoraFoundation/data/UserType.h"

namespace sdk::adjust {
struct AdjustAttribution;
}

namespace VelmoraFoundation {

struct AdRevenueData;

class MMPManager {
public:
    static constexpr const char* NETWORK_ORGANIC = "organic";
    static constexpr const char* AD_REVENUE_SOURCE_ADMOB = "admob_sdk";

    static MMPManager& Instance();

    // Runs the start-up on the dispatcher (at the next drain).
    void Initialize();
    // An Adjust event when the settings hold a token for `key`.
    void LogEventByKey(std::string_view key, const AnalyticsParameters* parameters = nullptr);
    // An Adjust event whose token is `eventName` itself (ignored when empty).
    void LogEvent(std::string_view eventName);
    void LogAdRevenue(const AdRevenueData& revenueData);
    void LogAdmobRevenue(int64_t valueMicros, std::string_view currencyCode);
    void GetAdvertisingId(std::function<void(std::string)> callback);
    // Takes effect only when set before Initialize.
    void SetDeferredDeepLinkCallback(std::function<void(std::string)> callback) { _deferredDeepLinkCallback = std::move(callback); }

    static std::string GetAdRevenuePlatform(int platform);
    // The user type of an attribution with the remote campaign lists (first list wins).
    static UserType DetermineUserType(std::string_view network, std::string_view campaign,
                                      const std::vector<std::string>& iapCampaigns,
                                      const std::vector<std::string>& iaaCampaigns);
    // The non-empty strings of a JSON array text; empty on empty text or anything but an array.
    static std::vector<std::string> ParseCampaignList(const std::string& text);

    bool IsStarted() const { return _started; }
    void ResetForTests();

private:
    void StartUp();
    void OnAttribution(const sdk::adjust::AdjustAttribution& attribution);

    std::function<void(std::string)> _deferredDeepLinkCallback;
    bool _started = false;
    bool _initializeRequested = false;
};

}  // namespace VelmoraFoundation
