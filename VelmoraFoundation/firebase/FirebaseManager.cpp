/*
 * Puts one front on Firebase analytics, crash reports, messaging and remote config, usable before
 * Firebase has started. Until OnDependencies reports success, calls are queued or remembered as
 * pending flags; success then performs the pending setups and drains the queues. Remote config
 * goes from defaults to fetch to activation, and ends in FinishFetch. Service callbacks pass
 * through VLMMainThreadDispatcher before touching the manager, since its fields have no lock. The
 * typed getters answer from the local default table until the service has accepted the defaults.
 */
#include "VelmoraFoundation/firebase/FirebaseManager.h"

#include <algorithm>
#include <charconv>

#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/AppInfo.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "engine/core/Time.h"
#include "sdk/DeviceStandIn.h"
#include "sdk/FirebaseStandIn.h"
#include "sdk/RemoteConfigStandIn.h"

namespace VelmoraFoundation {
namespace fb = sdk::firebase;
namespace RC = VelmoraConstants;

namespace {
// "[\"Admob\",\"Max\",\"Yandex\"]" from the list of names ("[]" when empty).
std::string JsonArrayOfNames(std::initializer_list<AdPlatform> platforms) {
    // The joining below opens with a quote and closes with one, so an empty list would come out as
    // [""], an array holding one empty name.
    if (platforms.size() == 0) return "[]";
    std::string text = "[\"";
    bool first = true;
    for (AdPlatform p : platforms) {
        // Closes the previous name and opens the next: Admob and Max build ["Admob, then ","Max,
        // then the closing "].
        if (!first) text += "\",\"";
        text += ToName(p);
        first = false;
    }
    return text + "\"]";
}

// Gives the text form in which defaults are handed to the service: true becomes "true", the
// integer 60 becomes "60", and a string passes unchanged.
std::string TextOf(const RemoteConfigValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else return fmt::format("{}", v);
        },
        value);
}

// The local default converted the way the service converts text, so a default and the same
// value fetched read alike.
fb::RemoteConfig::ConfigValue AsConfigValue(const RemoteConfigValue& value) { return {TextOf(value), true}; }
}  // namespace

FirebaseManager& FirebaseManager::Instance() {
    static FirebaseManager instance;  // made once, thread-safe
    return instance;
}

FirebaseManager::FirebaseManager() { ResetForTests(); }

// The constructor runs this too, so it also defines the starting state, including the built-in
// defaults. Values a game merged in through InitializeFirebaseRemoteConfig are lost here.
void FirebaseManager::ResetForTests() {
    OnRemoteConfigFetchCompleted.Clear();
    _isInitialized = _isStarting = _pendingInitializeFirebaseMessaging = _firebaseMessagingInitialized = false;
    _pendingInitializeFirebaseRemoteConfig = _isRemoteConfigReady = _isRemoteConfigFetched = false;
    _isRemoteConfigFetchError = _fetchStarted = _overflowReported = false;
    queuedEvents.clear();
    queuedProperties.clear();
    _queuedCrashlyticsLogs.clear();
    _queuedCrashlyticsCustomKeys.clear();
    _userId.clear();
    // The alternative each value is stored as matters: GetRCLongValue and GetRCDoubleValue treat a
    // bool apart from other types, hence the explicit int64_t and std::string.
    _defaultRemoteConfigValues = {
        {RC::RC_VLM_LATEST_VERSION, AppInfo::Version()},
        {RC::RC_VLM_NATIVE_ADS_ENABLED, true},
        {RC::RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL, int64_t(60)},
        {RC::RC_VLM_ADMOB_AOA_ENABLED, true},
        {RC::RC_VLM_YANDEX_AOA_ENABLED, false},
        {RC::RC_VLM_ADMOB_BACKUP_ENABLED, true},
        {RC::RC_VLM_INTERSTITIAL_INTERVAL_IN_SECONDS, int64_t(15)},
        {RC::RC_VLM_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS, int64_t(60)},
        {RC::RC_ADMOB_ENABLED, true},
        {RC::RC_VLM_NATIVE_OVERLAY_REFRESH_INTERVAL, int64_t(60)},
        {RC::RC_VLM_IAP_CAMPAIGN_LIST, std::string("[]")},
        {RC::RC_VLM_IAA_CAMPAIGN_LIST, std::string("[]")},
        {RC::RC_VLM_ENABLED_MEDIATIONS, JsonArrayOfNames({AdPlatform::Admob, AdPlatform::Max, AdPlatform::Yandex})},
    };
}

// Each queue is bounded by MAX_QUEUED on its own, but the overflow flag is shared, so one warning
// is logged for all of them and it names the queue that filled first.
template <class Queue, class Item>
void FirebaseManager::Push(Queue& queue, Item item, const char* what) {
    // Without Firebase the queues would grow all run: keep the newest.
    if (queue.size() >= MAX_QUEUED) {
        queue.pop_front();
        if (!_overflowReported)
            VDebug::LogWarning(fmt::format("Firebase has not started; the oldest queued {} are dropped", what));
        _overflowReported = true;
    }
    queue.push_back(std::move(item));
}

// May be called repeatedly. The messaging wish is recorded before the early return, so a call made
// while startup is running still counts; once Firebase is up, InitializeFirebaseMessaging is the
// way to ask for it.
void FirebaseManager::Initialize(bool initializeFirebaseMessaging) {
    if (initializeFirebaseMessaging) _pendingInitializeFirebaseMessaging = true;
    if (_isInitialized || _isStarting) return;
    _isStarting = true;
    fb::App::CheckAndFixDependenciesAsync([](fb::DependencyStatus status) {
        VLMMainThreadDispatcher::Enqueue([status] { Instance().OnDependencies(int(status)); });
    });
}

// Runs on the game thread. On failure the queues and pending flags are kept and _isStarting is
// cleared, so a later Initialize can try again.
void FirebaseManager::OnDependencies(int statusValue) {
    _isStarting = false;
    auto status = fb::DependencyStatus(statusValue);
    if (status != fb::DependencyStatus::Available) {
        VDebug::LogError(fmt::format("Could not resolve all Firebase dependencies: {}", fb::ToName(status)));
        return;
    }
    fb::Crashlytics::ReportUncaughtExceptionsAsFatal(true);
    // Crash reports get the analytics instance id as their user id, which ties the two services'
    // records together. It arrives later, independently of the steps below.
    fb::Analytics::GetAnalyticsInstanceIdAsync([](std::string id) {
        VLMMainThreadDispatcher::Enqueue([id = std::move(id)] { fb::Crashlytics::SetUserId(id); });
    });
    // Set before the steps below, so that calls coming back into this manager go straight to the
    // service instead of into a queue being drained.
    _isInitialized = true;
    BuiltinAnalytics::LogFirebaseInitialized(engine::Time::realtimeSinceStartup());
    if (_pendingInitializeFirebaseMessaging) SetUpMessaging();
    if (_pendingInitializeFirebaseRemoteConfig) SetUpRemoteConfig();
    // Each queue is sent oldest first, and an entry is removed only after its call has returned.
    for (; !queuedEvents.empty(); queuedEvents.pop_front())
        fb::Analytics::LogEvent(queuedEvents.front().EventName, queuedEvents.front().Parameters);
    for (; !queuedProperties.empty(); queuedProperties.pop_front())
        fb::Analytics::SetUserProperty(queuedProperties.front().Name, queuedProperties.front().Value);
    for (; !_queuedCrashlyticsLogs.empty(); _queuedCrashlyticsLogs.pop_front())
        fb::Crashlytics::Log(_queuedCrashlyticsLogs.front());
    for (; !_queuedCrashlyticsCustomKeys.empty(); _queuedCrashlyticsCustomKeys.pop_front())
        fb::Crashlytics::SetCustomKey(_queuedCrashlyticsCustomKeys.front().first, _queuedCrashlyticsCustomKeys.front().second);
    // Only the latest id matters, so it is kept as one string and not queued; empty means none was
    // set.
    if (!_userId.empty()) fb::Analytics::SetUserId(_userId);
}

void FirebaseManager::LogFirebaseEvent(std::string_view eventName, std::vector<FirebaseParameter> parameters) {
    // The queued copy owns its name, because the caller's string_view may not outlive this call.
    if (_isInitialized) fb::Analytics::LogEvent(eventName, parameters);
    else Push(queuedEvents, FirebaseEvent{std::string(eventName), std::move(parameters)}, "events");
}

void FirebaseManager::SetFirebaseProperty(std::string_view name, std::string_view value) {
    if (_isInitialized) fb::Analytics::SetUserProperty(name, value);
    else Push(queuedProperties, FirebaseProperty{std::string(name), std::string(value)}, "user properties");
}

void FirebaseManager::SetFirebaseUserId(std::string_view userId) {
    if (_isInitialized) fb::Analytics::SetUserId(userId);
    else _userId = userId;
}

void FirebaseManager::LogCrashlytics(std::string_view message) {
    if (_isInitialized) fb::Crashlytics::Log(message);
    else Push(_queuedCrashlyticsLogs, std::string(message), "crash-report lines");
}

void FirebaseManager::SetCrashlyticsCustomKey(std::string_view key, std::string_view value) {
    if (_isInitialized) fb::Crashlytics::SetCustomKey(key, value);
    else Push(_queuedCrashlyticsCustomKeys, std::pair(std::string(key), std::string(value)), "crash-report keys");
}

// Before startup this only leaves a flag, which OnDependencies acts on.
void FirebaseManager::InitializeFirebaseMessaging() {
    if (_isInitialized) SetUpMessaging();
    else _pendingInitializeFirebaseMessaging = true;
}

void FirebaseManager::SetUpMessaging() {
    // Messaging can be asked for through two routes, and this guard keeps the handlers and topic
    // subscriptions from being set up twice.
    if (_firebaseMessagingInitialized) return;
    _firebaseMessagingInitialized = true;
    // Asks only when the platform level is above 32, permission is not yet granted and no earlier
    // refusal is stored. The answer is not awaited: messaging starts below either way.
    if (sdk::DeviceStandIn::PlatformLevel() > 32 && !sdk::DeviceStandIn::IsNotificationPermissionGranted() &&
        !VLMData::IsUserDeniedNotificationPermission()) {
        fb::Messaging::RequestPermissionAsync([](fb::Messaging::PermissionResult result) {
            // A grant needs no record, as the check above asks the device for it. Any other result
            // is stored and prevents the question in later runs.
            if (result == fb::Messaging::PermissionResult::Granted) return;
            VLMMainThreadDispatcher::Enqueue([] { VLMData::SetUserDeniedNotificationPermission(true); });
        });
    }
    fb::Messaging::Start(
        [](std::string token) {
            VLMMainThreadDispatcher::Enqueue([token = std::move(token)] { VDebug::LogDebug("Received Registration Token: " + token); });
        },
        [](std::string from) {
            VLMMainThreadDispatcher::Enqueue([from = std::move(from)] { VDebug::LogDebug("Received a new message from: " + from); });
        });
    fb::Messaging::Subscribe("all");
    // Whole hours, truncated toward zero: +5:30 is 5, -3:30 is -3.
    fb::Messaging::Subscribe("timezone_offset" + std::to_string(FrameworkClock::StandardUtcOffsetSeconds() / 3600));
}

// Caller values replace built-in defaults of the same key and add new ones; the other defaults
// stay. Calling again after startup sends the merged table once more but does not fetch again.
void FirebaseManager::InitializeFirebaseRemoteConfig(const std::map<std::string, RemoteConfigValue>& defaultValues) {
    for (const auto& [key, value] : defaultValues) _defaultRemoteConfigValues[key] = value;
    if (_isInitialized) SetUpRemoteConfig();
    else _pendingInitializeFirebaseRemoteConfig = true;
}

void FirebaseManager::SetUpRemoteConfig() {
    std::map<std::string, std::string> defaults;
    // The service takes text only, so each typed default is converted first.
    for (const auto& [key, value] : _defaultRemoteConfigValues) defaults[key] = TextOf(value);
    fb::RemoteConfig::SetDefaultsAsync(std::move(defaults), [] {
        // Answered on the service's thread: the flag and the fetch belong to the game thread.
        VLMMainThreadDispatcher::Enqueue([] {
            FirebaseManager& self = Instance();
            // From here on the getters ask the service, which already holds the defaults, so a key
            // keeps its value across the switch.
            self._isRemoteConfigReady = true;
            self.FetchRemoteConfig();
        });
    });
}

void FirebaseManager::FetchRemoteConfig() {
    // One fetch per run; the flag is not cleared after a failure.
    if (_fetchStarted) return;
    _fetchStarted = true;
    fb::RemoteConfig::FetchAsync(FETCH_CACHE_EXPIRATION_SECONDS, [](fb::RemoteConfig::FetchResult result) {
        VLMMainThreadDispatcher::Enqueue([result = std::move(result)] {
            Instance().OnFetched(result.completed, int(result.status), result.error);
        });
    });
}

// Sorts the result into three endings: the task did not complete, the fetch succeeded, or it
// completed with another status. Each leads to FinishFetch, which is where listeners learn of it.
void FirebaseManager::OnFetched(bool completed, int statusValue, const std::string& error) {
    auto status = fb::RemoteConfig::LastFetchStatus(statusValue);
    if (!error.empty()) VDebug::LogError("Remote config fetch failed: " + error);
    if (!completed) {
        FinishFetch(false, "task_not_completed");
    } else if (status == fb::RemoteConfig::LastFetchStatus::Success) {
        // Success is announced only after activation, so listeners that read values at once, such
        // as the mediation cache in VLMData, see the fetched ones. The activation result itself is
        // not examined.
        fb::RemoteConfig::ActivateAsync([](bool) {
            VLMMainThreadDispatcher::Enqueue([] { Instance().FinishFetch(true, ""); });
        });
    } else {
        FinishFetch(false, fb::RemoteConfig::ToName(status));
    }
}

void FirebaseManager::FinishFetch(bool success, const std::string& failedReason) {
    // The flag first, the callback second, the event last.
    (success ? _isRemoteConfigFetched : _isRemoteConfigFetchError) = true;
    // Listeners run inside this call and can already see the flag set above.
    OnRemoteConfigFetchCompleted.Invoke(success);
    BuiltinAnalytics::LogRemoteConfigFetchCompleted(success, engine::Time::realtimeSinceStartup(), failedReason);
}

// An unknown key gives an empty string before the service is ready; the other getters give false
// or 0.
std::string FirebaseManager::GetRCStringValue(std::string_view key) const {
    if (_isRemoteConfigReady) return fb::RemoteConfig::GetValue(key).text;
    auto it = _defaultRemoteConfigValues.find(key);
    return it == _defaultRemoteConfigValues.end() ? "" : TextOf(it->second);
}

bool FirebaseManager::GetRCBoolValue(std::string_view key) const {
    if (_isRemoteConfigReady) return fb::RemoteConfig::GetValue(key).AsBool();
    auto it = _defaultRemoteConfigValues.find(key);
    // The default takes the same text conversion as a fetched value, so a default stored as a
    // string is read by the same rules.
    return it != _defaultRemoteConfigValues.end() && AsConfigValue(it->second).AsBool();
}

int64_t FirebaseManager::GetRCLongValue(std::string_view key) const {
    if (_isRemoteConfigReady) return fb::RemoteConfig::GetValue(key).AsLong();
    auto it = _defaultRemoteConfigValues.find(key);
    if (it == _defaultRemoteConfigValues.end()) return 0;
    // Taken directly from the number and cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&it->second)) return int64_t(*d);
    // The text of a bool is "true" or "false", not digits, so it is turned into 1 or 0 before the
    // text route below.
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return AsConfigValue(it->second).AsLong();
}

// Integers, doubles and strings go through text here; only a bool needs its own step.
double FirebaseManager::GetRCDoubleValue(std::string_view key) const {
    if (_isRemoteConfigReady) return fb::RemoteConfig::GetValue(key).AsDouble();
    auto it = _defaultRemoteConfigValues.find(key);
    if (it == _defaultRemoteConfigValues.end()) return 0;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return AsConfigValue(it->second).AsDouble();
}

}  // namespace VelmoraFoundation
