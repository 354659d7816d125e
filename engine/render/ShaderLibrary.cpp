/*
 * Describes the built-in shaders in a fixed table and compiles their programs when a draw first
 * asks for one. Program turns a table entry and a variant into a slot index; an empty slot is
 * filled by building the sources, compiling them and looking up the uniform locations. The crowd
 * programs take the same path with infos and slots of their own. Infos and sources can be had
 * without a GL context, while programs need a current one.
 */
#include "engine/render/ShaderLibrary.h"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "engine/render/GpuSlot.h"
#include "engine/render/Material.h"
#include "engine/render/shaders/ShaderSources.h"

namespace engine {
namespace {
ShaderProperty Float(std::string name, float value) { return {std::move(name), ShaderPropertyType::Float, value, {}}; }
ShaderProperty Colour(std::string name, Color color) { return {std::move(name), ShaderPropertyType::Color, 0, color}; }
ShaderProperty Tex(std::string name) { return {std::move(name), ShaderPropertyType::Texture, 0, {}}; }

using Queue = int;
constexpr Queue GEOMETRY = RenderQueue::GEOMETRY;
constexpr Queue TRANSPARENT = RenderQueue::TRANSPARENT;

const std::vector<ShaderInfo>& Shaders() {
    // Lit has to stay first, since Lit() returns element 0. The vector must not change once built:
    // callers keep pointers to its elements, and Program works out a slot from an element's
    // address. The last `true` is whiteVariant; entries that omit it get false.
    static const auto* shaders = new std::vector<ShaderInfo>{
        {"Lit", shaders::LIT, GEOMETRY, BlendMode::Opaque, true, {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex")},
         true},
        {"Unlit", shaders::UNLIT, GEOMETRY, BlendMode::Opaque, true, {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex")},
         true},
        {"Transparent", shaders::UNLIT, TRANSPARENT, BlendMode::AlphaBlend, false,
         {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex")}, true},
        {"ScreenMasked", shaders::SCREEN_MASKED, TRANSPARENT, BlendMode::AlphaBlend, false,
         {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex"), Tex("_Mask")}},
        {"Fill", shaders::FILL, GEOMETRY, BlendMode::Opaque, true,
         {Colour("_Color", {1, 1, 1, 1}), Colour("_EmptyColor", {0.25f, 0.25f, 0.25f, 1}), Tex("_MainTex"),
          Float("_Min", 0), Float("_Max", 1), Float("_FillRate", 0), Float("_WorldSpace", 0), Float("_Axis", 1),
          Float("_Threshold", 0)},
         true},
        {"Beam", shaders::BEAM, TRANSPARENT, BlendMode::Additive, false,
         {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex"), Tex("_Noise"), Float("_Speed", 1)}},
        {"ScanLines", shaders::SCAN_LINES, TRANSPARENT, BlendMode::AlphaBlend, false,
         {Colour("_Color", {1, 1, 1, 1}), Tex("_MainTex"), Float("_lineAlpha", 1), Float("_LineCount", 40),
          Float("_Speed", 1)}},
        // After the opaque queue, so what is inside the hidden shell has been drawn.
        {"Invisible", shaders::INVISIBLE, TRANSPARENT, BlendMode::AlphaBlend, true,
         {Colour("_Color", {0.6f, 0.9f, 1, 0}), Float("_FresnelPower", 3)}},
    };
    return *shaders;
}

// Eight per shader, one per ShaderVariant; never destroyed, like the shader table.
std::vector<std::unique_ptr<GpuSlot<ShaderProgram>>>& Programs() {
    static auto* programs = [] {
        auto* slots = new std::vector<std::unique_ptr<GpuSlot<ShaderProgram>>>;
        for (size_t i = 0; i < Shaders().size() * 8; ++i)
            slots->push_back(std::make_unique<GpuSlot<ShaderProgram>>(GpuKind::Shader));
        return slots;
    }();
    return *programs;
}

// These two infos live outside the table, so Find and All do not return them and they must not be
// passed to Program, whose index only makes sense for table elements.
const ShaderInfo& CrowdInfo(bool transparent) {
    static const auto* opaque = new ShaderInfo{"Crowd", shaders::CROWD, GEOMETRY, BlendMode::Opaque, true, {}};
    static const auto* blended = new ShaderInfo{"Crowd (transparent)", shaders::CROWD, RenderQueue::LAST_OPAQUE,
                                                BlendMode::AlphaBlend, true, {}};
    return transparent ? *blended : *opaque;
}

GpuSlot<ShaderProgram>& CrowdSlot(bool transparent, bool white) {
    // Never destroyed, like the others.
    static auto* slots = new std::array<GpuSlot<ShaderProgram>, 4>{
        GpuSlot<ShaderProgram>(GpuKind::Shader), GpuSlot<ShaderProgram>(GpuKind::Shader),
        GpuSlot<ShaderProgram>(GpuKind::Shader), GpuSlot<ShaderProgram>(GpuKind::Shader)};
    // Blended and not white gives 1 * 2 + 0 = slot 2.
    return (*slots)[size_t(transparent) * 2 + size_t(white)];
}

constexpr const char* WHITE_DEFINE = "#define WHITE_MAIN_TEX\n";
constexpr const char* VERTEX_LIGHT_DEFINE = "#define VERTEX_LIGHT\n";

// Needs p.info set and a valid shader. It appends to the location vectors, so it may run only once
// on a newly made program.
void Locate(ShaderProgram& p) {
    const gl::Shader& s = p.shader;
    p.model = s.UniformLocation("uModel");
    p.viewProj = s.UniformLocation("uViewProj");
    p.bones = s.UniformLocation("uBones");
    p.cameraPosition = s.UniformLocation("uCameraPosition");
    p.lightDirection = s.UniformLocation("uLightDirection");
    p.lightColor = s.UniformLocation("uLightColor");
    p.ambient = s.UniformLocation("uAmbient");
    p.time = s.UniformLocation("uTime");
    p.viewport = s.UniformLocation("uViewport");
    // Counts textures only, not properties: Beam's _MainTex gets unit 0 and _Noise unit 1,
    // although _Color is declared before them.
    int unit = 0;
    for (const ShaderProperty& property : p.info->properties) {
        p.properties.push_back(s.UniformLocation(property.name));
        bool texture = property.type == ShaderPropertyType::Texture;
        // The -1 for other types keeps textureST at the same indices as info->properties.
        p.textureST.push_back(texture ? s.UniformLocation(property.name + "_ST") : -1);
        if (texture) s.Set(property.name, unit++);  // samplers keep their unit for good
    }
}
}  // namespace

// Matches the exact name, case included, and gives null for an unknown one. The pointer stays
// valid for good and can be compared to identify a shader.
const ShaderInfo* ShaderLibrary::Find(std::string_view name) {
    for (const ShaderInfo& info : Shaders())
        if (info.name == name) return &info;
    return nullptr;
}

const ShaderInfo& ShaderLibrary::Lit() { return Shaders()[0]; }

std::span<const ShaderInfo> ShaderLibrary::All() { return Shaders(); }

ShaderLibrary::Sources ShaderLibrary::SourcesOf(const ShaderInfo& shader, ShaderVariant variant) {
    std::string defines = variant.skinned ? fmt::format("#define SKINNED\n#define MAX_BONES {}\n", MAX_BONES) : "";
    if (variant.vertexLight) defines += VERTEX_LIGHT_DEFINE;
    // Both stages get the vertex-light define, so that they agree on where the lighting is
    // computed.
    std::string fragment = variant.vertexLight ? VERTEX_LIGHT_DEFINE : "";
    if (variant.white && shader.whiteVariant) fragment += WHITE_DEFINE;
    // The defines go first, because the preprocessor only sees them in the text that follows.
    return {defines + shaders::VERTEX, fragment + shaders::FRAGMENT_COMMON + shader.fragment};
}

const ShaderInfo& ShaderLibrary::Crowd(bool transparent) { return CrowdInfo(transparent); }

ShaderLibrary::Sources ShaderLibrary::CrowdSources(bool transparent, bool white) {
    // The explicit std::string makes the + signs join text; two plain character pointers cannot be
    // added.
    return {fmt::format("#define SKIN_WIDTH {}\n", shaders::SKIN_WIDTH) + shaders::CROWD_VERTEX,
            std::string(transparent ? "#define TRANSPARENT_SLOTS\n" : "") + (white ? WHITE_DEFINE : "") +
                shaders::FRAGMENT_COMMON + shaders::CROWD};
}

ShaderProgram* ShaderLibrary::CrowdProgram(bool transparent, bool white) {
    if (!GpuContext::Check()) return nullptr;
    GpuSlot<ShaderProgram>& slot = CrowdSlot(transparent, white);
    // A program that failed to compile still fills its slot, so later calls end here with null
    // instead of compiling again.
    if (ShaderProgram* program = slot.get()) return program->shader.IsValid() ? program : nullptr;
    Sources sources = CrowdSources(transparent, white);
    ShaderProgram& program = slot.Make();
    program.info = &CrowdInfo(transparent);
    program.shader = gl::Shader(program.info->name, sources.vertex, sources.fragment);
    if (!program.shader.IsValid()) return nullptr;
    Locate(program);
    // The crowd infos declare no properties, so Locate assigns no sampler units and they are set
    // here.
    program.shader.Set("uAtlas", 0);
    program.shader.Set("uSkin", CROWD_SKIN_UNIT);
    return &program;
}

ShaderProgram* ShaderLibrary::Program(const ShaderInfo& shader, ShaderVariant variant) {
    if (!GpuContext::Check()) return nullptr;
    // Cleared before the index is computed, so a shader without a white variant does not compile
    // the same sources into two slots.
    variant.white = variant.white && shader.whiteVariant;
    // `shader` must be an element of Shaders(). For example Transparent, element 2, skinned and
    // white, gives 2 * 8 + 4 + 1 = 21.
    size_t index = size_t(&shader - Shaders().data()) * 8 + (variant.skinned ? 4 : 0) +
                   (variant.vertexLight ? 2 : 0) + (variant.white ? 1 : 0);
    GpuSlot<ShaderProgram>& slot = *Programs()[index];
    if (ShaderProgram* program = slot.get()) return program->shader.IsValid() ? program : nullptr;
    Sources sources = SourcesOf(shader, variant);
    ShaderProgram& program = slot.Make();
    program.info = &shader;
    program.shader = gl::Shader(shader.name + (variant.skinned ? " (skinned)" : "") +
                                    (variant.vertexLight ? " (vertex light)" : "") + (variant.white ? " (white)" : ""),
                                sources.vertex, sources.fragment);
    if (!program.shader.IsValid()) return nullptr;  // kept, so the failure is logged once
    Locate(program);
    return &program;
}

ShaderProgram* ShaderLibrary::ProgramFor(const Material& material, bool skinned, bool vertexLight) {
    const MaterialTexture* main = material.textures().Find("_MainTex");
    // White covers both a material with no _MainTex entry and one whose entry yields no texture.
    // The braces follow the field order of ShaderVariant (skinned, white, vertexLight), not the
    // parameter order.
    return Program(material.shader(), {skinned, !(main && main->texture.Get()), vertexLight});
}

}  // namespace engine
