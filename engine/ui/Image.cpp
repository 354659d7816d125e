#include "engine/ui/Image.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    if (sprite.empty()) {
        Log::Warning("Image '{}': SetNativeSize without a sprite", name());
        return;
    }
    std::optional<glm::ivec2> size = Sprites::Size(sprite);
    if (!size) return;
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(Vector2(*size));
}

UiTexture Image::mainTexture() const {
    if (sprite.empty()) return {};
    return {UiTexture::Kind::Sprite, sprite};
}

void Image::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform) return;
    Rect r = rectTransform->rect();
    if (type == Type::Simple) {
        mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, color);
        return;
    }
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        PopulateRadial(mesh, r, amount);
        return;
    }
    // A bar: the filled fraction of the rect, sampling the same fraction of the sprite.
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    Vector2 uvMin(0, 0), uvMax(1, 1);
    if (fillOrigin == 1) uvMin[axis] = 1 - amount;
    else uvMax[axis] = amount;
    mesh.AddQuad(r.min() + uvMin * r.size(), r.min() + uvMax * r.size(), uvMin, uvMax, color);
}

// The sweep is measured in the unit square of the rect, as Unity does, so a full turn covers
// a non-square rect exactly and a quarter ends on a corner's diagonal.
void Image::PopulateRadial(UiMesh& mesh, const Rect& r, float amount) const {
    constexpr float QUARTER = glm::half_pi<float>();
    const float start = -QUARTER + QUARTER * float(fillOrigin);  // 0: straight down
    const float direction = fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 4 * QUARTER;
    auto point = [&](float angle) {
        Vector2 d(std::cos(angle), std::sin(angle));
        Vector2 square = d / std::max(std::abs(d.x), std::abs(d.y));  // on the square's border
        Vector2 uv = (square + Vector2(1, 1)) * 0.5f;
        return UiVertex{r.min() + uv * r.size(), uv, color};
    };
    std::vector<UiVertex> fan{{r.center(), {0.5f, 0.5f}, color}, point(start)};
    // The corners passed on the way: at odd multiples of 45 degrees from straight right.
    float first = direction > 0 ? std::floor((start - QUARTER / 2) / QUARTER) + 1
                                : std::ceil((start - QUARTER / 2) / QUARTER) - 1;
    for (float k = first;; k += direction) {
        float corner = QUARTER / 2 + k * QUARTER;
        if ((corner - start) * direction >= sweep) break;
        fan.push_back(point(corner));
    }
    fan.push_back(point(start + direction * sweep));
    mesh.AddPolygon(fan);
}

void Image::SerializeFields(Archive& archive) {
    archive.Field("sprite", sprite);
    // "type" names the component in a file, so the image type goes by another key.
    EnumField(archive, "imageType", type, {Type::Simple, Type::Filled});
    EnumField(archive, "fillMethod", fillMethod, {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360});
    archive.Field("fillAmount", fillAmount);
    archive.Field("fillClockwise", fillClockwise);
    archive.Field("fillOrigin", fillOrigin);
    int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (archive.IsReading() && (fillOrigin < 0 || fillOrigin >= origins))
        archive.Fail("fillOrigin is " + std::to_string(fillOrigin) + ", expected 0.." + std::to_string(origins - 1));
}

REGISTER_COMPONENT(Image);

}  // namespace engine
