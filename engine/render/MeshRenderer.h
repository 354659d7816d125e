#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (see Renderer.h).
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    // The filter's mesh, or null.
    Mesh* mesh() const;

protected:
    std::optional<gl::Bounds> WorldBounds() override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

private:
    mutable Ref<MeshFilter> _filter;
};

}  // namespace engine
