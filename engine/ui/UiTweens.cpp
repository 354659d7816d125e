/*
 * Adapts a graphic's colour and a canvas group's alpha to the general tweens by supplying a
 * getter, a setter and the object as target. The lambdas capture a Ref by value, so they hold no
 * raw pointer while the tween runs.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::Tweens {

Tween ToColor(Graphic* graphic, Color to, float duration) {
    Ref<Graphic> ref = graphic;
    return ToColor([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, to, duration, ref);
}

Tween Fade(Graphic* graphic, float alpha, float duration) {
    Ref<Graphic> ref = graphic;
    return Fade([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, alpha, duration, ref);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    Ref<CanvasGroup> ref = group;
    return To([ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, alpha, duration, ref);
}

}  // namespace engine::Tweens
