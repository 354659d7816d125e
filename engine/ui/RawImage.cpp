#include "engine/ui/RawImage.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    Rect r = rect->rect();
    Vector2 uvMin(uvRect.x, uvRect.y);
    mesh.AddQuad(r.min(), r.max(), uvMin, uvMin + Vector2(uvRect.z, uvRect.w), color);
}

UiTexture RawImage::mainTexture() const {
    if (!_texture) return {};
    return {UiTexture::Kind::Texture, {}, _texture};
}

void RawImage::Serialize(Archive& archive) {
    Graphic::Serialize(archive);
    archive.Field("uvRect", uvRect);
}

REGISTER_COMPONENT(RawImage);

}  // namespace engine
