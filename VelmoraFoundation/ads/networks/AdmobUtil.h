#pragma once
// AdMob's anchors for the framework's positions (AdMob has no centre-left or centre-right:
// those, and custom points, anchor at the centre).
#include "VelmoraFoundation/ads/AdPosition.h"
#include "sdk/AdmobStandIn.h"

namespace VelmoraFoundation::AdmobUtil {

constexpr sdk::admob::AdPosition ConvertPosition(AdPosition position) {
    using A = sdk::admob::AdPosition;
    switch (position) {
        case AdPosition::Top: return A::Top;
        case AdPosition::Bottom: return A::Bottom;
        case AdPosition::TopLeft: return A::TopLeft;
        case AdPosition::TopRight: return A::TopRight;
        case AdPosition::BottomLeft: return A::BottomLeft;
        case AdPosition::BottomRight: return A::BottomRight;
        default: return A::Center;
    }
}

}  // namespace VelmoraFoundation::AdmobUtil
