#pragma once
// Triangle mesh: vertex data on the CPU, uploaded to a VAO with one interleaved vertex buffer
// and one index buffer. Sub-meshes are ranges of the index list (one per material). Meshes
// can be built and inspected without a GL context; only Upload and Draw need one.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/render/gl/Bounds.h"

namespace engine::gl {

class Shader;

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    std::string name;
    // Per vertex; every list other than positions may be left empty for its default.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // default (0, 0, 0)
    std::vector<glm::vec2> uvs;      // default (0, 0)
    std::vector<glm::vec4> colors;   // default white; stored as 8-bit RGBA on the GPU
    std::vector<uint16_t> bones;     // default bone 0
    std::vector<uint16_t> slots;     // default slot 0: which material record a merged mesh's vertex uses
    // Three per triangle, counter-clockwise seen from the front (see Conventions.h).
    std::vector<uint32_t> indices;
    // Empty: one sub-mesh over all indices.
    std::vector<SubMesh> subMeshes;

    Mesh() = default;
    ~Mesh();
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    int VertexCount() const { return int(positions.size()); }
    int TriangleCount() const { return int(indices.size() / 3); }
    int SubMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    // Bounds as of the last RecalculateBounds or Upload.
    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    // Area-weighted vertex normals from the triangles: flat when vertices are not shared.
    void RecalculateNormals();

    // Checks the data (list sizes, index range, sub-mesh ranges) and (re)creates the GPU
    // buffers. False, logged with the mesh name, for inconsistent data; nothing is drawn then.
    bool Upload();
    bool IsUploaded() const { return _vao != 0; }
    // Replaces the uploaded index list (and its sub-meshes, by one over all of it) with
    // `indices`, leaving the vertices and the CPU lists as they are: a merged mesh drawing a
    // different part of itself each pass. False, logged, for an index past the uploaded
    // vertices or a partial triangle; the previous list stays then.
    bool WriteIndices(std::span<const uint32_t> indices);

    // Uses `shader` and draws one sub-mesh; nothing when the shader is invalid, the mesh is
    // not uploaded or the sub-mesh does not exist. Counted in FrameStats.
    void Draw(const Shader& shader, int subMesh) const;
    // All uploaded triangles in one draw call.
    void DrawAll(const Shader& shader) const;
    // `count` indices from index `start` of the uploaded list (whole triangles inside it).
    void DrawRange(const Shader& shader, uint32_t start, uint32_t count) const;
    uint32_t uploadedIndexCount() const { return _uploadedIndexCount; }

private:
    bool Validate() const;
    void Release();

    Bounds _bounds;
    unsigned _vao = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    uint32_t _uploadedIndexCount = 0;
    uint32_t _uploadedVertexCount = 0;
    std::vector<SubMesh> _uploadedSubMeshes;
    mutable bool _reportedBadSubMesh = false;
};

}  // namespace engine::gl
