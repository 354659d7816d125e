#pragma once
// The game's app-open request: the framework's rules unchanged. It is also what the start-up
// cover waits on (installed through UIManager::SetAppOpenAd while it lives): whether the
// default app-open ad is loaded, and a show whose end lifts the cover.
#include <functional>
#include <vector>

#include "GameLib/StartupServices.h"
#include "VelmoraFoundation/ads/show/BaseShowAoaController.h"
#include "engine/core/ServiceSlot.h"

class ShowAppOpenController : public VelmoraFoundation::BaseShowAoaController, public GameLib::IAppOpenAdStatus {
public:
    bool ShouldShowAoa() const override { return true; }
    using BaseShowAoaController::ShowIfAvailable;

    // The start-up cover's side.
    bool IsAdLoaded() const override;
    void ShowIfAvailable(std::function<void()> onAdClosed) override;

    void Awake() override;
    SERIALIZE_FIELDS(ShowAppOpenController, VelmoraFoundation::BaseShowAoaController);

protected:
    void InvokeOnAdClosed() override;

private:
    std::vector<std::function<void()>> _waiting;  // callers of the request being answered
    engine::ServiceRegistration _coverRegistration;
};
