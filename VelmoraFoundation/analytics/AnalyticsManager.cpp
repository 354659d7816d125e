/*
 * Fans each analytics call out to the registered providers. Initialize adds the two built-in ones,
 * and every logging or user call goes through Visit, which walks the list and keeps one provider's
 * exception from stopping the rest. The lambda passed to Visit decides whether a provider takes
 * part, by its flag, its supported features or both. Calls made before any provider is registered
 * are dropped, not queued.
 */
#include "VelmoraFoundation/analytics/AnalyticsManager.h"

#include <exception>

#include "VelmoraFoundation/analytics/FirebaseAnalyticsProvider.h"
#include "VelmoraFoundation/analytics/MMPAnalyticsProvider.h"
#include "VelmoraFoundation/common/VDebug.h"

namespace VelmoraFoundation {

AnalyticsManager& AnalyticsManager::Instance() {
    static AnalyticsManager instance;  // made once, thread-safe
    return instance;
}

// Repeated calls do nothing. A provider registered earlier under the same flag as a built-in one
// keeps its place, and the built-in is discarded.
void AnalyticsManager::Initialize() {
    if (_isInitialized) return;
    RegisterProvider(std::make_unique<FirebaseAnalyticsProvider>());
    RegisterProvider(std::make_unique<MMPAnalyticsProvider>());
    _isInitialized = true;
}

void AnalyticsManager::RegisterProvider(std::unique_ptr<IAnalyticsProvider> provider) {
    if (!provider) return;
    for (const auto& p : _providers)
        if (p->ProviderFlag() == provider->ProviderFlag()) return;
    _providers.push_back(std::move(provider));
    // Initialize runs once the provider is in the list and outside Visit, so an exception from it
    // reaches the caller.
    _providers.back()->Initialize();
}

template <class Call>
void AnalyticsManager::Visit(const char* what, Call call) {
    // Over the count at the start: a provider registered during the visit waits for the next call.
    for (size_t i = 0, n = _providers.size(); i < n; ++i) {
        // Covers std::exception and its descendants; anything else thrown leaves the loop and
        // reaches the caller.
        try {
            call(*_providers[i]);
        } catch (const std::exception& e) {
            VDebug::LogError(fmt::format("analytics provider {} failed in {}: {}", uint32_t(_providers[i]->ProviderFlag()), what, e.what()));
        }
    }
}

void AnalyticsManager::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Visit("LogEvent", [&](IAnalyticsProvider& p) {
        if (!p.SupportsFeature(AnalyticsFeature::CustomEvents)) return;
        // Without parameters the provider's one-argument overload is used instead of passing an
        // empty set.
        if (parameters.empty()) p.LogEvent(eventName);
        else p.LogEvent(eventName, parameters);
    });
}

// Selection is by flag alone; unlike LogEvent, it does not ask for CustomEvents support.
void AnalyticsManager::LogEventToProviders(std::string_view eventName, const AnalyticsParameters& parameters,
                                           ProviderFlags providers) {
    Visit("LogEvent", [&](IAnalyticsProvider& p) {
        if (!HasCommonBit(p.ProviderFlag(), providers)) return;
        if (parameters.empty()) p.LogEvent(eventName);
        else p.LogEvent(eventName, parameters);
    });
}

void AnalyticsManager::LogAdRevenue(const AdRevenueData& revenueData) {
    Visit("LogAdRevenue", [&](IAnalyticsProvider& p) {
        if (p.SupportsFeature(AnalyticsFeature::AdRevenue)) p.LogAdRevenue(revenueData);
    });
}

void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
    SetUserPropertyToProviders(name, value, ProviderFlags::All);
}
void AnalyticsManager::SetUserProperty(std::string_view name, int value) {
    SetUserPropertyToProviders(name, value, ProviderFlags::All);
}
void AnalyticsManager::SetUserProperty(std::string_view name, bool value) {
    SetUserPropertyToProviders(name, value, ProviderFlags::All);
}

// Both tests must pass: naming a provider in the mask does not force a property on one without
// UserProperties support. The int and bool forms follow the same rule and hand their value on with
// its type intact.
void AnalyticsManager::SetUserPropertyToProviders(std::string_view name, std::string_view value, ProviderFlags providers) {
    Visit("SetUserProperty", [&](IAnalyticsProvider& p) {
        if (HasCommonBit(p.ProviderFlag(), providers) && p.SupportsFeature(AnalyticsFeature::UserProperties))
            p.SetUserProperty(name, value);
    });
}
void AnalyticsManager::SetUserPropertyToProviders(std::string_view name, int value, ProviderFlags providers) {
    Visit("SetUserProperty", [&](IAnalyticsProvider& p) {
        if (HasCommonBit(p.ProviderFlag(), providers) && p.SupportsFeature(AnalyticsFeature::UserProperties))
            p.SetUserProperty(name, value);
    });
}
void AnalyticsManager::SetUserPropertyToProviders(std::string_view name, bool value, ProviderFlags providers) {
    Visit("SetUserProperty", [&](IAnalyticsProvider& p) {
        if (HasCommonBit(p.ProviderFlag(), providers) && p.SupportsFeature(AnalyticsFeature::UserProperties))
            p.SetUserProperty(name, value);
    });
}

void AnalyticsManager::SetUserId(std::string_view userId) {
    Visit("SetUserId", [&](IAnalyticsProvider& p) {
        if (p.SupportsFeature(AnalyticsFeature::UserId)) p.SetUserId(userId);
    });
}

// Compares the whole flag, not single bits, so a combined mask does not find its individual
// members. The manager keeps ownership, and the pointer is valid until ResetForTests clears the
// list.
IAnalyticsProvider* AnalyticsManager::GetProvider(ProviderFlags providerFlag) const {
    for (const auto& p : _providers)
        if (p->ProviderFlag() == providerFlag) return p.get();
    return nullptr;
}

void AnalyticsManager::ResetForTests() {
    _providers.clear();
    // Cleared along with the list, or the next Initialize would return early and leave no
    // providers.
    _isInitialized = false;
}

}  // namespace VelmoraFoundation
