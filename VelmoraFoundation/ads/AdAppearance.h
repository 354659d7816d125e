#pragma once
// One screen object's request for a display ad: pushed and popped per owner by the display
// managers. The caller sets `placement` and `adUnitId`.
#include <string>

#include "VelmoraFoundation/ads/AdPosition.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace VelmoraFoundation {

struct AdAppearance {
    engine::Ref<engine::GameObject> ownerObject;
    AdPosition position = AdPosition::Bottom;
    NativeOverlaySize size = NativeOverlaySize::Small;
    engine::Color ctaTextColor;
    engine::Color ctaBackgroundColor;
    bool isShown = false;
    bool showCollapsibleBanner = false;
    std::string placement;
    std::string adUnitId;

    // A native overlay.
    AdAppearance(engine::GameObject* owner, AdPosition pos, NativeOverlaySize overlaySize, engine::Color ctaBackground,
                 engine::Color ctaText, bool show)
        : ownerObject(owner), position(pos), size(overlaySize), ctaTextColor(ctaText), ctaBackgroundColor(ctaBackground),
          isShown(show) {}
    // A banner or MREC at a preset position.
    AdAppearance(engine::GameObject* owner, AdPosition pos, bool show, bool collapsible)
        : ownerObject(owner), position(pos), isShown(show), showCollapsibleBanner(collapsible) {}
    // A banner or MREC at a screen point.
    AdAppearance(engine::GameObject* owner, AdScreenPoint customPosition, bool show, bool collapsible)
        : ownerObject(owner), position(AdPosition::Custom), isShown(show), showCollapsibleBanner(collapsible),
          _customPosition(customPosition) {}

    AdScreenPoint CustomPosition() const { return _customPosition; }

private:
    AdScreenPoint _customPosition;
};

}  // namespace VelmoraFoundation
