/*
 * Show and Hide run the same sequence: block input, start tweens toward 1 or 0, then book a
 * delayed call of equal length that unblocks. That call does not touch the menu and is not tagged
 * with it, so an animation that replaces another leaves the earlier unblock pending and the block
 * count balanced.
 */
#include "GameLib/BaseUIAnimMenu.h"

#include "GameLib/BlockUI.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace GameLib {

void BaseUIAnimMenu::SerializeFields(engine::Archive& a) {
    a.Field("scaleList", scaleList);
    a.Field("_animDuration", _animDuration);
}

void BaseUIAnimMenu::Show(std::function<void()> callback) {
    BlockUI::Block();
    // Zeroing first makes the pop play in full for nodes that an earlier Show left at full size.
    for (const auto& node : scaleList)
        if (engine::Transform* t = node.Get()) t->SetLocalScale(engine::Vector3(0));
    RunScaleAnim(1, engine::Ease::OutBack);
    engine::Tweens::DelayedCall(_animDuration, [callback = std::move(callback)] {
        if (callback) callback();
        BlockUI::Unblock();
    });
}

void BaseUIAnimMenu::Hide(std::function<void()> callback) {
    BlockUI::Block();
    RunScaleAnim(0, engine::Ease::InBack);
    engine::Tweens::DelayedCall(_animDuration, [callback = std::move(callback)] {
        BlockUI::Unblock();
        if (callback) callback();
    });
}

// Unscaled: menus animate while a rewarded ad holds the game clock at 0.
void BaseUIAnimMenu::RunScaleAnim(float scale, engine::Ease ease) {
    // Comes before the new tweens, which carry the same target and would be killed with the old
    // ones.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(this);
    for (const auto& node : scaleList)
        if (engine::Transform* t = node.Get())
            engine::Tweens::Scale(t, scale, _animDuration).SetEase(ease).SetTarget(this).SetUpdate(true);
    if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>()) {
        // The tween can outlive the group, so its lambdas hold a Ref and test it before use.
        engine::Ref<engine::CanvasGroup> ref = group;
        engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                           [ref](float a) {
                               if (engine::CanvasGroup* g = ref.Get()) g->alpha = a;
                           },
                           scale, _animDuration, this)
            .SetUpdate(true);
    }
}

}  // namespace GameLib
