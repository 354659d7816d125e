#pragma once
// The ad units of one format. The id → unit map is built once, on first use, and kept: later
// edits of platformUnits are not seen.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "VelmoraFoundation/config/AdUnitConfig.h"

namespace VelmoraFoundation {

class AdFormatUnitsConfig {
public:
    using UnitMap = std::unordered_map<std::string, AdUnitConfig>;

    std::vector<AdUnitConfig> platformUnits;

    AdFormatUnitsConfig() = default;
    explicit AdFormatUnitsConfig(std::vector<AdUnitConfig> units) : platformUnits(std::move(units)) {}

    const UnitMap& UnitsDict() const;
    // ArgumentError "Unit ID cannot be null or empty"; InvalidOperationError "Ad unit not found: <id>".
    const AdUnitConfig& GetAdUnit(const std::string& unitId) const;
    // The unit's entries (same failures as GetAdUnit).
    const std::vector<AdMediationConfig>& GetMediations(const std::string& unitId) const;
    // A fresh map; units with an empty id are skipped, a later unit replaces an earlier one.
    static UnitMap BuildDictionary(const std::vector<AdUnitConfig>& units);

    void Serialize(engine::Archive& a) { a.Field("platformUnits", platformUnits); }

private:
    mutable std::optional<UnitMap> _unitsDict;
};

}  // namespace VelmoraFoundation
