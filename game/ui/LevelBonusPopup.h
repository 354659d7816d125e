#pragma once
// The bonus-level offer after the third step of a level: play the bonus level or skip it.
#include "engine/ui/Button.h"
#include "game/ui/LevelResultPopup.h"

class CoinHolder;

class LevelBonusPopup : public LevelResultPopup {
public:
    engine::Ref<engine::Button> buttonTryAgain;  // play the bonus level
    engine::Ref<engine::Button> skipBtn;
    engine::Ref<CoinHolder> coinHolder;

    void Init(const GameLib::MenuParams& initParams) override;
    // Wired in the template; once either is chosen, both refuse further taps.
    void OnButtonTryLevelBonus();
    // Skipping at step index 2 continues at step index 4 (this step, then NextLevel's).
    void Skip();
    SERIALIZE_FIELDS(LevelBonusPopup, LevelResultPopup);

private:
    void SetButtonsInteractable(bool interactable);
    // False when a choice is already made; else makes it: the buttons go dead, a click sounds.
    bool Choose();

    bool _chosen = false;
};
