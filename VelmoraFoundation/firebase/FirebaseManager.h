#pragma once
// The framework's one gateway to Firebase: start-up with the dependency check, Analytics,
// Crashlytics, Messaging (notification permission, topics) and Remote Config (defaults, one
// fetch per run, typed reads). Whatever is sent before start-up is queued and replayed after
// it, so callers never wait. Game thread only; the services' answers come back through the
// dispatcher.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "VelmoraFoundation/firebase/FirebaseEvent.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation {

// A local remote-config default: bool, integer, double or text.
using RemoteConfigValue = std::variant<bool, int64_t, double, std::string>;

class FirebaseManager {
public:
    // Each queue holds at most this many entries until start-up; the oldest go first.
    static constexpr size_t MAX_QUEUED = 1000;
    static constexpr int FETCH_CACHE_EXPIRATION_SECONDS = 600;

    static FirebaseManager& Instance();

    // Starts Firebase (messaging too when asked); nothing when started or starting.
    void Initialize(bool initializeFirebaseMessaging);
    bool IsInitialized() const { return _isInitialized; }
    bool IsRemoteConfigFetched() const { return _isRemoteConfigFetched; }
    bool IsRemoteConfigFetchError() const { return _isRemoteConfigFetchError; }
    bool IsRemoteConfigReady() const { return _isRemoteConfigReady; }

    void LogFirebaseEvent(std::string_view eventName, std::vector<FirebaseParameter> parameters);
    void SetFirebaseProperty(std::string_view name, std::string_view value);
    // Before start-up only the last id is kept.
    void SetFirebaseUserId(std::string_view userId);
    void LogCrashlytics(std::string_view message);
    void SetCrashlyticsCustomKey(std::string_view key, std::string_view value);

    void InitializeFirebaseMessaging();
    // Merges the defaults (a key given again takes the new value), then sets remote config up
    // now when started, else once started.
    void InitializeFirebaseRemoteConfig(const std::map<std::string, RemoteConfigValue>& defaultValues);
    // The run's one fetch; later calls do nothing.
    void FetchRemoteConfig();

    // Remote values once the defaults are handed over, else the local defaults; a missing key
    // reads "", false, 0, 0.0. Values of another type convert (text "abc" reads as 0).
    std::string GetRCStringValue(std::string_view key) const;
    bool GetRCBoolValue(std::string_view key) const;
    int64_t GetRCLongValue(std::string_view key) const;
    double GetRCDoubleValue(std::string_view key) const;

    // Raised once per fetch with its success, after the flag and before the event.
    engine::Event<bool> OnRemoteConfigFetchCompleted;

    void ResetForTests();

private:
    FirebaseManager();
    void OnDependencies(int status);
    void SetUpMessaging();
    void SetUpRemoteConfig();
    void OnFetched(bool completed, int status, const std::string& error);
    void FinishFetch(bool success, const std::string& failedReason);
    template <class Queue, class Item>
    void Push(Queue& queue, Item item, const char* what);

    bool _isInitialized = false;
    bool _isStarting = false;
    bool _pendingInitializeFirebaseMessaging = false;
    bool _firebaseMessagingInitialized = false;
    std::map<std::string, RemoteConfigValue, std::less<>> _defaultRemoteConfigValues;
    bool _pendingInitializeFirebaseRemoteConfig = false;
    bool _isRemoteConfigReady = false;
    bool _isRemoteConfigFetched = false;
    bool _isRemoteConfigFetchError = false;
    bool _fetchStarted = false;
    std::deque<FirebaseEvent> queuedEvents;
    std::deque<FirebaseProperty> queuedProperties;
    std::deque<std::string> _queuedCrashlyticsLogs;
    std::deque<std::pair<std::string, std::string>> _queuedCrashlyticsCustomKeys;
    std::string _userId;
    bool _overflowReported = false;
};

}  // namespace VelmoraFoundation
