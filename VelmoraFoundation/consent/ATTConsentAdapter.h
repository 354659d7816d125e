#pragma once
// App Tracking Transparency, for the other mobile platform: on this one it answers at once.
#include "VelmoraFoundation/consent/IConsentAdapter.h"

namespace VelmoraFoundation {

class ATTConsentAdapter final : public IConsentAdapter {
public:
    bool IsATTDenied = false;
    void StartConsentProgress() override { _finished.Invoke(); }
};

namespace VLMATTBinding {
enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
template <class Callback>
void RequestTracking(Callback&& callback) {
    callback(AuthorizationStatus::Authorized);
}
inline AuthorizationStatus GetTrackingStatus() { return AuthorizationStatus::Authorized; }
}  // namespace VLMATTBinding

}  // namespace VelmoraFoundation
