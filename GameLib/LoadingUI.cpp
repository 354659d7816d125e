/*
 * Fades the cover through its canvas group's alpha, with the cover as the tween target so that
 * Show and Hide can cancel each other's fade. Show opens the menu before it changes the alpha,
 * while Hide closes it in the tween's completion, once the picture is gone. Without a tween
 * manager both act at once.
 */
#include "GameLib/LoadingUI.h"

#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace GameLib {

REGISTER_COMPONENT_AS(LoadingUI, "LoadingUI");

LoadingUI* LoadingUI::I() {
    if (LoadingUI* live = i.Get()) return live;
    auto* built = dynamic_cast<LoadingUI*>(UIManager::Push(IDENTIFIER));
    if (!built) return nullptr;
    i = built;
    built->Pop();
    return built;
}

void LoadingUI::SerializeFields(engine::Archive& a) {
    a.Field("canvasGroup", canvasGroup);
}

void LoadingUI::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void LoadingUI::Show(bool isSmooth, std::function<void()> callback) {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    // Dropping a fade-out also drops its completion, which would otherwise close the cover just
    // shown.
    if (tweens) tweens->Kill(this);
    // Already open (fading out): keep this instance rather than build a second cover.
    if (!gameObject()->activeSelf()) UIManager::Push(UIIdentifier);
    if (!isSmooth || !tweens) {
        SetAlpha(1);
        if (callback) callback();
        return;
    }
    // A smooth Show starts again from 0 even when it interrupts a fade-out at, say, 0.4.
    SetAlpha(0);
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    engine::Tweens::To([group] { return group ? group->alpha : 1.0f; },
                       [group](float a) {
                           if (engine::CanvasGroup* g = group.Get()) g->alpha = a;
                       },
                       1.0f, FADE_DURATION, this)
        .SetUpdate(true)
        .OnComplete(std::move(callback));
}

void LoadingUI::Hide() {
    engine::TweenManager* tweens = engine::TweenManager::Current();
    if (!tweens) {
        Pop();
        return;
    }
    // Stops a fade-in still running, so that two tweens do not write the same alpha; the fade-out
    // then starts from the value reached.
    tweens->Kill(this);
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    engine::Ref<LoadingUI> self = this;
    engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                       [group](float a) {
                           if (engine::CanvasGroup* g = group.Get()) g->alpha = a;
                       },
                       0.0f, FADE_DURATION, this)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (LoadingUI* cover = self.Get()) cover->Pop();
        });
}

}  // namespace GameLib
