#pragma once
// A polyline drawn as a ribbon that turns to face each camera, Unity's LineRenderer: widths
// and colours go from the start to the end, u runs along the line. Without a material it is
// drawn with a white Transparent one.
//
// Scene fields: those of Renderer, "positions", "startWidth", "endWidth", "startColor",
// "endColor", "useWorldSpace" (else positions are in this object's space), "loop".
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Mesh.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return int(positions.size()); }
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;

    SERIALIZE_FIELDS(LineRenderer, Renderer);

protected:
    std::optional<gl::Bounds> WorldBounds() override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

private:
    // The points in world space, the first repeated at the end when looping.
    std::vector<Vector3> WorldPoints() const;

    GpuSlot<gl::Mesh> _gpu{GpuKind::Mesh};
};

}  // namespace engine
