#pragma once
// A sprite, or a plain colour without one (Unity's Image). Filled images show a part of the
// sprite: a horizontal or vertical bar, or a radial sweep (progress rings, cooldowns).
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    std::string sprite;  // resource path of the image file, empty for none (white)
    Type type = Type::Simple;  // saved as "imageType"
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;

    // Sizes the rect to the sprite's pixels (in canvas units), collapsing stretched anchors.
    void SetNativeSize();

    void PopulateMesh(UiMesh& mesh) const override;
    UiTexture mainTexture() const override;
    SERIALIZE_FIELDS(Image, Graphic);

private:
    void PopulateRadial(UiMesh& mesh, const Rect& rect, float amount) const;
};

}  // namespace engine
