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
    friend class StaticBatch;
    mutable Ref<MeshFilter> _filter;
    Matrix4x4 _lastPose{0.0f};  // as StaticBatch last saw it
    int _stillFrames = 0;       // rendered frames since it last changed
};

}  // namespace engine
