/*
 * Answers the consent flow from the "consent" settings. A successful Update stores whether a form
 * is required, and LoadAndShowConsentFormIfRequired reads that flag, so Update has to answer
 * first: before that the flag is false and no form appears. The form's answer is kept for
 * LastAnswer.
 */
#include "sdk/UmpStandIn.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Device.h"
#include "sdk/AnswerThread.h"
#include "sdk/ConsentFormPanel.h"
#include "sdk/SdkConfig.h"

namespace sdk::ump {
namespace {
// Guards the two values below, which callers, the answer thread and the game thread all reach.
std::mutex g_mutex;
std::string g_lastAnswer;
bool g_formRequired = false;  // as the last successful update said
}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters&, std::function<void(std::string)> done) {
    Json consent = SdkConfig::Section("consent");
    std::string error = consent.value("updateError", "");
    bool required = consent.value("formRequired", true);
    AnswerThread::Post(consent.value("latencyMs", 0), [done = std::move(done), error, required] {
        // A failed update leaves the flag from the last successful one in place.
        if (error.empty()) {
            std::lock_guard lock(g_mutex);
            g_formRequired = required;
        }
        // Called after the lock's scope has ended, so the callback may call back into this
        // namespace without deadlocking on g_mutex.
        done(error);
    });
}

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::string)> done) {
    Json consent = SdkConfig::Section("consent");
    std::string error = consent.value("formError", "");
    bool required;
    {
        std::lock_guard lock(g_mutex);
        required = g_formRequired;
    }
    int latency = consent.value("latencyMs", 0);
    // A configured formError is reported even when no form is required; with no error, the
    // unneeded form counts as success.
    if (!required || !error.empty()) {
        AnswerThread::Post(latency, [done = std::move(done), error] { done(error); });
        return;
    }
    // The form loads on the service's thread and is shown on the game thread, which then waits
    // for the person (or, headless, for the panel to answer itself).
    AnswerThread::Post(latency, [done = std::move(done), seconds = consent.value("autoAnswerSeconds", 1.0),
                                 answer = consent.value("answer", "accept")]() mutable {
        // Both lambdas are mutable so that done and answer can be moved onward; in a const lambda
        // the moves would turn into copies.
        engine::PostToMainThread([done = std::move(done), seconds, answer = std::move(answer)]() mutable {
            ConsentFormPanel::Show(
                [done = std::move(done)](const std::string& choice) {
                    // Closing without a choice is an error and leaves the previous answer
                    // standing.
                    if (choice.empty()) {
                        done("the consent form was closed without an answer");
                        return;
                    }
                    {
                        std::lock_guard lock(g_mutex);
                        g_lastAnswer = choice;
                    }
                    engine::Log::Info("consent form answered: {}", choice);
                    done("");
                },
                seconds, std::move(answer), engine::Device::IsHeadless());
        });
    });
}

std::string ConsentForm::LastAnswer() {
    std::lock_guard lock(g_mutex);
    return g_lastAnswer;
}

}  // namespace sdk::ump
