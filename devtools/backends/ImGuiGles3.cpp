// The package's OpenGL 3 back end of Dear ImGui compiled for OpenGL ES 3.0, under names of its
// own so that it sits beside the desktop build (ImGuiGl3.cpp) in one library.
#include "devtools/backends/ImGuiGles3.h"

#define IMGUI_IMPL_OPENGL_ES3
#define ImGui_ImplOpenGL3_Data ImGui_ImplOpenGLES3_Data
#define ImGui_ImplOpenGL3_Init ImGui_ImplOpenGLES3_Init
#define ImGui_ImplOpenGL3_Shutdown ImGui_ImplOpenGLES3_Shutdown
#define ImGui_ImplOpenGL3_NewFrame ImGui_ImplOpenGLES3_NewFrame
#define ImGui_ImplOpenGL3_RenderDrawData ImGui_ImplOpenGLES3_RenderDrawData
#define ImGui_ImplOpenGL3_CreateFontsTexture ImGui_ImplOpenGLES3_CreateFontsTexture
#define ImGui_ImplOpenGL3_DestroyFontsTexture ImGui_ImplOpenGLES3_DestroyFontsTexture
#define ImGui_ImplOpenGL3_CreateDeviceObjects ImGui_ImplOpenGLES3_CreateDeviceObjects
#define ImGui_ImplOpenGL3_DestroyDeviceObjects ImGui_ImplOpenGLES3_DestroyDeviceObjects

#include IMGUI_GL3_SOURCE
