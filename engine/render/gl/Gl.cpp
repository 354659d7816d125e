/*
 * Drains the pending GL errors into the log, one line each with a symbolic name and the hex code,
 * and reports whether there were none.
 */
#include "engine/render/gl/Gl.h"

#include "engine/core/Log.h"

namespace engine::gl {
namespace {
const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        // The hex code in the log line still identifies a value not listed here.
        default: return "unknown GL error";
    }
}
}  // namespace

bool CheckGlError(std::string_view where) {
    bool clean = true;
    // Bounded: without a current context glGetError may keep answering the same error.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        Log::Error("GL error {} (0x{:04x}) in {}", ErrorName(error), unsigned(error), where);
        clean = false;
    }
    // False also after 16 reads without reaching GL_NO_ERROR.
    return clean;
}

}  // namespace engine::gl
