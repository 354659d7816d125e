#pragma once
// Behaviour settings of the vendor stand-ins: defaults in Resources/Sdk/<section>.json, keys
// overridden per section by one file ({"firebase": {...}, "adjust": {...}}) given at start.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

using Json = nlohmann::ordered_json;

class SdkConfig {
public:
    static constexpr const char* SECTIONS[] = {"firebase", "remoteConfig", "adjust", "consent", "device"};

    // Reads the override file; on a missing file, bad JSON, an unknown section or a section that
    // is not an object returns the error (naming the file) and keeps the overrides held before.
    static std::optional<std::string> LoadOverrides(const std::string& path);
    // The section's defaults with the overrides merged in, key by key (nested objects too).
    static Json Section(std::string_view name);
    // Replaces one section's overrides (tests).
    static void SetOverrides(std::string_view name, Json values);
    static void Reset();
};

}  // namespace sdk
