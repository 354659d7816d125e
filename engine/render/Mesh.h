#pragma once
// Mesh data with Unity's names, built by code (the game's procedural builders register theirs
// with Resources::Add("Meshes/Body", std::move(mesh))) or one of the built-in primitives.
// Kept on the CPU; the GL copy is made while drawing, and again after MarkModified().
//
// Triangles are counter-clockwise seen from the front (engine/render/gl/Conventions.h). For
// skinning each vertex follows one bone: boneIndices[v] indexes SkinnedMeshRenderer::bones,
// and bindposes[b] takes mesh space to that bone's space at bind time (Unity's
// Mesh.bindposes); a bone without a bind pose uses identity, i.e. its vertices are authored in
// the bone's own space.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/gl/Bounds.h"
#include "engine/render/gl/Mesh.h"
#include "engine/render/gl/Primitives.h"
#include "engine/serial/Asset.h"

namespace engine {

class Mesh final : public Asset {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // optional; the lit shaders shade by face
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // optional, white when empty
    std::vector<uint16_t> boneIndices;
    std::vector<Matrix4x4> bindposes;
    std::vector<uint32_t> triangles;
    // Index ranges, one per material; empty means one sub-mesh over all triangles.
    std::vector<gl::SubMesh> subMeshes;

    Mesh();
    ~Mesh() override;
    // Copies the lists of a GL-layer mesh (the primitives are built as those).
    static std::unique_ptr<Mesh> FromGlMesh(const gl::Mesh& source);

    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    int vertexCount() const { return int(vertices.size()); }
    // Bounds of the vertices in mesh space, as of the last MarkModified.
    const gl::Bounds& bounds();
    void RecalculateNormals();
    // Call after changing the lists: bounds are recomputed and the GL copy is made again.
    void MarkModified();

    // Per bone index, the mesh-space bounds of the vertices following it; `boneUsed[b]` tells
    // whether bone b has any.
    struct BoneBounds {
        std::vector<gl::Bounds> bounds;
        std::vector<bool> boneUsed;
    };
    const BoneBounds& boneBounds();
    // Per sub-mesh, whether its UVs all lie in 0..1 (it samples no texture edge twice).
    const std::vector<bool>& subMeshUvsInUnitSquare();
    // Changes with every MarkModified.
    uint64_t version() const { return _version; }

    // The uploaded GL copy, made now if needed. Null without a current context, and for data
    // the GL layer refuses (logged once per MarkModified).
    const gl::Mesh* GpuMesh();

    // "Cube", "Sphere", "Capsule", "Cylinder", "Plane" and "Quad" are the built-in primitives
    // (Unity's sizes); anything else is a resource path of a mesh registered by code.
    static Mesh* FindByPath(std::string_view nameOrPath);
    static Mesh* Builtin(gl::PrimitiveType type);

private:
    gl::Bounds _bounds;
    BoneBounds _boneBounds;
    std::vector<bool> _uvsInUnitSquare;
    uint64_t _uvsVersion = 0;
    uint64_t _version = 1;
    uint64_t _boundsVersion = 0;
    uint64_t _boneBoundsVersion = 0;
    uint64_t _uploadedVersion = 0;
    GpuSlot<gl::Mesh> _gpu{GpuKind::Mesh};
};

}  // namespace engine
