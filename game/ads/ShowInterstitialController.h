#pragma once
// The game's interstitial request for a screen: the framework's pacing and ad break, plus the
// game's own analytics ("show interstitial" with the internet state, and a button click when
// the request comes from a button). `onFinished` is the scene-wired list, copied into the
// framework's each time the component is enabled.
#include <string>

#include "VelmoraFoundation/ads/show/BaseShowInterstitialController.h"

class ShowInterstitialController : public VelmoraFoundation::BaseShowInterstitialController {
public:
    engine::CallbackList<> onFinished;
    std::string scenariosInter;  // screen name of the button-click event
    std::string placement;       // placement of the game's own analytics
    float lastTimescale = 1;
    bool isButtonClick = false;

    bool ShouldShowInterstitial() const override;
    // Wired to a button in templates.
    void Show() override;

    void OnEnable() override;
    SERIALIZE_FIELDS(ShowInterstitialController, VelmoraFoundation::BaseShowInterstitialController);

protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
};
