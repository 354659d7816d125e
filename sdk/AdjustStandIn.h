#pragma once
// The Adjust attribution SDK as the framework and the game call it. Answers (device id,
// attribution, advertising id) come on the stand-ins' own thread after the "adjust" section's
// latencyMs; the attribution is the section's "attribution" record. Events and ad revenue
// reach the sink once the SDK is started; before that they are dropped, as the SDK does.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdk::adjust {

struct AdjustConfig {
    std::string appToken;
    std::string environment = "production";
    std::string logLevel = "error";
    bool sendInBackground = false;
    int attConsentWaitingInterval = 0;
    std::function<void(std::string)> deferredDeeplinkCallback;  // set: deferred deep links open
};

struct AdjustEvent {
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters, partnerParameters;
    explicit AdjustEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string key, std::string value) { callbackParameters.emplace_back(std::move(key), std::move(value)); }
    void AddPartnerParameter(std::string key, std::string value) { partnerParameters.emplace_back(std::move(key), std::move(value)); }
};

struct AdjustAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network, unit, placement;
    int impressionsCount = 0;  // 0: not set
};

struct AdjustAttribution {
    std::string network, campaign, adgroup, creative, trackerName, clickLabel;
};

namespace Adjust {
void InitSdk(const AdjustConfig& config);
bool IsStarted();
void GetAdid(std::function<void(std::string)> done);
void GetAttribution(std::function<void(AdjustAttribution)> done);
void GetGoogleAdId(std::function<void(std::string)> done);
void TrackEvent(const AdjustEvent& event);
void TrackAdRevenue(const AdjustAdRevenue& revenue);
void ResetForTests();
}  // namespace Adjust

}  // namespace sdk::adjust
