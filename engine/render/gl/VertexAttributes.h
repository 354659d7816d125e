#pragma once
// Fixed vertex attribute slots: Mesh feeds them, Shader binds these names to them before
// linking, so a shader declares `in vec3 aPosition;` etc. without layout qualifiers.
namespace engine::gl {

enum VertexAttribute : unsigned {
    ATTRIBUTE_POSITION = 0,  // vec3
    ATTRIBUTE_NORMAL = 1,    // vec3
    ATTRIBUTE_UV = 2,        // vec2
    ATTRIBUTE_COLOR = 3,     // vec4, from 8-bit RGBA
    ATTRIBUTE_BONE = 4,      // float holding the bone index (rigid one-bone skinning)
    ATTRIBUTE_SLOT = 5,      // float holding the material slot (meshes merged from several)
    ATTRIBUTE_COUNT = 6,
};

inline constexpr const char* VERTEX_ATTRIBUTE_NAMES[ATTRIBUTE_COUNT] = {"aPosition", "aNormal", "aUv",
                                                                        "aColor",    "aBone",   "aSlot"};

}  // namespace engine::gl
