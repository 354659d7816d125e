/*
 * Reuses the object's Image or adds one, because a raycast target needs a graphic even when its
 * alpha is 0.
 */
#include "GameLib/SystemLoadingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace GameLib {

void SystemLoadingPopup::Awake() {
    engine::Image* target = gameObject()->GetComponent<engine::Image>();
    if (!target) target = gameObject()->AddComponent<engine::Image>();
    target->color = engine::Color{0, 0, 0, 0};
    target->raycastTarget = true;
}

}  // namespace GameLib
