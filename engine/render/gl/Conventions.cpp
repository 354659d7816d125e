#include "engine/render/gl/Conventions.h"

#include "engine/render/gl/Gl.h"

namespace engine::gl {

void ApplyDefaultRenderState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
