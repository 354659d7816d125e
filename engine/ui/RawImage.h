#pragma once
// Shows any texture (Unity's RawImage): the game's 3D stages and scanner views are render
// textures shown through one. The texture is set in code and not saved; without one (or once it
// is destroyed) the rect is drawn in plain colour. Its GL copy is looked up at every draw, so a
// resized or recreated render texture shows as it is now.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    // The part of the texture shown: x, y, width, height in UV (origin bottom left).
    Vector4 uvRect{0, 0, 1, 1};

    Texture* texture() const { return _texture.Get(); }
    void SetTexture(Texture* texture) { _texture = texture; }

    void PopulateMesh(UiMesh& mesh) const override;
    UiTexture mainTexture() const override;
    SERIALIZE_FIELDS(RawImage, Graphic);

private:
    Ref<Texture> _texture;
};

}  // namespace engine
