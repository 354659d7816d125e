/*
 * Forwards the game's remote-config defaults and reads to the Firebase singleton, keeping no
 * values here, and exposes that singleton's fetch state through an interface.
 */
#include "game/ads/RemoteConfigManager.h"

#include "VelmoraFoundation/firebase/FirebaseManager.h"

using VelmoraFoundation::FirebaseManager;

namespace {
class FetchStatus final : public GameLib::IRemoteConfigStatus {
public:
    // Asked afresh on every call, so a fetch that completes later is noticed.
    bool IsFetched() const override { return FirebaseManager::Instance().IsRemoteConfigFetched(); }
};
}  // namespace

void RemoteConfigManager::InitializeRemoteConfig() {
    // The explicit int64_t makes the default the same type that GetLong returns.
    FirebaseManager::Instance().InitializeFirebaseRemoteConfig(
        {{INTERSTITIAL_INTERVAL_SECONDS, int64_t(15)}, {NATIVE_ADS_ENABLED, true}});
}

int64_t RemoteConfigManager::GetLong(std::string_view key) { return FirebaseManager::Instance().GetRCLongValue(key); }
bool RemoteConfigManager::GetBool(std::string_view key) { return FirebaseManager::Instance().GetRCBoolValue(key); }
double RemoteConfigManager::GetDouble(std::string_view key) { return FirebaseManager::Instance().GetRCDoubleValue(key); }
std::string RemoteConfigManager::GetString(std::string_view key) { return FirebaseManager::Instance().GetRCStringValue(key); }

GameLib::IRemoteConfigStatus& RemoteConfigManager::Status() {
    // A function static, so the returned reference outlives the call.
    static FetchStatus status;
    return status;
}
