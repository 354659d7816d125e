/*
 * Adapts coloured objects to the general tweens: each function wraps its pointer in a Ref, builds
 * a getter and a setter around it, and passes the same Ref on as the tween's target.
 */
#include "engine/tween/ComponentTweens.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::Tweens {

Tween ToColor(Graphic* graphic, Color to, float duration) {
    Ref<Graphic> ref = graphic;
    // Picks the overload that takes a getter and a setter, so this is not a recursive call.
    return ToColor([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, to, duration, ref);
}

Tween Fade(Graphic* graphic, float alpha, float duration) {
    Ref<Graphic> ref = graphic;
    return Fade([ref] { return ref->color; }, [ref](Color c) { ref->color = c; }, alpha, duration, ref);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    Ref<CanvasGroup> ref = group;
    // A group's alpha is a plain number, so it goes through To and needs no colour.
    return To([ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, alpha, duration, ref);
}

Tween ToColor(Material* material, Color to, float duration, std::string_view property) {
    Ref<Material> ref = material;
    // The closures outlive this call, and the view's text may not, so each keeps its own copy of
    // the name.
    std::string name(property);
    return ToColor([ref, name] { return ref->GetColor(name); }, [ref, name](Color c) { ref->SetColor(name, c); },
                   to, duration, ref);
}

Tween Fade(Material* material, float alpha, float duration, std::string_view property) {
    Ref<Material> ref = material;
    std::string name(property);
    return Fade([ref, name] { return ref->GetColor(name); }, [ref, name](Color c) { ref->SetColor(name, c); },
                alpha, duration, ref);
}

}  // namespace engine::Tweens
