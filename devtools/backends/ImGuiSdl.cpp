// The package's SDL2 back end of Dear ImGui (clipboard, keys, text, cursor shapes).
#include IMGUI_SDL_SOURCE
