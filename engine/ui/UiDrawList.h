#pragma once
// The triangles of one or more canvases in draw order, in world space, cut into batches that
// share a texture and a clip rect (one draw call each). Untextured graphics join the text
// beside them, sampling the font atlas's solid block. Built without a GL context.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
struct GroupState;

struct UiDrawVertex {
    Vector3 position{0, 0, 0};
    Vector2 uv{0, 0};
    Color color;
};

struct UiBatch {
    UiTexture texture;
    uint32_t vertexStart = 0;
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    // Normalised device coordinates: min x, min y, max x, max y. None: not clipped.
    std::optional<Vector4> clip;
};

class UiDrawList {
public:
    std::vector<UiDrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear();
    // Appends the canvas's visible graphics: hierarchy order, later siblings on top; inactive
    // objects, disabled graphics, graphics of zero alpha or of zero width or height and fully
    // transparent groups are left out; children of a mask are clipped to its bounds as seen
    // through `worldToClip`.
    void AddCanvas(const Canvas& canvas, const Matrix4x4& worldToClip);

private:
    void AddObject(const GameObject& object, const GroupState& above, const std::optional<Vector4>& clip);
    void AddGraphic(const Graphic& graphic, float alpha, const std::optional<Vector4>& clip);

    Matrix4x4 _worldToClip{1.0f};
    UiMesh _mesh;  // reused between graphics
};

}  // namespace engine
