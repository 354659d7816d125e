#pragma once
// One-line colour and fade tweens for materials. Each tween targets the material, so it dies
// with it and Kill(material) stops it.
#include <string_view>

#include "engine/tween/Tweens.h"

namespace engine {
class Material;
}  // namespace engine

namespace engine::Tweens {

// `property` is a colour property of the material ("_Color" by default).
Tween ToColor(Material* material, Color to, float duration, std::string_view property = "_Color");
Tween Fade(Material* material, float alpha, float duration, std::string_view property = "_Color");

}  // namespace engine::Tweens
