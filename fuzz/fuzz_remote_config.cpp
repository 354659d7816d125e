// A published remote configuration document, as the Remote Config stand-in reads it, and every
// value as the framework reads values: bool, integer and double conversions, and the JSON-array
// settings (enabled mediations, campaign lists). Bad documents and values are errors, never
// crashes; a document that reads keeps its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/mmp/MMPManager.h"
#include "engine/core/Log.h"
#include "sdk/RemoteConfigStandIn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    namespace RemoteConfig = sdk::firebase::RemoteConfig;
    std::string error;
    std::optional<RemoteConfig::Document> doc =
        RemoteConfig::ParseDocument(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!doc) {
        if (error.find("fuzz") == std::string::npos) std::abort();  // the error names the source
        return 0;
    }
    for (const auto& [key, text] : *doc) {
        RemoteConfig::ConfigValue value{text, true};
        (void)value.AsBool();
        (void)value.AsLong();
        (void)value.AsDouble();
        for (VelmoraFoundation::AdPlatform platform : VelmoraFoundation::VLMData::ParseEnabledMediations(text))
            if (!VelmoraFoundation::ParseAdPlatform(VelmoraFoundation::ToName(platform))) std::abort();
        for (const std::string& campaign : VelmoraFoundation::MMPManager::ParseCampaignList(text))
            if (campaign.empty()) std::abort();
    }
    return 0;
}
