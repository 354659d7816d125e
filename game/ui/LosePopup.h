#pragma once
// Opens when a human is zapped (or the player is shot): offers to try the step again.
#include "engine/ui/Button.h"
#include "game/ui/LevelResultPopup.h"

class CoinHolder;

class LosePopup : public LevelResultPopup {
public:
    engine::Ref<engine::Button> buttonTryAgain;
    engine::Ref<CoinHolder> coinHolder;

    void Init(const GameLib::MenuParams& initParams) override;
    // Wired to buttonTryAgain in the template; a second tap does nothing.
    void OnButtonTryAgain();
    SERIALIZE_FIELDS(LosePopup, LevelResultPopup);
};
