/*
 * Starts the framework from the first component whose Awake finds no live dispatcher, then flushes
 * analytics after each frame's updates and once more on destruction. The live dispatcher is the
 * sign that start-up has happened, and _active marks the component that did it.
 */
#include "VelmoraFoundation/common/VelmoraSDK.h"

#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/consent/VLMConsentManager.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/TypeRegistry.h"
#include "sdk/AnalyticsSink.h"

namespace VelmoraFoundation {

REGISTER_COMPONENT_AS(VelmoraSDK, "VelmoraSDK");

void VelmoraSDK::Awake() {
    if (VLMMainThreadDispatcher::Instance()) return;  // the framework is up already
    _active = true;
    gameObject()->AddComponent<VLMMainThreadDispatcher>();
    // Done before analytics and consent start, so the first-open date and flag are already set for
    // them.
    if (!VLMData::FirstOpenDate()) {
        VLMData::SetFirstOpenDate(FrameworkClock::NowUnixSeconds());
        VLMData::SetIsFirstOpen(true);
    }
    AnalyticsManager::Instance().Initialize();
    VLMConsentManager::Instance().StartConsentProgressInternal();
    engine::DontDestroyOnLoad(gameObject());
}

void VelmoraSDK::LateUpdate() {
    if (_active) sdk::AnalyticsSink::Flush();
}

void VelmoraSDK::OnDestroy() {
    // Covers events recorded since the last LateUpdate; a duplicate skips it.
    if (_active) sdk::AnalyticsSink::Flush();
}

}  // namespace VelmoraFoundation
