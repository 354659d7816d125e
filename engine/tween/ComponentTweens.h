#pragma once
// One-line colour and fade tweens for the engine's coloured things (UI graphics, canvas groups,
// materials). Each tween targets the object, so it dies with it and Kill(object) stops it.
#include "engine/tween/Tweens.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Material;
}  // namespace engine

namespace engine::Tweens {

Tween ToColor(Graphic* graphic, Color to, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);
// `property` is a colour property of the material ("_Color" by default).
Tween ToColor(Material* material, Color to, float duration, std::string_view property = "_Color");
Tween Fade(Material* material, float alpha, float duration, std::string_view property = "_Color");

}  // namespace engine::Tweens
