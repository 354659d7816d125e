#pragma once
// The king's lines in a king level: authored per scene on the king character, read by the win
// sequence (Character::KingTalkData) and typed out by the "KingTalkPopup" menu.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/serial/Archive.h"

struct TalkDataItem {
    std::string content;  // one line of speech

    void Serialize(engine::Archive& a) { a.Field("content", content); }
};

struct TalkData {
    std::vector<TalkDataItem> steps;  // in speaking order

    void Serialize(engine::Archive& a) { a.Field("steps", steps); }
};

class KingTalkScript : public engine::Component {
public:
    TalkData talkData;

    SERIALIZE_FIELDS(KingTalkScript, engine::Component);
};
