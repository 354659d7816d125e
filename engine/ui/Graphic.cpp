/*
 * Gives a drawn UI component its default shape, one quad over the whole rect with the full
 * texture.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RequireRectTransform(*this); }

void Graphic::SerializeFields(Archive& archive) {
    archive.Field("color", color);
    archive.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return RectTransformOf(gameObject()); }

void Graphic::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rect = rectTransform();
    // Awake checks for the RectTransform; here its absence just means no geometry.
    if (!rect) return;
    Rect r = rect->rect();
    mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, color);
}

}  // namespace engine
