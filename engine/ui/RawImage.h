#pragma once
// Shows any texture (Unity's RawImage): the game's 3D stages and scanner views are render
// targets shown through one. The texture is set in code and not saved; without one the rect is
// drawn in plain colour.
#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // The part of the texture shown: x, y, width, height in UV (origin bottom left).
    Vector4 uvRect{0, 0, 1, 1};

    // The texture must outlive its use here (a RenderTarget's colorTexture() keeps its address
    // across Resize).
    const gl::Texture* texture() const { return _texture; }
    void SetTexture(const gl::Texture* texture) { _texture = texture; }

    void PopulateMesh(UiMesh& mesh) const override;
    UiTexture mainTexture() const override;
    void Serialize(Archive& archive) override;

private:
    const gl::Texture* _texture = nullptr;
};

}  // namespace engine
