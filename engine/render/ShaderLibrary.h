#pragma once
// The built-in shaders by name: what each declares (properties with their defaults, render
// queue, blending) without GL, and their compiled programs while drawing.
//
//   Lit           flat-shaded opaque: one directional light plus the ambient colour;
//                 vertex colour x _Color x _MainTex
//   Unlit         vertex colour x _Color x _MainTex
//   Transparent   as Unlit, alpha-blended, drawn back to front
//   ScreenMasked  _MainTex at the screen position, alpha x _Mask at the mesh UV (blended)
//   Fill          Lit; _Color from _Min up to _FillRate of the way to _Max, flat _EmptyColor beyond,
//                 along _Axis (0 x, 1 y, 2 z) in object space (world space with _WorldSpace 1);
//                 with _Threshold 1 _FillRate is a coordinate, filled from it toward _Max
//   Beam          additive; _MainTex scrolling along v by time x _Speed, times _Noise
//                 scrolling along u
//   ScanLines     _Color in rolling bands where the _MainTex mask is white, x _lineAlpha
//   Invisible     writes depth only, plus a fresnel rim of _Color (its alpha sets how faint)
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/gl/Shader.h"

namespace engine {

class Material;

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class ShaderPropertyType { Float, Color, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float value = 0;       // Float default
    Color color{1, 1, 1, 1};  // Color default
};

struct ShaderInfo {
    std::string name;
    const char* fragment = nullptr;  // body after shaders::FRAGMENT_COMMON
    int renderQueue = 2000;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    std::vector<ShaderProperty> properties;  // textures take units in this order
    bool whiteVariant = false;  // _MainTex only multiplies: a material without one need not sample it
};

// A compiled built-in shader with the locations the renderer sets each draw.
struct ShaderProgram {
    gl::Shader shader;
    const ShaderInfo* info = nullptr;
    int model = -1, viewProj = -1, bones = -1, cameraPosition = -1, lightDirection = -1, lightColor = -1,
        ambient = -1, time = -1, viewport = -1;
    std::vector<int> properties;  // per info->properties
    std::vector<int> textureST;   // per info->properties; -1 unless a texture with "_X_ST"
    uint64_t pass = 0;            // the camera pass whose values the pass uniforms hold
};

namespace RenderQueue {
inline constexpr int GEOMETRY = 2000;
inline constexpr int TRANSPARENT = 3000;
// Above this, draws are sorted back to front (Unity's GeometryLast).
inline constexpr int LAST_OPAQUE = 2500;
}  // namespace RenderQueue

// Variants of a built-in shader's program: skinned; `white`, for a shader that has it
// (ShaderInfo::whiteVariant) and a material without a _MainTex, which does not sample it;
// `vertexLight`, for meshes whose normals are world-space face normals (StaticBatch's), lit
// per facet in the vertex shader instead of per fragment.
struct ShaderVariant {
    bool skinned = false;
    bool white = false;
    bool vertexLight = false;
};

class ShaderLibrary {
public:
    // Bone matrices a skinned draw can carry (GLES 3.0 guarantees 256 vertex uniform vectors).
    static constexpr int MAX_BONES = 48;

    static const ShaderInfo* Find(std::string_view name);
    static const ShaderInfo& Lit();
    static std::span<const ShaderInfo> All();

    // The vertex and fragment sources of a built-in shader, without a #version line.
    struct Sources {
        std::string vertex;
        std::string fragment;
    };
    static Sources SourcesOf(const ShaderInfo& shader, ShaderVariant variant = {});

    // The program in the current context, compiled now if needed. Null without a context, and
    // when it does not compile (logged once by the GL layer).
    static ShaderProgram* Program(const ShaderInfo& shader, ShaderVariant variant = {});
    // The program `material` draws with: its shader's, white when it has no _MainTex.
    static ShaderProgram* ProgramFor(const Material& material, bool skinned, bool vertexLight = false);

    // The renderer's own programs for characters drawn together (CrowdBatch): one for their
    // Lit slots (opaque), one for their Transparent slots (blended, in the LAST_OPAQUE queue),
    // bones and slot records read from the texture on unit CROWD_SKIN_UNIT, slot textures from
    // the atlas on unit 0. Not a material's shader.
    static constexpr int CROWD_SKIN_UNIT = 1;
    // `white`: none of the slots it draws is textured; the atlas is not sampled.
    static const ShaderInfo& Crowd(bool transparent);
    static Sources CrowdSources(bool transparent, bool white);
    static ShaderProgram* CrowdProgram(bool transparent, bool white);
};

}  // namespace engine
