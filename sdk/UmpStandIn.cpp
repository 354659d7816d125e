/*
 * Answers consent calls from the "consent" settings. A successful update stores whether a form is
 * required, and the form call uses that flag to decide whether an answer is recorded, so the
 * update has to have answered first.
 */
#include "sdk/UmpStandIn.h"

#include <mutex>

#include "engine/core/Log.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"

namespace sdk::ump {
namespace {
std::mutex g_mutex;
std::string g_lastAnswer;
bool g_formRequired = false;  // as the last successful update said
}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters&, std::function<void(std::string)> done) {
    Json consent = SdkConfig::Section("consent");
    std::string error = consent.value("updateError", "");
    bool required = consent.value("formRequired", true);
    AnswerThread::Post(consent.value("latencyMs", 0), [done = std::move(done), error, required] {
        // A failed update keeps the earlier flag. The lock ends before done runs, so the callback
        // can go straight on to the form, which takes the same mutex.
        if (error.empty()) {
            std::lock_guard lock(g_mutex);
            g_formRequired = required;
        }
        done(error);
    });
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::string)> done) {
    Json consent = SdkConfig::Section("consent");
    std::string error = consent.value("formError", "");
    std::string answer = consent.value("answer", "accept");
    bool required;
    {
        std::lock_guard lock(g_mutex);
        required = g_formRequired;
    }
    int latency = consent.value("latencyMs", 0);
    // Only a form that really shows waits for its answer: latency 50 and 1.5 seconds give 1550 ms.
    if (required && error.empty()) latency += int(consent.value("autoAnswerSeconds", 1.0) * 1000);
    AnswerThread::Post(latency, [done = std::move(done), error, answer, required] {
        // Otherwise LastAnswer keeps its previous value.
        if (required && error.empty()) {
            std::lock_guard lock(g_mutex);
            g_lastAnswer = answer;
        }
        done(error);
    });
}

std::string ConsentForm::LastAnswer() {
    std::lock_guard lock(g_mutex);
    return g_lastAnswer;
}

}  // namespace sdk::ump
