#pragma once
// Behaviour settings of the vendor stand-ins: defaults in Resources/Sdk/<section>.json, keys
// overridden per section by one file ({"firebase": {...}, "adjust": {...}}) given at start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

using Json = nlohmann::ordered_json;

class SdkConfig {
public:
    static constexpr const char* SECTIONS[] = {"firebase", "remoteConfig", "adjust", "consent", "device",
                                          "admob",    "max",          "yandex"};

    // Reads the override file and applies it (below); a file that cannot be read is an error too.
    static std::optional<std::string> LoadOverrides(const std::string& path);
    // Applies overrides given as JSON text. Every key must be one the section's defaults hold,
    // with a value of the default's kind: an object for an object, true or false for a boolean,
    // a whole number from 0 to 2^31-1 for an integer, a number from 0 to 10^6 for a fraction, a
    // text (one of the listed words where the setting is a choice), and true, false or null
    // (detect) where the default is null. On bad JSON or any such mistake returns the error
    // (naming `source` and the key's path) and keeps the overrides held before, whole.
    static std::optional<std::string> ApplyOverrides(const std::string& text, const std::string& source);
    // The section's defaults with the overrides merged in, key by key (nested objects too).
    static Json Section(std::string_view name);
    // Bumped by every change of the overrides, so that readers may keep what they derived.
    static uint64_t Generation();
    // Replaces one section's overrides (unchecked: tests and the program's own flags).
    static void SetOverrides(std::string_view name, Json values);
    static void Reset();
};

}  // namespace sdk
