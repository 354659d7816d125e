#pragma once
// Opens when a human is zapped (or the player is shot): offers to try the step again.
#include "engine/ui/Button.h"
#include "game/ui/LevelResultPopup.h"

class LosePopup : public LevelResultPopup {
public:
    engine::Ref<engine::Button> buttonTryAgain;

    void Init(const GameLib::MenuParams& initParams) override;
    // Wired to buttonTryAgain in the template.
    void OnButtonTryAgain();
    SERIALIZE_FIELDS(LosePopup, LevelResultPopup);
};
