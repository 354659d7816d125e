#pragma once
// AppLovin MAX as the framework's MAX adapters call it. Like the real library it raises its
// events on the game thread: start-up and loads answer there after the "max" section's
// latencyMs (through the main-thread queue), a shown ad's events as the panel reports them.
// Every event names the ad unit it is about; each format has its own event lists.
#include <string>

#include "engine/core/Event.h"

namespace sdk::max {

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    double Revenue = 0;  // USD of one impression
};
struct ErrorInfo {
    int Code = 0;
    std::string Message;
};
struct Reward {
    std::string Label;
    int Amount = 0;
};

enum class Format { Interstitial, Rewarded, AppOpen };

struct FormatEvents {
    engine::Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
    engine::Event<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdClickedEvent;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    engine::Event<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;  // rewarded only
};

namespace MaxSdk {
FormatEvents& Events(Format format);
engine::Event<>& OnSdkInitializedEvent();

void SetSdkKey(const std::string& key);
const std::string& SdkKey();
void InitializeSdk();
bool IsInitialized();

void Load(Format format, const std::string& adUnitId);
bool IsReady(Format format, const std::string& adUnitId);
void Show(Format format, const std::string& adUnitId, const std::string& placement);
}  // namespace MaxSdk

// How many times the SDK was started (tests).
int InitializeCalls();
// Forgets loaded ads, subscribers and the start-up (tests).
void ResetForTests();

}  // namespace sdk::max
