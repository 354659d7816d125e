/*
 * Turns Adjust calls into sink records and delayed answers taken from the settings. InitSdk sets
 * the started flag, which TrackEvent and TrackAdRevenue check before they record anything. The
 * three getters skip that check: they read their answer when called and hand it to AnswerThread,
 * so the callback runs on that thread and not on the caller's.
 */
#include "sdk/AdjustStandIn.h"

#include <atomic>

#include "engine/core/Log.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"

namespace sdk::adjust {
namespace {
std::atomic<bool> g_started{false};
std::atomic<bool> g_droppedReported{false};

Json Section() { return SdkConfig::Section("adjust"); }
int Latency() { return Section().value("latencyMs", 0); }

// Gate for the tracking calls. exchange returns the old flag, so just the first dropped call logs,
// even when several threads arrive together; later drops are silent, whichever kind they are.
bool Started(const char* what) {
    if (g_started) return true;
    if (!g_droppedReported.exchange(true)) engine::Log::Warning("Adjust is not started: {} dropped", what);
    return false;
}
}  // namespace

void Adjust::InitSdk(const AdjustConfig& config) {
    g_started = true;
    const Parameter params[] = {{"environment", config.environment}, {"logLevel", config.logLevel},
                                {"sendInBackground", config.sendInBackground ? "true" : "false"},
                                {"attConsentWaitingInterval", config.attConsentWaitingInterval}};
    AnalyticsSink::Record("adjust", "start", config.appToken, params);
}

bool Adjust::IsStarted() { return g_started; }

void Adjust::GetAdid(std::function<void(std::string)> done) {
    AnswerThread::Post(Latency(), [done = std::move(done), id = Section().value("adid", "")] { done(id); });
}

void Adjust::GetGoogleAdId(std::function<void(std::string)> done) {
    AnswerThread::Post(Latency(), [done = std::move(done), id = Section().value("googleAdId", "")] { done(id); });
}

void Adjust::GetAttribution(std::function<void(AdjustAttribution)> done) {
    // A missing record becomes an empty object, so each field falls back to an empty text and the
    // callback is still answered.
    Json a = Section().value("attribution", Json::object());
    AdjustAttribution attribution{a.value("network", ""),     a.value("campaign", ""),    a.value("adgroup", ""),
                                  a.value("creative", ""),    a.value("trackerName", ""), a.value("clickLabel", "")};
    AnswerThread::Post(Latency(), [done = std::move(done), attribution] { done(attribution); });
}

void Adjust::TrackEvent(const AdjustEvent& event) {
    if (!Started("an event")) return;
    std::vector<Parameter> params;
    // Both lists go into one, callback parameters first; a key present in both is written twice.
    for (const auto& [key, value] : event.callbackParameters) params.emplace_back(key, value);
    for (const auto& [key, value] : event.partnerParameters) params.emplace_back(key, value);
    AnalyticsSink::Record("adjust", "event", event.token, params);
}

void Adjust::TrackAdRevenue(const AdjustAdRevenue& revenue) {
    if (!Started("an ad revenue record")) return;
    std::vector<Parameter> params{{"revenue", revenue.revenue}, {"currency", revenue.currency}};
    // Optional fields are left out when empty or 0, while revenue and currency are written
    // regardless.
    if (!revenue.network.empty()) params.emplace_back("network", revenue.network);
    if (!revenue.unit.empty()) params.emplace_back("unit", revenue.unit);
    if (!revenue.placement.empty()) params.emplace_back("placement", revenue.placement);
    if (revenue.impressionsCount) params.emplace_back("impressionsCount", revenue.impressionsCount);
    AnalyticsSink::Record("adjust", "ad_revenue", revenue.source, params);
}

void Adjust::ResetForTests() {
    g_started = false;
    g_droppedReported = false;
}

}  // namespace sdk::adjust
