/*
 * Holds mesh data on the CPU and derives bounds, per-bone bounds, UV checks and the GL copy from
 * it on demand. Each derived result remembers the _version it was made from and is rebuilt when
 * that differs. _version starts at 1 and the remembered ones at 0, so the first request always
 * computes. Edits to the public lists go unnoticed until MarkModified() bumps the version.
 */
#include "engine/render/Mesh.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/render/gl/Conventions.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {
// Names are matched through this table, while Builtin() takes just its size and indexes by enum
// value, so every PrimitiveType passed there must be below that size.
constexpr std::array<std::pair<std::string_view, gl::PrimitiveType>, 6> PRIMITIVES = {{
    {"Cube", gl::PrimitiveType::Cube},
    {"Sphere", gl::PrimitiveType::Sphere},
    {"Capsule", gl::PrimitiveType::Capsule},
    {"Cylinder", gl::PrimitiveType::Cylinder},
    {"Plane", gl::PrimitiveType::Plane},
    {"Quad", gl::PrimitiveType::Quad},
}};
}  // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

// Bind poses are not filled in.
std::unique_ptr<Mesh> Mesh::FromGlMesh(const gl::Mesh& source) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = source.name;
    mesh->vertices = source.positions;
    mesh->normals = source.normals;
    mesh->uv = source.uvs;
    mesh->colors.reserve(source.colors.size());
    for (const glm::vec4& c : source.colors) mesh->colors.push_back({c.x, c.y, c.z, c.w});
    mesh->boneIndices = source.bones;
    mesh->triangles = source.indices;
    mesh->subMeshes = source.subMeshes;
    return mesh;
}

const gl::Bounds& Mesh::bounds() {
    if (_boundsVersion != _version) {
        _bounds = gl::Bounds::FromPoints(vertices);
        _boundsVersion = _version;
    }
    return _bounds;
}

// Sums the face normals at each shared vertex, then normalizes. Vertices that no valid triangle
// uses end up with a zero normal.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    // One or two leftover indices are ignored: with 7 indices, i takes 0 and 3, then stops as 6 +
    // 2 is not below 7.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vector3 n = gl::FaceNormalScaled(vertices[a], vertices[b], vertices[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        float length = glm::length(n);
        n = length > 0.0f ? n / length : Vector3(0.0f);
    }
    MarkModified();
}

void Mesh::MarkModified() { ++_version; }

const Mesh::BoneBounds& Mesh::boneBounds() {
    if (_boneBoundsVersion == _version) return _boneBounds;
    _boneBoundsVersion = _version;
    _boneBounds = {};
    for (size_t v = 0; v < vertices.size(); ++v) {
        // Vertices past the end of boneIndices follow bone 0, so an unskinned mesh gets a single
        // box.
        size_t bone = v < boneIndices.size() ? boneIndices[v] : 0;
        if (bone >= _boneBounds.bounds.size()) {
            // Bones can turn up in any order: if the first vertex follows bone 2, the lists grow
            // to 3 and bones 0 and 1 stay unused until a vertex names them.
            _boneBounds.bounds.resize(bone + 1);
            _boneBounds.boneUsed.resize(bone + 1, false);
        }
        gl::Bounds& b = _boneBounds.bounds[bone];
        if (!_boneBounds.boneUsed[bone]) {
            // Starts the box at the bone's first vertex, so that no default corner is included.
            b = {vertices[v], vertices[v]};
            _boneBounds.boneUsed[bone] = true;
        }
        b.min = glm::min(b.min, vertices[v]);
        b.max = glm::max(b.max, vertices[v]);
    }
    return _boneBounds;
}

const std::vector<bool>& Mesh::subMeshUvsInUnitSquare() {
    if (_uvsVersion == _version) return _uvsInUnitSquare;
    _uvsVersion = _version;
    int count = subMeshCount();
    _uvsInUnitSquare.assign(size_t(count), true);
    if (uv.empty()) return _uvsInUnitSquare;  // every UV is (0, 0)
    for (int s = 0; s < count; ++s) {
        gl::SubMesh range = subMeshes.empty() ? gl::SubMesh{0, uint32_t(triangles.size())} : subMeshes[size_t(s)];
        // Clipped to the index list, so a range reaching past its end reads nothing outside. One
        // UV beyond 0..1 settles the sub-mesh; exactly 0 or 1 still counts as inside.
        for (uint32_t i = range.indexStart; i < range.indexStart + range.indexCount && i < triangles.size(); ++i) {
            uint32_t v = triangles[i];
            if (v >= uv.size()) continue;
            if (uv[v].x < 0 || uv[v].x > 1 || uv[v].y < 0 || uv[v].y > 1) {
                _uvsInUnitSquare[size_t(s)] = false;
                break;
            }
        }
    }
    return _uvsInUnitSquare;
}

// Check() must come first: on a new context it empties the slot, so get() returns null and the
// copy is made again even though _version hasn't changed.
const gl::Mesh* Mesh::GpuMesh() {
    if (!GpuContext::Check()) return nullptr;
    gl::Mesh* uploaded = _gpu.get();
    if (uploaded && _uploadedVersion == _version) return uploaded->IsUploaded() ? uploaded : nullptr;
    gl::Mesh copy;
    copy.name = name.empty() ? resourcePath() : name;
    copy.positions = vertices;
    copy.normals = normals;
    copy.uvs = uv;
    copy.colors.reserve(colors.size());
    for (const Color& c : colors) copy.colors.emplace_back(c.r, c.g, c.b, c.a);
    copy.bones = boneIndices;
    copy.indices = triangles;
    copy.subMeshes = subMeshes;
    // Recorded before the upload, so that refused data is not tried again on each draw, only after
    // MarkModified() or in a new context.
    _uploadedVersion = _version;
    // A refused mesh stays in the slot, not uploaded: the GL layer logged why, once.
    gl::Mesh& made = _gpu.Adopt(std::move(copy));
    if (!made.Upload()) return nullptr;
    // The GL copy only needs its buffers from here on.
    made.positions = {};
    made.normals = {};
    made.uvs = {};
    made.colors = {};
    made.bones = {};
    made.indices = {};
    return &made;
}

Mesh* Mesh::Builtin(gl::PrimitiveType type) {
    // Never destroyed: shared by every renderer and by every world.
    static auto* builtins = new std::array<Mesh*, PRIMITIVES.size()>{};
    // A reference into the array, so the mesh made on first use is stored for later calls.
    Mesh*& slot = (*builtins)[size_t(type)];
    if (!slot) slot = FromGlMesh(gl::CreatePrimitive(type)).release();
    return slot;
}

// Built-in names are compared first and exactly, so a resource registered as "Cube" can't be
// reached here.
Mesh* Mesh::FindByPath(std::string_view nameOrPath) {
    for (const auto& [name, type] : PRIMITIVES)
        if (name == nameOrPath) return Builtin(type);
    return Resources::Load<Mesh>(nameOrPath);
}

}  // namespace engine
