/*
 * Checks analytics calls against the limits below, writes the calls to AnalyticsSink and answers
 * asynchronous requests through AnswerThread. Settings are read from the "firebase" section during
 * the call itself and captured in the posted lambda, so a settings change made while an answer is
 * pending does not alter that answer. Checking and recording happen on the caller's thread, while
 * the callbacks run later on the answering thread.
 */
#include "sdk/FirebaseStandIn.h"

#include <cctype>

#include "sdk/AnalyticsSink.h"
#include "sdk/AnswerThread.h"
#include "sdk/DeviceStandIn.h"
#include "sdk/SdkConfig.h"

namespace sdk::firebase {
namespace {
// The limits are inclusive: a text value of 100 characters passes and one of 101 is rejected.
// Names are measured in bytes, text and property values in characters.
constexpr size_t MAX_NAME = 40, MAX_PARAMETERS = 25, MAX_TEXT_VALUE = 100, MAX_PROPERTY_NAME = 24,
                 MAX_PROPERTY_VALUE = 36;

int Latency() {
    Json firebase = SdkConfig::Section("firebase");
    return firebase.value("latencyMs", 0);
}
std::string Setting(const char* key, const char* fallback) {
    Json firebase = SdkConfig::Section("firebase");
    auto it = firebase.find(key);
    // A setting of another type gives the fallback here, whereas value() would throw on it.
    return it != firebase.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// 1–maxLength letters, digits and underscores, starting with a letter.
bool IsValidName(std::string_view name, size_t maxLength) {
    // The empty check has to come before name[0]. The cast keeps bytes above 127 from reaching
    // isalpha as negative numbers, which is undefined behaviour.
    if (name.empty() || name.size() > maxLength || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}
// Case matters and the underscore is part of the prefix: "firebase_initialized" is reserved,
// "Firebase_initialized" and "game_start" are not.
bool IsReserved(std::string_view name) {
    return name.starts_with("firebase_") || name.starts_with("google_") || name.starts_with("ga_");
}
// Characters, not bytes, as the backend counts them.
size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 of
    // "é" count as one character.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Writes to the sink directly: LogEvent would find "firebase_error" reserved, reject it and come
// back here without end.
void RecordRejection(int code, std::string_view offending) {
    const Parameter error[] = {{"firebase_error", int64_t(code)}, {"firebase_error_value", std::string(offending)}};
    AnalyticsSink::Record("firebase", "event", "firebase_error", error);
}
}  // namespace

const char* ToName(DependencyStatus status) {
    // Indexed by the enum value, so the order must match DependencyStatus.
    static constexpr const char* NAMES[] = {"Available", "UnavailableDisabled", "UnavailableInvalid",
                                            "UnavailableMissing", "UnavailablePermission", "UnavailableUpdaterequired",
                                            "UnavailableUpdating", "UnavailableOther"};
    return NAMES[int(status)];
}

void App::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::string wanted = Setting("dependencyStatus", "Available");
    // An unknown status name stays UnavailableOther. The loop stops at that enumerator, so it has
    // to remain the last one.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    for (int i = 0; i <= int(DependencyStatus::UnavailableOther); ++i)
        if (wanted == ToName(DependencyStatus(i))) status = DependencyStatus(i);
    AnswerThread::Post(Latency(), [done = std::move(done), status] { done(status); });
}

int Analytics::CheckEvent(std::string_view name, std::span<const Parameter> params, std::string* offending) {
    auto fail = [&](int code, std::string_view who) {
        if (offending) *offending = who;
        return code;
    };
    // The first broken rule decides: "firebase_x" with 30 parameters gives RESERVED_EVENT_NAME,
    // not TOO_MANY_PARAMETERS. Once the loop is reached, the offending name is the parameter's and
    // no longer the event's.
    if (!IsValidName(name, MAX_NAME)) return fail(INVALID_EVENT_NAME, name);
    if (IsReserved(name)) return fail(RESERVED_EVENT_NAME, name);
    if (params.size() > MAX_PARAMETERS) return fail(TOO_MANY_PARAMETERS, name);
    for (const Parameter& p : params) {
        if (!IsValidName(p.name, MAX_NAME)) return fail(INVALID_PARAMETER_NAME, p.name);
        if (IsReserved(p.name)) return fail(RESERVED_PARAMETER_NAME, p.name);
        // Integers and doubles have no length, so get_if returns null for them and they pass.
        if (auto* text = std::get_if<std::string>(&p.value); text && Utf8Length(*text) > MAX_TEXT_VALUE)
            return fail(PARAMETER_VALUE_TOO_LONG, p.name);
    }
    return ACCEPTED;
}

int Analytics::CheckUserProperty(std::string_view name, std::string_view value) {
    if (!IsValidName(name, MAX_PROPERTY_NAME)) return INVALID_USER_PROPERTY_NAME;
    if (IsReserved(name)) return RESERVED_USER_PROPERTY_NAME;
    if (Utf8Length(value) > MAX_PROPERTY_VALUE) return USER_PROPERTY_VALUE_TOO_LONG;
    return ACCEPTED;
}

void Analytics::LogEvent(std::string_view name, std::span<const Parameter> params) {
    std::string offending;
    // The call is recorded even when rejected, and the error event must follow it.
    // "firebase_initialized" is written with verdict 13, then "firebase_error" with 13 and that
    // name as its parameters.
    int verdict = CheckEvent(name, params, &offending);
    AnalyticsSink::Record("firebase", "event", name, params, verdict);
    if (verdict) RecordRejection(verdict, offending);
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    int verdict = CheckUserProperty(name, value);
    AnalyticsSink::RecordValue("firebase", "user_property", name, value, verdict);
    if (verdict) RecordRejection(verdict, name);
}

void Analytics::SetUserId(std::string_view userId) { AnalyticsSink::RecordValue("firebase", "user_id", "user_id", userId); }

void Analytics::GetAnalyticsInstanceIdAsync(std::function<void(std::string)> done) {
    AnswerThread::Post(Latency(), [done = std::move(done), id = Setting("instanceId", "")] { done(id); });
}

void Crashlytics::ReportUncaughtExceptionsAsFatal(bool fatal) {
    AnalyticsSink::RecordValue("crashlytics", "setting", "report_uncaught_exceptions_as_fatal", fatal ? "true" : "false");
}
void Crashlytics::Log(std::string_view message) { AnalyticsSink::RecordValue("crashlytics", "log", "log", message); }
void Crashlytics::SetCustomKey(std::string_view key, std::string_view value) {
    AnalyticsSink::RecordValue("crashlytics", "custom_key", key, value);
}
void Crashlytics::SetUserId(std::string_view userId) {
    AnalyticsSink::RecordValue("crashlytics", "user_id", "user_id", userId);
}

void Messaging::RequestPermissionAsync(std::function<void(PermissionResult)> done) {
    // The fallback is an empty object because value() throws on anything else; without the
    // "messaging" key the defaults below then apply.
    Json messaging = SdkConfig::Section("firebase").value("messaging", Json::object());
    std::string answer = messaging.value("permission", "grant");
    // Any text other than the two denials counts as a grant, while the sink gets the text as
    // configured.
    PermissionResult result = answer == "deny"          ? PermissionResult::Denied
                              : answer == "denyForever" ? PermissionResult::DeniedForever
                                                        : PermissionResult::Granted;
    AnalyticsSink::RecordValue("messaging", "permission_prompt", "android.permission.POST_NOTIFICATIONS", answer);
    AnswerThread::Post(Latency(), [done = std::move(done), result] {
        // The device learns of the grant before the callback runs, so a callback that asks it sees
        // the new state. A denial leaves the device's state as it was.
        if (result == PermissionResult::Granted) DeviceStandIn::SetNotificationPermissionGranted(true);
        done(result);
    });
}

void Messaging::Start(std::function<void(std::string)> onToken, std::function<void(std::string)>) {
    Json messaging = SdkConfig::Section("firebase").value("messaging", Json::object());
    std::string token = messaging.value("token", "");
    // Without a token there is no answer at all: onToken is not called with an empty text.
    if (onToken && !token.empty()) AnswerThread::Post(Latency(), [onToken = std::move(onToken), token] { onToken(token); });
}

void Messaging::Subscribe(std::string_view topic) { AnalyticsSink::RecordValue("messaging", "subscribe", "topic", topic); }

}  // namespace sdk::firebase
