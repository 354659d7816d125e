/*
 * Plays the king's talk as one coroutine: Init starts CRTalk, which scales the bubble in, awaits
 * CRTypeLine for each line, scales the bubble out and calls Pop. The tweens are not awaited; waits
 * of the same length keep the coroutine in step with them.
 */
#include "game/ui/KingTalkPopup.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(KingTalkPopup);

namespace {
// The text is UTF-8: a character is a lead byte and its continuation bytes.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// `from` must be the first byte of a character. In "é!", three bytes long, 0 gives 2 and 2 gives
// 3.
size_t NextCharacterEnd(const std::string& text, size_t from) {
    size_t end = from + 1;
    while (end < text.size() && IsContinuation(text[end])) ++end;
    return end;
}

size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (char byte : text)
        if (!IsContinuation(byte)) ++count;
    return count;
}
}  // namespace

void KingTalkPopup::SerializeFields(engine::Archive& a) {
    a.Field("textContent", textContent);
    a.Field("popup", popup);
}

void KingTalkPopup::Init(const GameLib::MenuParams& initParams) {
    BaseUIMenu::Init(initParams);
    const TalkData* talk = initParams.empty() ? nullptr : std::any_cast<TalkData>(&initParams[0]);
    if (!talk) engine::Log::Error("KingTalkPopup: opened without the king's TalkData; the king says nothing");
    // A talk still running from an earlier opening would write to the same label and pop the menu
    // early.
    StopAllCoroutines();
    // The talk is passed by value because the coroutine outlives initParams. An empty talk still
    // scales in and out and reaches Pop.
    StartCoroutine(CRTalk(talk ? *talk : TalkData{}));
}

void KingTalkPopup::Show(std::string text) {
    if (engine::Text* label = textContent.Get()) label->text = std::move(text);
}

// Unscaled, as every menu: the bubble talks on while a rewarded ad holds the game clock.
engine::Routine KingTalkPopup::CRTalk(TalkData talk) {
    Show("");
    engine::Transform* bubble = popup.Get();
    if (bubble) {
        engine::TweenManager::Current()->Kill(bubble);
        bubble->SetLocalScale(engine::Vector3(0));
        engine::Tweens::Scale(bubble, 1.0f, BUBBLE_IN).SetUpdate(true);
    }
    co_await engine::RealSeconds{BUBBLE_IN};
    for (const TalkDataItem& line : talk.steps) {
        co_await CRTypeLine(line.content);
        co_await engine::RealSeconds{LINE_HOLD};
    }
    // The bubble is looked up again, as it may have been destroyed during the waits.
    if ((bubble = popup.Get())) engine::Tweens::Scale(bubble, 0.0f, BUBBLE_OUT).SetUpdate(true);
    co_await engine::RealSeconds{BUBBLE_OUT};
    Pop();
}

engine::Routine KingTalkPopup::CRTypeLine(std::string line) {
    size_t length = CharacterCount(line);
    size_t shownBytes = 0, shownCharacters = 0;
    Show("");
    while (shownBytes < line.size()) {
        shownBytes = NextCharacterEnd(line, shownBytes);
        ++shownCharacters;
        // For "é!" the first step shows two bytes and one space, the second all three bytes and no
        // padding. No wait follows the last character.
        Show(line.substr(0, shownBytes) + std::string(length - shownCharacters, ' '));
        if (shownBytes < line.size()) co_await engine::RealSeconds{CHARACTER_INTERVAL};
    }
}
