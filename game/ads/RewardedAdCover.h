#pragma once
// The stand-in rewarded ad on screen: covers everything, counts down on unscaled time and
// reports its outcome when it closes itself.
#include <functional>

#include "GameLib/BaseUIMenu.h"
#include "engine/ui/Text.h"

class RewardedAdCover : public GameLib::BaseUIMenu {
public:
    engine::Ref<engine::Text> countdownText;

    // initParams: the time it stays open (float), whether it closes with the reward (bool),
    // and the outcome (std::function<void(bool)>).
    void Init(const GameLib::MenuParams& initParams) override;
    void Update() override;
    void OnDisable() override;
    SERIALIZE_FIELDS(RewardedAdCover, GameLib::BaseUIMenu);

private:
    void ShowCountdown();

    float _left = 0;
    bool _reward = false;
    std::function<void(bool)> _onClosed;
};
