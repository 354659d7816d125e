#pragma once
// One logical ad unit (addressed by the game through its id) and its network entries.
#include <string>
#include <vector>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "engine/serial/Archive.h"

namespace VelmoraFoundation {

// Carried with each network entry; no component acts on it.
struct PriorityConfig {
    int priority = 0;
    int waitingSeconds = 0;
    int maxImpressionCount = 0;
    void Serialize(engine::Archive& a) {
        a.Field("priority", priority);
        a.Field("waitingSeconds", waitingSeconds);
        a.Field("maxImpressionCount", maxImpressionCount);
    }
};

struct AdMediationConfig {
    AdPlatform network = AdPlatform::Admob;
    std::string adId;
    bool skipReloadOnFailure = false;  // no automatic reload after a load or show failure
    PriorityConfig priorityConfig;

    AdMediationConfig() = default;
    AdMediationConfig(AdPlatform network, std::string adId, PriorityConfig priorityConfig)
        : network(network), adId(std::move(adId)), priorityConfig(priorityConfig) {}
    void Serialize(engine::Archive& a) {
        a.Field("network", network);
        a.Field("adId", adId);
        a.Field("skipReloadOnFailure", skipReloadOnFailure);
        a.Field("priorityConfig", priorityConfig);
    }
};

struct AdUnitConfig {
    std::string unitId = "default";
    bool isWaterfall = false;  // entries load one at a time in list order, else all in parallel
    std::vector<AdMediationConfig> mediations;

    AdUnitConfig() = default;
    AdUnitConfig(std::string unitId, std::vector<AdMediationConfig> mediations)
        : unitId(std::move(unitId)), mediations(std::move(mediations)) {}
    void Serialize(engine::Archive& a) {
        a.Field("unitId", unitId);
        a.Field("isWaterfall", isWaterfall);
        a.Field("mediations", mediations);
    }
};

}  // namespace VelmoraFoundation

// Networks are written by name in the settings asset ("Admob"); their numbers are accepted too.
template <>
struct engine::Serializer<VelmoraFoundation::AdPlatform> {
    static void Read(Archive& a, const Json& j, VelmoraFoundation::AdPlatform& v) {
        if (j.is_number_integer()) {
            int64_t n = j.get<int64_t>();
            a.Expect(n >= 0 && n <= int64_t(VelmoraFoundation::AdPlatform::None), "a network (name or 0-9)");
            v = VelmoraFoundation::AdPlatform(n);
            return;
        }
        a.Expect(j.is_string(), "a network name");
        auto platform = VelmoraFoundation::ParseAdPlatform(j.get<std::string>());
        a.Expect(platform.has_value(), "a network name (Admob, Max, Yandex, ...)");
        v = *platform;
    }
    static void Write(Archive&, Json& j, VelmoraFoundation::AdPlatform v) { j = VelmoraFoundation::ToName(v); }
};
