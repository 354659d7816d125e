#pragma once
// One-line colour and fade tweens for UI graphics and canvas groups. Each tween targets the
// object, so it dies with it and Kill(object) stops it.
#include "engine/tween/Tweens.h"

namespace engine {
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace engine::Tweens {

Tween ToColor(Graphic* graphic, Color to, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);

}  // namespace engine::Tweens
