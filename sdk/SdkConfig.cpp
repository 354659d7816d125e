/*
 * Checks JSON overrides against per-section default settings and serves the two merged.
 * ApplyOverrides parses the text and passes every section through CheckValue before it touches the
 * shared State, so a mistake leaves the held overrides as they were. Section lays the stored
 * overrides over the defaults and keeps the result until the overrides next change. Each change
 * empties that cache and raises the generation while holding the one mutex.
 */
#include "sdk/SdkConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"

namespace sdk {
namespace {
// The mutex guards both maps; generation is atomic so that Generation() can read it without the
// lock.
struct State {
    std::mutex mutex;  // stand-ins read their sections on their own threads too
    std::map<std::string, Json, std::less<>> overrides;
    std::map<std::string, Json, std::less<>> merged;  // sections read so far
    std::atomic<uint64_t> generation{0};
};
State& S() {
    static State s;
    return s;
}
bool IsSection(std::string_view name) {
    return std::find(std::begin(SdkConfig::SECTIONS), std::end(SdkConfig::SECTIONS), name) != std::end(SdkConfig::SECTIONS);
}

// A missing or non-object resource gives an empty object, and CheckValue then refuses any key put
// under that section as unknown.
Json Defaults(std::string_view section) {
    std::string resource = "Sdk/" + std::string(section);
    if (engine::Resources::Exists(resource))
        if (auto defaults = engine::Resources::LoadJson(resource); defaults && defaults->is_object()) return *defaults;
    return Json::object();
}

// Settings whose text is one of a few words (the stand-ins read anything else as the first).
const std::map<std::string, std::vector<std::string>, std::less<>>& Choices() {
    // Keys are the dotted paths CheckValue builds from the section name down, so a nested setting
    // needs its full path here.
    static const std::map<std::string, std::vector<std::string>, std::less<>> choices = {
        {"remoteConfig.forceOutcome", {"", "success", "failure", "pending", "notCompleted"}},
        {"consent.answer", {"accept", "decline"}},
        {"firebase.messaging.permission", {"grant", "deny", "denyForever"}},
    };
    return choices;
}

std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 41 bytes or more become the first 37 plus three dots, 40 in all.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Why `value` cannot stand where the default `fallback` is, at `path`; nothing when it can.
std::optional<std::string> CheckValue(const Json& value, const Json& fallback, const std::string& path) {
    auto expected = [&](std::string_view what) {
        return path + ": expected " + std::string(what) + ", found " + Shown(value);
    };
    constexpr double MAX_FRACTION = 1e6;
    switch (fallback.type()) {
        case Json::value_t::object:
            if (!value.is_object()) return expected("an object");
            // Keys the override leaves out are not looked at, so a partial object passes; the
            // first mistake found ends the walk.
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string at = path + "." + it.key();
                auto known = fallback.find(it.key());
                if (known == fallback.end()) return at + ": unknown key";
                if (auto mistake = CheckValue(*it, *known, at)) return mistake;
            }
            return std::nullopt;
        case Json::value_t::null:
            if (!value.is_boolean() && !value.is_null()) return expected("true, false or null");
            return std::nullopt;
        case Json::value_t::boolean:
            if (!value.is_boolean()) return expected("true or false");
            return std::nullopt;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            // is_number_integer() is also true for unsigned values, hence the split. Comparing
            // those as uint64_t keeps a huge number from turning negative: 3000000000 is refused
            // by the first test, -1 by the second, and 2.0 by both because it is held as a float.
            bool fits = (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(INT32_MAX)) ||
                        (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= 0 &&
                         value.get<int64_t>() <= INT32_MAX);
            if (!fits) return expected("a whole number from 0 to 2147483647");
            return std::nullopt;
        }
        case Json::value_t::number_float:
            if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= MAX_FRACTION))
                return expected("a number from 0 to 1000000");
            return std::nullopt;
        case Json::value_t::string: {
            if (!value.is_string()) return expected("a text");
            auto choice = Choices().find(path);
            if (choice == Choices().end()) return std::nullopt;
            const auto& words = choice->second;
            if (std::find(words.begin(), words.end(), value.get<std::string>()) != words.end()) return std::nullopt;
            std::string list;
            for (const std::string& word : words) list += (list.empty() ? "\"" : ", \"") + word + "\"";
            return expected("one of " + list);
        }
        default:
            return path + ": cannot be overridden";
    }
}
}  // namespace

std::optional<std::string> SdkConfig::LoadOverrides(const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read the SDK settings file " + path;
    std::stringstream text;
    text << in.rdbuf();
    return ApplyOverrides(text.str(), path);
}

std::optional<std::string> SdkConfig::ApplyOverrides(const std::string& text, const std::string& source) {
    std::string error;
    std::optional<engine::Json> doc = engine::ParseJson(text, source, error);
    if (!doc) return error;
    if (!doc->is_object()) return source + ": expected an object of sections";
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (!IsSection(it.key()))
            return source + ": unknown section \"" + it.key() + "\" (firebase, remoteConfig, adjust, consent, device, admob, max, yandex)";
        if (auto mistake = CheckValue(*it, Defaults(it.key()), it.key())) return source + ": " + *mistake;
    }
    std::lock_guard lock(S().mutex);
    // Replaces a named section's earlier overrides as a whole instead of merging into them;
    // sections the text does not name keep theirs.
    for (auto it = doc->begin(); it != doc->end(); ++it) S().overrides[it.key()] = *it;
    S().merged.clear();
    ++S().generation;
    return std::nullopt;
}

Json SdkConfig::Section(std::string_view name) {
    {
        std::lock_guard lock(S().mutex);
        if (auto it = S().merged.find(name); it != S().merged.end()) return it->second;
    }
    // Loaded without the lock, so two threads may both build the same section. The overrides are
    // then read under the same lock that stores the result, so a change made during the load is
    // included.
    Json values = Defaults(name);
    std::lock_guard lock(S().mutex);
    // merge_patch removes a key whose override is null, so a reader asking with a fallback gets
    // that fallback.
    if (auto it = S().overrides.find(name); it != S().overrides.end()) values.merge_patch(it->second);
    S().merged[std::string(name)] = values;
    return values;
}

void SdkConfig::SetOverrides(std::string_view name, Json values) {
    std::lock_guard lock(S().mutex);
    S().overrides[std::string(name)] = std::move(values);
    S().merged.clear();
    ++S().generation;
}

// A reader that caches should take this number before calling Section; taken afterwards, it could
// mark old values as current.
uint64_t SdkConfig::Generation() { return S().generation; }

void SdkConfig::Reset() {
    std::lock_guard lock(S().mutex);
    S().overrides.clear();
    S().merged.clear();
    // Raised, not zeroed, so that values derived before the reset are seen as outdated.
    ++S().generation;
}

}  // namespace sdk
