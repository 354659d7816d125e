/*
 * Sets the depth, culling and blending state, partly through the gl::state functions and partly by
 * direct GL calls.
 */
#include "engine/render/gl/Conventions.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

void ApplyDefaultRenderState() {
    state::SetDepthTest(true);
    // Less-or-equal lets a surface drawn again at the same depth pass.
    glDepthFunc(GL_LEQUAL);
    state::SetDepthWrite(true);
    state::SetCullFace(true);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    state::SetBlend(state::Blend::Off);
}

}  // namespace engine::gl
