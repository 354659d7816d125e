/*
 * Sends level events to Adjust under tokens read from serialized fields. The level methods pass
 * through TrackIfSet and then TrackEvent, which builds the event and hands it to the SDK. Awake
 * publishes the component for ins, so it cannot be found there earlier.
 */
#include "game/analytics/AdjustManager.h"

#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "sdk/AdjustStandIn.h"

REGISTER_COMPONENT(AdjustManager);

namespace {
engine::Ref<AdjustManager> s_ins;

// Checks before TrackEvent does, so the log names the level token that is missing instead of
// giving the general message.
void TrackIfSet(AdjustManager& manager, const std::string& token, const char* error) {
    if (AdjustManager::IsBlank(token)) {
        engine::Log::Error("{}", error);
        return;
    }
    manager.TrackEvent(token);
}
}  // namespace

AdjustManager* AdjustManager::ins() { return s_ins.Get(); }

void AdjustManager::Awake() { s_ins = engine::Ref<AdjustManager>(this); }
void AdjustManager::OnDestroy() {
    // Only the published instance clears the slot. If A wakes and then B, destroying A leaves B
    // reachable.
    if (s_ins.Get() == this) s_ins = {};
}

void AdjustManager::SerializeFields(engine::Archive& a) {
    // The quoted names are the keys in the serialized data, so changing one detaches the values
    // already stored under it.
    a.Field("LevelStartEventToken", LevelStartEventToken);
    a.Field("LevelPassedEventToken", LevelPassedEventToken);
    a.Field("LevelFailedEventToken", LevelFailedEventToken);
}

// An empty string also gives npos and counts as blank; " a" does not.
bool AdjustManager::IsBlank(const std::string& token) { return token.find_first_not_of(" \t\r\n") == std::string::npos; }

void AdjustManager::TrackEvent(const std::string& eventToken) { TrackEvent(eventToken, {}); }

void AdjustManager::TrackEvent(const std::string& eventToken, const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (IsBlank(eventToken)) {
        engine::Log::Error("Enter Event Token");
        return;
    }
    sdk::adjust::AdjustEvent event(eventToken);
    for (const auto& [key, value] : parameters) event.AddPartnerParameter(key, value);
    sdk::adjust::Adjust::TrackEvent(event);
}

void AdjustManager::TrackEventLevelStart() { TrackIfSet(*this, LevelStartEventToken, "Enter Level Start Event Token"); }
void AdjustManager::TrackEventLevelPassed() { TrackIfSet(*this, LevelPassedEventToken, "Enter Level Passed Event Token"); }
void AdjustManager::TrackEventLevelFailed() { TrackIfSet(*this, LevelFailedEventToken, "Enter Level Failed Event Token"); }
