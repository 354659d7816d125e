/*
 * Serves configuration values that pass through three maps: defaults, the last fetched document
 * and the active one. FetchAsync fills the fetched map from the saved preferences, a URL or a
 * file, ActivateAsync copies it to the active map, and GetValue reads active before defaults, so a
 * fetch changes no value until it is activated. One mutex guards the maps, because answers arrive
 * on other threads. Finish also saves a good document with its time, which lets later fetches skip
 * the request.
 */
#include "sdk/RemoteConfigStandIn.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Archive.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"
#include "sdk/StandInClock.h"

namespace sdk::firebase::RemoteConfig {
namespace {
// Where the service keeps its last successful fetch between runs.
constexpr const char* PREF_FETCHED_AT = "firebase.remote_config.fetched_at_ms";
constexpr const char* PREF_DOCUMENT = "firebase.remote_config.document";

struct State {
    std::mutex mutex;
    Document defaults, fetched, active;
    bool hasFetched = false;
    int sourceReads = 0;
};
State& S() {
    static State s;
    return s;
}

// Strings come out without quotes and other values as compact JSON text, so a boolean true becomes
// the text true. Invalid UTF-8 is replaced, where dump would otherwise throw.
std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Stores a successful fetch and answers.
void Finish(const std::string& text, const std::string& source, const std::function<void(FetchResult)>& done) {
    FetchResult result;
    auto values = ParseDocument(text, source, result.error);
    if (!values) {
        result.status = LastFetchStatus::Failure;
    } else {
        std::lock_guard lock(S().mutex);
        S().fetched = std::move(*values);
        S().hasFetched = true;
    }
    // Moving the map out leaves the optional engaged, so this still tells whether the text parsed.
    // A bad document does not overwrite the saved one.
    if (values) {
        // The preference store belongs to the game thread.
        engine::PostToMainThread([text, at = StandInClock::NowUnixMs()] {
            engine::PlayerPrefs::SetString(PREF_DOCUMENT, text);
            engine::PlayerPrefs::SetString(PREF_FETCHED_AT, std::to_string(at));
        });
    }
    // Called with the mutex released, since the callback may go on to ActivateAsync or GetValue,
    // which lock it.
    done(result);
}

bool IsUrl(std::string_view source) { return source.starts_with("http://") || source.starts_with("https://"); }

// Accepts a number only if it is the whole text: 12 passes, while 12.5 as an integer, 12abc, an
// empty text and a value out of range are refused.
bool ParseWhole(std::string_view text, auto& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<Document> ParseDocument(const std::string& text, const std::string& source, std::string& error) {
    std::optional<Json> doc = engine::ParseJson(text, source, error);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        error = source + ": expected an object of keys, found " + doc->type_name();
        return std::nullopt;
    }
    Document values;
    for (auto it = doc->begin(); it != doc->end(); ++it) values[it.key()] = TextOf(*it);
    return values;
}

const char* ToName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        default: return "Pending";
    }
}

bool ConfigValue::AsBool() const {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

int64_t ConfigValue::AsLong() const {
    int64_t value = 0;
    return ParseWhole(text, value) ? value : 0;
}

double ConfigValue::AsDouble() const {
    double value = 0;
    return ParseWhole(text, value) ? value : 0;
}

void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
    {
        std::lock_guard lock(S().mutex);
        // Merges by key: names given before and absent here keep their defaults. The values can be
        // read at once; only the callback waits for the latency.
        for (auto& [key, value] : defaults) S().defaults[key] = std::move(value);
    }
    Json section = SdkConfig::Section("remoteConfig");
    AnswerThread::Post(section.value("latencyMs", 0), std::move(done));
}

void FetchAsync(int cacheExpirationSeconds, std::function<void(FetchResult)> done) {
    Json section = SdkConfig::Section("remoteConfig");
    int latency = section.value("latencyMs", 0);
    std::string forced = section.value("forceOutcome", "");
    // These outcomes answer without touching the cache, the source or the maps. "pending"
    // completes with a Pending status, and "notCompleted" gives Failure with completed false and
    // no error text. Another value is treated as no override.
    if (forced == "failure" || forced == "pending" || forced == "notCompleted") {
        FetchResult result;
        result.completed = forced != "notCompleted";
        result.status = forced == "pending" ? LastFetchStatus::Pending : LastFetchStatus::Failure;
        if (forced == "failure") result.error = "forced failure";
        AnswerThread::Post(latency, [done = std::move(done), result] { done(result); });
        return;
    }

    // A fetch younger than the cache expiration is served again without a request.
    int64_t fetchedAt = 0;
    std::string cachedAt = engine::PlayerPrefs::GetString(PREF_FETCHED_AT, "");
    // The product is taken in 64 bits, as 30 days is 2,592,000,000 ms and does not fit a 32-bit
    // int. With 3600 seconds a document 3,599,999 ms old is served again, and one of 3,600,000 ms
    // is fetched anew. A missing time also leads to a fetch.
    if (ParseWhole(cachedAt, fetchedAt) && StandInClock::NowUnixMs() - fetchedAt < int64_t(cacheExpirationSeconds) * 1000) {
        std::string cached = engine::PlayerPrefs::GetString(PREF_DOCUMENT, "");
        std::string unused;
        // A saved document that does not parse is passed over, and the fetch goes on to the
        // source.
        if (auto values = ParseDocument(cached, "cache", unused)) {
            {
                std::lock_guard lock(S().mutex);
                S().fetched = std::move(*values);
                S().hasFetched = true;
            }
            AnswerThread::Post(latency, [done = std::move(done)] { done(FetchResult{}); });
            return;
        }
    }

    std::string source = section.value("source", "");
    {
        std::lock_guard lock(S().mutex);
        ++S().sourceReads;
    }
    if (source.empty()) {  // nothing published: an empty document
        AnswerThread::Post(latency, [done = std::move(done)] { Finish("{}", "remote config", done); });
    } else if (IsUrl(source)) {
        engine::net::HttpRequest request;
        request.url = source;
        request.timeoutMs = section.value("timeoutMs", 10000);
        engine::net::HttpClient::Send(std::move(request), [done = std::move(done), source](engine::net::HttpResponse r) {
            FetchResult failure;
            failure.status = LastFetchStatus::Failure;
            // A transport error comes before the HTTP status; a 404, for instance, gives an error
            // ending in "HTTP 404".
            if (!r.error.empty()) failure.error = source + ": " + r.error;
            else if (!r.ok()) failure.error = source + ": HTTP " + std::to_string(r.status);
            if (!failure.error.empty()) done(failure);
            else Finish(r.body, source, done);
        });
    } else {
        AnswerThread::Post(latency, [done = std::move(done), source] {
            std::ifstream in(source);
            if (!in) {
                FetchResult failure;
                failure.status = LastFetchStatus::Failure;
                failure.error = source + ": cannot be read";
                done(failure);
                return;
            }
            std::stringstream text;
            text << in.rdbuf();
            Finish(text.str(), source, done);
        });
    }
}

void ActivateAsync(std::function<void(bool)> done) {
    bool activated;
    {
        std::lock_guard lock(S().mutex);
        // True whenever something has been fetched, even if the same document is already active.
        // The values switch here, before the callback's latency.
        activated = S().hasFetched;
        if (activated) S().active = S().fetched;
    }
    Json section = SdkConfig::Section("remoteConfig");
    AnswerThread::Post(section.value("latencyMs", 0), [done = std::move(done), activated] { done(activated); });
}

ConfigValue GetValue(std::string_view key) {
    std::lock_guard lock(S().mutex);
    if (auto it = S().active.find(key); it != S().active.end()) return {it->second, true};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {it->second, true};
    return {};
}

int SourceReads() {
    std::lock_guard lock(S().mutex);
    return S().sourceReads;
}

// Clears the maps in memory and leaves the preferences, so a later fetch can still be served from
// the saved document.
void Reset() {
    std::lock_guard lock(S().mutex);
    S().defaults.clear();
    S().fetched.clear();
    S().active.clear();
    S().hasFetched = false;
    S().sourceReads = 0;
}

}  // namespace sdk::firebase::RemoteConfig
