#pragma once
// One frame of the scene: every enabled camera in order, each gathering the renderers it sees,
// opaque draws grouped by shader and material, then the others back to front. Used through
// Renderer::RenderFrame.
#include <glm/vec2.hpp>

namespace engine {

class Camera;

class RenderPipeline {
public:
    static void Render(glm::ivec2 drawableSize);

private:
    static void RenderCamera(Camera& camera, glm::ivec2 drawableSize);
};

}  // namespace engine
