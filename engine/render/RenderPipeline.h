#pragma once
// One frame of the scene: every enabled camera in order, each gathering the renderers it sees,
// opaque draws grouped by shader and material, then the others back to front. Used through
// Renderer::RenderFrame.
#include <functional>
#include <glm/vec2.hpp>

#include "engine/core/MathTypes.h"

namespace engine {

class Camera;

class RenderPipeline {
public:
    static void Render(glm::ivec2 drawableSize);
    // Counts the frames drawn; 0 while none is being drawn. What is computed once a frame for
    // every pass (bone matrices) is keyed by it.
    static uint64_t drawingFrame() { return _drawing ? _frame : 0; }
    // The frame being drawn, or the last one drawn.
    static uint64_t frame() { return _frame; }

    // Called at the end of each camera's pass, its target and viewport still bound: what else
    // that camera sees (the UI's world-space and camera canvases) draws here, depth-tested
    // against the pass.
    static inline std::function<void(Camera& camera, const Matrix4x4& viewProjection)> afterCamera;

private:
    static void RenderCamera(Camera& camera, glm::ivec2 drawableSize);

    static inline uint64_t _frame = 0;
    static inline bool _drawing = false;
};

}  // namespace engine
