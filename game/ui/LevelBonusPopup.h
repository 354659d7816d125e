#pragma once
// The bonus-level offer after the third step of a level: play the bonus level or skip it.
#include "engine/ui/Button.h"
#include "game/ui/LevelResultPopup.h"

class LevelBonusPopup : public LevelResultPopup {
public:
    engine::Ref<engine::Button> buttonTryAgain;  // play the bonus level
    engine::Ref<engine::Button> skipBtn;

    void Init(const GameLib::MenuParams& initParams) override;
    // Wired in the template.
    void OnButtonTryLevelBonus();
    // Skipping at step index 2 continues at step index 4 (this step, then NextLevel's).
    void Skip();
    SERIALIZE_FIELDS(LevelBonusPopup, LevelResultPopup);

private:
    void SetButtonsInteractable(bool interactable);
};
