/*
 * Animates the end-of-step popups and holds input back while they close. PopIn grows the nodes,
 * CloseThen shrinks them and then calls Pop and the follow-up, and each Block is paired with a
 * delayed Unblock.
 */
#include "game/ui/LevelResultPopup.h"

#include "GameLib/BlockUI.h"
#include "engine/serial/Archive.h"
#include "engine/tween/Tweens.h"

using GameLib::BlockUI;

void LevelResultPopup::SerializeFields(engine::Archive& a) {
    a.Field("listScale", listScale);
}

void LevelResultPopup::Pop() {
    BlockUI::Block();
    BaseUIMenu::Pop();
    engine::Tweens::DelayedCall(ANIM_DURATION, BlockUI::Unblock);
}

void LevelResultPopup::PopIn() {
    for (const auto& node : listScale)
        if (engine::Transform* t = node.Get()) {
            t->SetLocalScale(engine::Vector3(0));
            engine::Tweens::Scale(t, 1.0f, ANIM_DURATION).SetEase(engine::Ease::OutBack).SetUpdate(true);
        }
}

void LevelResultPopup::CloseThen(std::function<void()> then) {
    BlockUI::Block();  // released when the shrink ends
    for (const auto& node : listScale)
        if (engine::Transform* t = node.Get())
            engine::Tweens::Scale(t, 0.0f, ANIM_DURATION).SetEase(engine::Ease::InBack).SetUpdate(true);
    engine::Ref<LevelResultPopup> self = this;
    engine::Tweens::DelayedCall(ANIM_DURATION, [self, then = std::move(then)] {
        BlockUI::Unblock();
        // Pop blocks again at once: after a tap at 0 s, input is freed at 0.5 s, blocked again
        // here and freed at 1 s. The follow-up runs even if the popup is already gone.
        if (LevelResultPopup* popup = self.Get()) popup->Pop();
        if (then) then();
    });
}
