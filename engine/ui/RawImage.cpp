/*
 * Stretches the uvRect part of a texture over the whole rect, with an empty UiTexture while there
 * is no GPU texture to show.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    Rect r = rect->rect();
    Vector2 uvMin(uvRect.x, uvRect.y);
    // uvRect holds a size but AddQuad takes corners: (0.5, 0, 0.5, 1) samples u from 0.5 to 1.
    mesh.AddQuad(r.min(), r.max(), uvMin, uvMin + Vector2(uvRect.z, uvRect.w), color);
}

UiTexture RawImage::mainTexture() const {
    Texture* texture = _texture.Get();
    const gl::Texture* gpu = texture ? texture->GpuTexture() : nullptr;
    if (!gpu) return {};
    return {UiTexture::Kind::Texture, {}, gpu};
}

void RawImage::SerializeFields(Archive& archive) {
    archive.Field("uvRect", uvRect);
}

REGISTER_COMPONENT(RawImage);

}  // namespace engine
