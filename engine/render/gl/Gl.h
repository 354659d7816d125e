#pragma once
// The one place the renderer includes OpenGL. The engine target defines GL_GLEXT_PROTOTYPES
// and Mesa's libGL exports the 3.3 core entry points, so no loader is needed.
#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

namespace engine::gl {

// Logs every pending GL error with `where` for context; true when there was none.
bool CheckGlError(std::string_view where);

}  // namespace engine::gl
