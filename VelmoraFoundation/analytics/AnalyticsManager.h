#pragma once
// The router of the framework's own events to its analytics back ends, in registration order
// (Firebase, then the attribution service). Game thread only. A provider that throws is
// logged and the others still get the call.
#include <memory>
#include <string_view>
#include <vector>

#include "VelmoraFoundation/analytics/IAnalyticsProvider.h"

namespace VelmoraFoundation {

class AnalyticsManager {
public:
    static AnalyticsManager& Instance();

    bool IsInitialized() const { return _isInitialized; }
    // Registers the Firebase and the attribution providers, once.
    void Initialize();
    // Ignored when null or when a provider with the same flag is registered; else added and
    // initialized.
    void RegisterProvider(std::unique_ptr<IAnalyticsProvider> provider);

    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    void LogEventToProviders(std::string_view eventName, const AnalyticsParameters& parameters, ProviderFlags providers);
    void LogAdRevenue(const AdRevenueData& revenueData);
    void SetUserProperty(std::string_view name, std::string_view value);
    // A literal is text, not the bool it would otherwise convert to.
    void SetUserProperty(std::string_view name, const char* value) { SetUserProperty(name, std::string_view(value)); }
    void SetUserProperty(std::string_view name, int value);
    void SetUserProperty(std::string_view name, bool value);
    void SetUserPropertyToProviders(std::string_view name, std::string_view value, ProviderFlags providers);
    void SetUserPropertyToProviders(std::string_view name, const char* value, ProviderFlags providers) {
        SetUserPropertyToProviders(name, std::string_view(value), providers);
    }
    void SetUserPropertyToProviders(std::string_view name, int value, ProviderFlags providers);
    void SetUserPropertyToProviders(std::string_view name, bool value, ProviderFlags providers);
    void SetUserId(std::string_view userId);
    // The provider whose flag equals `providerFlag` exactly, else null.
    IAnalyticsProvider* GetProvider(ProviderFlags providerFlag) const;

    void ResetForTests();

private:
    template <class Call>
    void Visit(const char* what, Call call);

    std::vector<std::unique_ptr<IAnalyticsProvider>> _providers;
    bool _isInitialized = false;
};

}  // namespace VelmoraFoundation
