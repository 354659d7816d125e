/*
 * Builds material tweens from the generic getter and setter ones. The lambdas hold their own
 * std::string of the property, since they run after the call, when the caller's string_view may
 * have expired.
 */
#include "engine/render/MaterialTweens.h"

#include <string>

#include "engine/render/Material.h"

namespace engine::Tweens {

Tween ToColor(Material* material, Color to, float duration, std::string_view property) {
    Ref<Material> ref = material;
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
