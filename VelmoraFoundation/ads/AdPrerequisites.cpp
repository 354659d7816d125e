/*
 * Polls two conditions once per frame, one after the other, and lets the awaiting routine go on
 * when each was met or ran out of time. A timeout is not reported, so callers must cope with a
 * configuration or consent that never arrived.
 */
#include "VelmoraFoundation/ads/AdPrerequisites.h"

#include "VelmoraFoundation/consent/VLMConsentManager.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "engine/core/Time.h"

namespace VelmoraFoundation::AdPrerequisites {
namespace {
bool RemoteConfigAnswered() {
    const FirebaseManager& firebase = FirebaseManager::Instance();
    return firebase.IsRemoteConfigFetched() || firebase.IsRemoteConfigFetchError();
}
bool ConsentCompleted() { return VLMConsentManager::Instance().IsConsentCompleted(); }
}  // namespace

engine::Routine WaitForAll() {
    float elapsed = 0;
    while (!RemoteConfigAnswered()) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        if (elapsed > STEP_TIMEOUT) break;
    }
    // Starts again from zero, so consent gets its full wait even when the configuration used up
    // all of its own.
    elapsed = 0;
    while (!ConsentCompleted()) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
        if (elapsed > STEP_TIMEOUT) break;
    }
}

}  // namespace VelmoraFoundation::AdPrerequisites
