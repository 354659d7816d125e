#pragma once
// The app-open request of a screen: shown when allowed (ShouldShowAoa, the device eligible for
// ads, no full-screen ad within the last 2 s, no consent dialogue in progress) and loaded.
// `_onAdClosed` is raised once per request when it is over: closed, failed or not shown.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CallbackList.h"

namespace VelmoraFoundation {

class BaseShowAoaController : public engine::Component {
public:
    static constexpr int COOLDOWN_SECONDS = 2;

    virtual bool ShouldShowAoa() const { return true; }
    void ShowIfAvailable();

    const std::string& CurrentAdUnitId() const { return _androidAdUnitId; }
    // The device and the moment allow an app-open ad: eligible, past the full-screen cooldown,
    // no consent dialogue in progress.
    static bool AppOpenConditionsHold();
    // Shows the app-open ad of `adUnitId` when one is loaded, reporting the will-show event
    // either way; `onClosed` runs once (at once when nothing was shown).
    static void ShowAppOpen(const std::string& adUnitId, const std::string& placement, std::function<void()> onClosed);

    SERIALIZE_FIELDS(BaseShowAoaController, engine::Component);

protected:
    virtual void InvokeOnAdClosed();

    std::string _placement;
    std::string _androidAdUnitId = "default";
    std::string _iosAdUnitId = "default";
    engine::CallbackList<> _onAdClosed;
};

}  // namespace VelmoraFoundation
