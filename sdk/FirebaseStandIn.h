#pragma once
// Firebase as the framework calls it: the dependency check, Analytics, Crashlytics and Cloud
// Messaging (remote config: RemoteConfigStandIn.h). Asynchronous calls answer on the stand-ins'
// own thread after the "firebase" section's latencyMs. Analytics applies the backend's
// collection rules; a rejected call is recorded with its error code, followed by the
// "firebase_error" event the backend keeps instead.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sdk/Parameter.h"

namespace sdk::firebase {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToName(DependencyStatus status);

namespace App {
// Answers with the "dependencyStatus" setting (a status name).
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
}  // namespace App

namespace Analytics {
// The backend's error codes.
enum Error {
    ACCEPTED = 0,
    INVALID_EVENT_NAME = 2,
    INVALID_PARAMETER_NAME = 3,
    PARAMETER_VALUE_TOO_LONG = 4,
    TOO_MANY_PARAMETERS = 5,
    INVALID_USER_PROPERTY_NAME = 6,
    USER_PROPERTY_VALUE_TOO_LONG = 7,
    RESERVED_EVENT_NAME = 13,
    RESERVED_PARAMETER_NAME = 14,
    RESERVED_USER_PROPERTY_NAME = 15,
};
// The verdict on an event or user property; `offending` gets the name at fault.
int CheckEvent(std::string_view name, std::span<const Parameter> params, std::string* offending = nullptr);
int CheckUserProperty(std::string_view name, std::string_view value);

void LogEvent(std::string_view name, std::span<const Parameter> params);
void SetUserProperty(std::string_view name, std::string_view value);
void SetUserId(std::string_view userId);
void GetAnalyticsInstanceIdAsync(std::function<void(std::string)> done);
}  // namespace Analytics

namespace Crashlytics {
void ReportUncaughtExceptionsAsFatal(bool fatal);
void Log(std::string_view message);
void SetCustomKey(std::string_view key, std::string_view value);
void SetUserId(std::string_view userId);
}  // namespace Crashlytics

namespace Messaging {
enum class PermissionResult { Granted, Denied, DeniedForever };
// Shows the notification prompt; the "messaging.permission" setting answers it ("grant",
// "deny", "denyForever"). A grant is remembered by the device.
void RequestPermissionAsync(std::function<void(PermissionResult)> done);
// Starts delivery: the registration token ("messaging.token") arrives after the latency.
void Start(std::function<void(std::string token)> onToken, std::function<void(std::string from)> onMessage);
void Subscribe(std::string_view topic);
}  // namespace Messaging

}  // namespace sdk::firebase
