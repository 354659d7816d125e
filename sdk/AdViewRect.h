#pragma once
// A banner-type ad on screen (banner, MREC, native overlay) as the network stand-ins draw it:
// a labelled rectangle on an overlay canvas in screen pixels, above the game's menus and
// below full-screen ads. Game thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace sdk::ads {

// Where a view stands; a custom point is its top-left corner, from the screen's top-left.
enum class ViewAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, CenterLeft, CenterRight };

struct ViewRect {
    float x = 0, y = 0;  // the lower-left corner, in pixels from the screen's lower-left
    float width = 0, height = 0;
};

// Device pixels per density-independent pixel.
float DeviceScale();
ViewRect Place(ViewAnchor anchor, float widthPx, float heightPx);
ViewRect PlaceAtPoint(float leftPx, float topPx, float widthPx, float heightPx);

class AdViewRect final : public engine::Component {
public:
    // Builds the view hidden, kept across scene loads.
    static AdViewRect* Create(const std::string& label, engine::Color color);
    void SetRect(ViewRect rect);
    void SetVisible(bool visible);
    const ViewRect& rect() const { return _rect; }

private:
    ViewRect _rect;
};

}  // namespace sdk::ads
