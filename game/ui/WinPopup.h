#pragma once
// Opens when every alien of a step is zapped. This version leads on to the next step; the
// coin reward and unlock progress come with the result screens.
#include "engine/ui/Button.h"
#include "game/ui/LevelResultPopup.h"

class WinPopup : public LevelResultPopup {
public:
    engine::Ref<engine::Button> buttonNext;

    void Init(const GameLib::MenuParams& initParams) override;
    // Wired to buttonNext in the template.
    void OnButtonNextClick();
    SERIALIZE_FIELDS(WinPopup, LevelResultPopup);
};
