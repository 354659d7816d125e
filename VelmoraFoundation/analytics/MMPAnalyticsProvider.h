/*
 * Adapts the attribution service to the provider interface, with user properties and user ids
 * accepted but dropped.
 */
#pragma once
// Reports events that have an Adjust event token, and ad revenue, to the attribution service.
#include "VelmoraFoundation/analytics/IAnalyticsProvider.h"

namespace VelmoraFoundation {

class MMPAnalyticsProvider final : public IAnalyticsProvider {
public:
    ProviderFlags ProviderFlag() const override { return ProviderFlags::MMP; }
    // Constant, so it says nothing about the state of MMPManager.
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
    void LogEvent(std::string_view eventName) override;
    void LogAdRevenue(const AdRevenueData& revenueData) override;
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetUserProperty(std::string_view, int) override {}
    void SetUserProperty(std::string_view, bool) override {}
    void SetUserId(std::string_view) override {}
    // Must agree with the empty overrides above. Features are compared whole, not as bits:
    // UserProperties is 3, which would overlap AdRevenue, 1, in a mask test.
    bool SupportsFeature(AnalyticsFeature feature) const override {
        return feature == AnalyticsFeature::CustomEvents || feature == AnalyticsFeature::AdRevenue;
    }
};

}  // namespace VelmoraFoundation
