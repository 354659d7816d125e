#pragma once
// Google's User Messaging Platform as the consent flow calls it. The update answers on the
// stand-ins' own thread; a required form is shown on the game thread (ConsentFormPanel) and
// answers there when the person taps Accept or Decline. The "consent" section: latencyMs,
// updateError (non-empty: the update fails with it), formRequired, formError, and
// autoAnswerSeconds, after which a headless run's form answers itself ("answer": "accept" or
// "decline").
#include <functional>
#include <string>

namespace sdk::ump {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// Each callback gets the error text, empty on success.
namespace ConsentInformation {
void Update(const ConsentRequestParameters& parameters, std::function<void(std::string error)> done);
}
namespace ConsentForm {
void LoadAndShowConsentFormIfRequired(std::function<void(std::string error)> done);
// The last answer given on the form ("" before any).
std::string LastAnswer();
}  // namespace ConsentForm

}  // namespace sdk::ump
