/*
 * Builds each settings section from its resource defaults and the overrides, and keeps the result
 * until the overrides change. Writers clear the merged sections under the same lock that guards
 * the overrides, so the next Section call rebuilds them.
 */
#include "sdk/SdkConfig.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/Resources.h"

namespace sdk {
namespace {
struct State {
    std::mutex mutex;  // stand-ins read their sections on their own threads too
    std::map<std::string, Json, std::less<>> overrides;
    std::map<std::string, Json, std::less<>> merged;  // sections read so far
};
State& S() {
    static State s;
    return s;
}
bool IsSection(std::string_view name) {
    return std::find(std::begin(SdkConfig::SECTIONS), std::end(SdkConfig::SECTIONS), name) != std::end(SdkConfig::SECTIONS);
}
}  // namespace

std::optional<std::string> SdkConfig::LoadOverrides(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read the SDK settings file " + path;
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object()) return path + ": expected an object of sections";
    // The whole file is checked before anything is stored, so an error in its last section leaves
    // the earlier overrides untouched.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!IsSection(it.key()))
            return path + ": unknown section \"" + it.key() + "\" (firebase, remoteConfig, adjust, consent, device)";
        if (!it->is_object()) return path + ": section \"" + it.key() + "\" must be an object";
    }
    std::lock_guard lock(S().mutex);
    // A section in the file replaces that section's earlier overrides as a whole; sections it does
    // not mention keep theirs.
    for (auto it = doc.begin(); it != doc.end(); ++it) S().overrides[it.key()] = *it;
    S().merged.clear();
    return std::nullopt;
}

Json SdkConfig::Section(std::string_view name) {
    {
        std::lock_guard lock(S().mutex);
        if (auto it = S().merged.find(name); it != S().merged.end()) return it->second;
    }
    // The lock is not held while the resource loads. Two threads may both build the section, and
    // the later one simply stores its result again.
    std::string resource = "Sdk/" + std::string(name);
    Json values = Json::object();
    if (engine::Resources::Exists(resource)) {
        if (auto defaults = engine::Resources::LoadJson(resource); defaults && defaults->is_object()) values = *defaults;
    }
    std::lock_guard lock(S().mutex);
    // Nested objects merge, so overriding messaging.permission keeps messaging.token. A null
    // override removes the key, and arrays are replaced whole.
    if (auto it = S().overrides.find(name); it != S().overrides.end()) values.merge_patch(it->second);
    S().merged[std::string(name)] = values;
    return values;
}

void SdkConfig::SetOverrides(std::string_view name, Json values) {
    std::lock_guard lock(S().mutex);
    S().overrides[std::string(name)] = std::move(values);
    S().merged.clear();
}

void SdkConfig::Reset() {
    std::lock_guard lock(S().mutex);
    S().overrides.clear();
    S().merged.clear();
}

}  // namespace sdk
