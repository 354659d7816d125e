// The --sdk-config file: overrides of the vendor stand-ins' settings, checked against the
// shipped defaults. A text that is refused keeps every section as it was; one that is taken
// leaves each section holding values of its defaults' kinds (what the stand-ins read without
// checking again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/Resources.h"
#include "sdk/SdkConfig.h"

namespace {
using sdk::Json;
using sdk::SdkConfig;

std::vector<Json> Sections() {
    std::vector<Json> sections;
    for (const char* name : SdkConfig::SECTIONS) sections.push_back(SdkConfig::Section(name));
    return sections;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        return true;
    }();
    (void)ready;
    SdkConfig::Reset();
    if (SdkConfig::ApplyOverrides(R"({"consent": {"latencyMs": 7}, "device": {"vpn": true}})", "start")) std::abort();
    const std::vector<Json> before = Sections();

    if (auto refused = SdkConfig::ApplyOverrides(std::string(reinterpret_cast<const char*>(data), size), "fuzz")) {
        if (refused->find("fuzz") == std::string::npos || Sections() != before) std::abort();
        return 0;
    }
    // Each merged section passes the same check as an override of itself.
    for (const char* name : SdkConfig::SECTIONS) {
        Json self = Json::object();
        self[name] = SdkConfig::Section(name);
        if (SdkConfig::ApplyOverrides(self.dump(), "merged")) std::abort();
    }
    return 0;
}
