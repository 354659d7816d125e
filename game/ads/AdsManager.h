#pragma once
// The game's persistent ad watcher: shows the no-internet panel while the device has no
// network (checked at start and every 5 s of real time; a panel already right is left alone),
// and asks for an app-open ad when the player comes back after at least 10 s in the
// background, unless an ad of the default full-screen managers is on screen.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class ShowAppOpenController;

class AdsManager : public engine::Component {
public:
    static constexpr float CHECK_INTERVAL_SECONDS = 5;
    static constexpr float MIN_BACKGROUND_SECONDS = 10;

    static AdsManager* I();

    float timeStartUp = 0;  // real time since start-up when the game last went to the background
    float timeOpenApp = 0;  // and when it last came back
    engine::Ref<ShowAppOpenController> showAppOpenController;
    engine::Ref<engine::GameObject> NoInternetPanel;

    static bool isConnectedInternet();
    void CheckConnectInternet();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(AdsManager, engine::Component);

private:
    engine::Routine CRWatchInternet();
    void OnApplicationPause(bool paused);

    engine::EventHandle _pauseHandle;
};
