#pragma once
// Firebase Remote Config as the framework calls it. The published document is a JSON object of
// key → value, read from the "remoteConfig" section's `source`: a file path, or an http(s) URL
// fetched through engine/net. File answers come on the stand-ins' thread after `latencyMs`,
// URL answers in the frame loop. A successful fetch is kept (in the preference store) and
// served again without a request while younger than the cache expiration. `forceOutcome`
// ("success", "failure", "pending", "notCompleted") forces the answer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::firebase::RemoteConfig {

enum class LastFetchStatus { Success, Failure, Pending };
const char* ToName(LastFetchStatus status);

struct FetchResult {
    bool completed = true;  // false: the fetch task ended without a result
    LastFetchStatus status = LastFetchStatus::Success;
    std::string error;      // why it failed, naming the source
};

// A value as the service converts it.
struct ConfigValue {
    std::string text;
    bool present = false;  // from a default or the activated document
    bool AsBool() const;   // "1", "true", "t", "yes", "y", "on" (any case) are true
    int64_t AsLong() const;  // 0 unless the whole text is an integer
    double AsDouble() const; // 0 unless the whole text is a number
};

// A published document's keys with their values as text (a text as it is, anything else as
// its JSON); nothing, with `error` naming `source`, when it is not a JSON object.
using Document = std::map<std::string, std::string, std::less<>>;
std::optional<Document> ParseDocument(const std::string& text, const std::string& source, std::string& error);

void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
void FetchAsync(int cacheExpirationSeconds, std::function<void(FetchResult)> done);
void ActivateAsync(std::function<void(bool activated)> done);
// The activated value, else the default, else an absent value.
ConfigValue GetValue(std::string_view key);

// Reads of the source so far (tests); Reset forgets defaults, documents and the count.
int SourceReads();
void Reset();

}  // namespace sdk::firebase::RemoteConfig
