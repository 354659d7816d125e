/*
 * The contract that lets AnalyticsManager own and call different back ends alike, telling them
 * apart by flag.
 */
#pragma once
// A back end the analytics router reports to.
#include <string>
#include <string_view>

#include "VelmoraFoundation/analytics/AnalyticsTypes.h"

namespace VelmoraFoundation {

struct AdRevenueData;

class IAnalyticsProvider {
public:
    // Must stay virtual: the manager destroys providers through pointers to this base.
    virtual ~IAnalyticsProvider() = default;
    virtual ProviderFlags ProviderFlag() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
    virtual void LogEvent(std::string_view eventName) = 0;
    virtual void LogAdRevenue(const AdRevenueData& revenueData) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserProperty(std::string_view name, int value) = 0;
    // A bare literal passed to SetUserProperty would choose this overload over string_view, so
    // callers holding a provider must wrap text explicitly.
    virtual void SetUserProperty(std::string_view name, bool value) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual bool SupportsFeature(AnalyticsFeature feature) const = 0;
};

}  // namespace VelmoraFoundation
