/*
 * Finds ad units by id in a map built from platformUnits on the first lookup. GetMediations relies
 * on GetAdUnit, which relies on UnitsDict. The references handed out point into the cached copies,
 * not into platformUnits, so they last only as long as that map.
 */
#include "VelmoraFoundation/config/AdFormatUnitsConfig.h"

#include <fmt/format.h>

#include "VelmoraFoundation/common/Errors.h"
#include "VelmoraFoundation/config/AdConstants.h"

namespace VelmoraFoundation {

AdFormatUnitsConfig::UnitMap AdFormatUnitsConfig::BuildDictionary(const std::vector<AdUnitConfig>& units) {
    UnitMap map;
    for (const AdUnitConfig& unit : units)
        if (!unit.unitId.empty()) map.insert_or_assign(unit.unitId, unit);
    return map;
}

const AdFormatUnitsConfig::UnitMap& AdFormatUnitsConfig::UnitsDict() const {
    // Fills the cache from a const method without a lock, so the first lookup must not run on two
    // threads at once.
    if (!_unitsDict) _unitsDict = BuildDictionary(platformUnits);
    return *_unitsDict;
}

const AdUnitConfig& AdFormatUnitsConfig::GetAdUnit(const std::string& unitId) const {
    if (unitId.empty()) throw ArgumentError("unitId", "Unit ID cannot be null or empty");
    const UnitMap& map = UnitsDict();
    auto it = map.find(unitId);
    if (it == map.end()) throw InvalidOperationError(fmt::format(fmt::runtime(AdConstants::ERROR_AD_UNIT_NOT_FOUND), unitId));
    return it->second;
}

const std::vector<AdMediationConfig>& AdFormatUnitsConfig::GetMediations(const std::string& unitId) const {
    return GetAdUnit(unitId).mediations;
}

}  // namespace VelmoraFoundation
