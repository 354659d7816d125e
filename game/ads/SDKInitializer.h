#pragma once
// Starts the framework's services one frame apart once VelmoraSDK has done its start-up: the
// app-open ad manager, Firebase with messaging, the attribution manager, the rewarded and
// interstitial ad managers, then the game's remote-config defaults. It also connects the
// game's level flow and start-up cover to the framework.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSlot.h"

class SDKInitializer : public engine::Component {
public:
    void Awake() override;

private:
    engine::Routine CRStart();

    // The game's analytics and the fetch status stay installed while this component lives.
    engine::ServiceRegistration _tracking, _remoteConfig;
};
