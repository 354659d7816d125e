/*
 * Translates router calls into calls on the FirebaseManager and MMPManager singletons and keeps no
 * state of its own. On the Firebase path, parameters are first converted to a typed list, and ad
 * revenue is flattened into parameters and sent as an ordinary event. On the attribution path,
 * parameters and revenue data are handed over unconverted.
 */
#include <fmt/format.h>

#include "VelmoraFoundation/analytics/AdRevenueData.h"
#include "VelmoraFoundation/analytics/FirebaseAnalyticsProvider.h"
#include "VelmoraFoundation/analytics/MMPAnalyticsProvider.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "VelmoraFoundation/mmp/MMPManager.h"

namespace VelmoraFoundation {
namespace K = VelmoraConstants;

std::string TextOf(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Bool needs its own branch because fmt would print it in lower case; true must come
            // out as "True". Numbers take the last branch, so 42 becomes "42".
            if constexpr (std::is_same_v<V, std::monostate>) return "";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
            else return fmt::format("{}", v);
        },
        value);
}

// Absent optionals become empty text, so all eight keys are present in this order. Only a missing
// currency gets a default: value_or acts on absence, so a currency that is present but empty stays
// empty.
AnalyticsParameters AdRevenueData::ToParameters() const {
    return {{K::PARAM_AD_PLATFORM, ToName(adPlatform)},
            {K::PARAM_AD_SOURCE, adSource.value_or("")},
            {K::PARAM_AD_SOURCE_ID, adSourceId.value_or("")},
            {K::PARAM_AD_UNIT_NAME, adUnitId.value_or("")},
            {K::PARAM_AD_FORMAT, AdFormatString()},
            {K::PARAM_VALUE, revenue},
            {K::PARAM_CURRENCY, currency.value_or(K::CURRENCY_USD)},
            {K::PARAM_PLACEMENT, placement.value_or("")}};
}

std::vector<FirebaseParameter> FirebaseAnalyticsProvider::ConvertToFirebaseParameters(const AnalyticsParameters& parameters) {
    std::vector<FirebaseParameter> out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        // get_if matches the exact stored kind, so a bool is not taken for an integer and falls
        // through to TextOf as "True" or "False", as null does to become "". Floats are widened,
        // not rounded: 0.1f is sent as roughly 0.100000001.
        if (auto* d = std::get_if<double>(&value)) out.emplace_back(name, *d);
        else if (auto* f = std::get_if<float>(&value)) out.emplace_back(name, double(*f));
        else if (auto* l = std::get_if<int64_t>(&value)) out.emplace_back(name, *l);
        else if (auto* i = std::get_if<int32_t>(&value)) out.emplace_back(name, int64_t(*i));
        else if (auto* s = std::get_if<std::string>(&value)) out.emplace_back(name, *s);
        else out.emplace_back(name, TextOf(value));
    }
    return out;
}

bool FirebaseAnalyticsProvider::IsInitialized() const { return FirebaseManager::Instance().IsInitialized(); }

void FirebaseAnalyticsProvider::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(eventName, ConvertToFirebaseParameters(parameters));
}
void FirebaseAnalyticsProvider::LogEvent(std::string_view eventName) { FirebaseManager::Instance().LogFirebaseEvent(eventName, {}); }
void FirebaseAnalyticsProvider::LogAdRevenue(const AdRevenueData& revenueData) {
    LogEvent(K::EVENT_AD_IMPRESSION, revenueData.ToParameters());
}
void FirebaseAnalyticsProvider::SetUserProperty(std::string_view name, std::string_view value) {
    FirebaseManager::Instance().SetFirebaseProperty(name, value);
}
void FirebaseAnalyticsProvider::SetUserProperty(std::string_view name, int value) {
    FirebaseManager::Instance().SetFirebaseProperty(name, std::to_string(value));
}
// Lower case here, unlike the "True"/"False" that TextOf gives booleans in event parameters;
// changing either alters the values reported.
void FirebaseAnalyticsProvider::SetUserProperty(std::string_view name, bool value) {
    FirebaseManager::Instance().SetFirebaseProperty(name, value ? "true" : "false");
}
void FirebaseAnalyticsProvider::SetUserId(std::string_view userId) { FirebaseManager::Instance().SetFirebaseUserId(userId); }

void MMPAnalyticsProvider::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    // The pointer refers to the caller's own list; the overload without parameters passes null
    // rather than the address of an empty list.
    MMPManager::Instance().LogEventByKey(eventName, &parameters);
}
void MMPAnalyticsProvider::LogEvent(std::string_view eventName) { MMPManager::Instance().LogEventByKey(eventName, nullptr); }
void MMPAnalyticsProvider::LogAdRevenue(const AdRevenueData& revenueData) { MMPManager::Instance().LogAdRevenue(revenueData); }

}  // namespace VelmoraFoundation
