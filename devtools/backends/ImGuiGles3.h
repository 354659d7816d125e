#pragma once
// The OpenGL ES 3.0 build of the package's OpenGL 3 back end (ImGuiGles3.cpp), by its own names.
struct ImDrawData;

bool ImGui_ImplOpenGLES3_Init(const char* glslVersion);
void ImGui_ImplOpenGLES3_Shutdown();
void ImGui_ImplOpenGLES3_NewFrame();
void ImGui_ImplOpenGLES3_RenderDrawData(ImDrawData* drawData);
