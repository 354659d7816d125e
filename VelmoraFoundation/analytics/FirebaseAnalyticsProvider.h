#pragma once
// Reports to Firebase Analytics through FirebaseManager; supports every feature.
#include <vector>

#include "VelmoraFoundation/analytics/IAnalyticsProvider.h"
#include "VelmoraFoundation/firebase/FirebaseEvent.h"

namespace VelmoraFoundation {

class FirebaseAnalyticsProvider final : public IAnalyticsProvider {
public:
    // doubles and singles → floating point; 64/32-bit integers → integer; anything else → its
    // text (booleans "True"/"False"); null → "". Insertion order kept.
    static std::vector<FirebaseParameter> ConvertToFirebaseParameters(const AnalyticsParameters& parameters);

    ProviderFlags ProviderFlag() const override { return ProviderFlags::Firebase; }
    bool IsInitialized() const override;
    void Initialize() override {}
    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
    void LogEvent(std::string_view eventName) override;
    void LogAdRevenue(const AdRevenueData& revenueData) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserProperty(std::string_view name, int value) override;
    void SetUserProperty(std::string_view name, bool value) override;
    void SetUserId(std::string_view userId) override;
    bool SupportsFeature(AnalyticsFeature) const override { return true; }
};

}  // namespace VelmoraFoundation
