// The package's OpenGL 3 back end of Dear ImGui for desktop GL, calling libGL's entry points
// directly as the engine does (Mesa exports the 3.3 core ones), so no loader of its own.
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include IMGUI_GL3_SOURCE
