#pragma once
// The king's speech bubble at the end of a king level: it pops in, types each line of the
// king's TalkData one character at a time, holds it, and pops out; then the popup closes, which
// the win sequence waits for. A line being typed is padded with spaces to its full length, so
// its layout does not move while it grows.
//
// Template fields: "textContent", "popup" (the bubble that scales in and out).
#include <string>

#include "GameLib/BaseUIMenu.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/KingTalkScript.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class KingTalkPopup : public GameLib::BaseUIMenu {
public:
    static constexpr float BUBBLE_IN = 0.2f;
    static constexpr float CHARACTER_INTERVAL = 0.02f;
    static constexpr float LINE_HOLD = 1.5f;
    static constexpr float BUBBLE_OUT = 0.3f;

    engine::Ref<engine::Text> textContent;
    engine::Ref<engine::Transform> popup;

    // The first parameter is the king's TalkData; anything else talks nothing (logged).
    void Init(const GameLib::MenuParams& initParams) override;
    SERIALIZE_FIELDS(KingTalkPopup, GameLib::BaseUIMenu);

private:
    engine::Routine CRTalk(TalkData talk);
    engine::Routine CRTypeLine(std::string line);
    void Show(std::string text);
};
