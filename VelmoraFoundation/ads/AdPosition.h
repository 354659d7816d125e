#pragma once
// Where a display ad stands, and the native overlay's sizes.

namespace VelmoraFoundation {

enum class AdPosition { Top = 0, Bottom, Center, TopLeft, TopRight, BottomLeft, BottomRight, CenterLeft, CenterRight, Custom };

enum class NativeOverlaySize { Small = 0, Medium };

// A point on the screen in pixels, for `AdPosition::Custom`.
struct AdScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(AdScreenPoint, AdScreenPoint) = default;
};

}  // namespace VelmoraFoundation
