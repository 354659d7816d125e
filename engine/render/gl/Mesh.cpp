/*
 * Packs a mesh's CPU lists into one interleaved vertex buffer and an index buffer under a VAO, and
 * draws ranges of the indices. Upload validates and sends the data, then records the index count,
 * vertex count and sub-mesh ranges. Drawing and WriteIndices check against those records and not
 * the public lists, so edits to the lists reach the screen only after another Upload. Draw and
 * DrawAll both end in DrawRange, which does the final range check.
 */
#include "engine/render/gl/Mesh.h"

#include <cstddef>
#include <glm/common.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/VertexAttributes.h"

namespace engine::gl {
namespace {
// One vertex as the buffer holds it. A field added here also needs a line in Upload's packing loop
// and an Attribute call there.
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    uint8_t color[4];
    float bone;  // a float attribute reads 0 when absent, an integer one would need its own default
    float slot;
};
// 12 + 12 + 8 + 4 + 4 + 4 bytes, so there is no padding; this size is also the stride given to GL.
static_assert(sizeof(GpuVertex) == 44);

// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The
// clamp comes first because converting a float outside the byte's range is undefined.
uint8_t ToByte(float channel) { return uint8_t(glm::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <class T>
bool SizeMatches(const std::vector<T>& list, size_t vertexCount) {
    return list.empty() || list.size() == vertexCount;
}

// Records the attribute in the bound VAO, reading from the buffer bound to GL_ARRAY_BUFFER at this
// moment, so both must be bound first. The offset is in bytes from the start of that buffer.
void Attribute(unsigned slot, int components, GLenum type, bool normalised, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, type, normalised ? GL_TRUE : GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

Mesh::~Mesh() { Release(); }

// The member initialisers have already zeroed the GL names, so the assignment's Release finds
// nothing to delete.
Mesh::Mesh(Mesh&& other) noexcept { *this = std::move(other); }

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    // Frees this mesh's own GL objects before their names are overwritten, which would leak them.
    Release();
    name = std::move(other.name);
    positions = std::move(other.positions);
    normals = std::move(other.normals);
    uvs = std::move(other.uvs);
    colors = std::move(other.colors);
    bones = std::move(other.bones);
    slots = std::move(other.slots);
    indices = std::move(other.indices);
    subMeshes = std::move(other.subMeshes);
    _bounds = other._bounds;
    // Zeroing the source's names leaves one owner; otherwise its destructor would delete the
    // objects now held here.
    _vao = std::exchange(other._vao, 0);
    _vertexBuffer = std::exchange(other._vertexBuffer, 0);
    _indexBuffer = std::exchange(other._indexBuffer, 0);
    _uploadedIndexCount = std::exchange(other._uploadedIndexCount, 0);
    _uploadedVertexCount = std::exchange(other._uploadedVertexCount, 0);
    _uploadedSubMeshes = std::move(other._uploadedSubMeshes);
    _reportedBadSubMesh = other._reportedBadSubMesh;
    return *this;
}

// Deletes the GL objects and forgets what was uploaded. Zeroed names make a second call do nothing
// and let the next Upload generate new ones.
void Mesh::Release() {
    if (_vao) {
        glDeleteVertexArrays(1, &_vao);
        state::VertexArrayDeleted(_vao);
    }
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vao = _vertexBuffer = _indexBuffer = 0;
    _uploadedIndexCount = _uploadedVertexCount = 0;
    _uploadedSubMeshes.clear();
}

SubMesh Mesh::GetSubMesh(int index) const {
    // With no sub-meshes listed, index 0 covers everything, such as {0, 36} for a cube's 36
    // indices. A bad index gives an empty range, not an error.
    if (subMeshes.empty()) return index == 0 ? SubMesh{0, uint32_t(indices.size())} : SubMesh{};
    return index >= 0 && index < int(subMeshes.size()) ? subMeshes[size_t(index)] : SubMesh{};
}

void Mesh::RecalculateBounds() { _bounds = Bounds::FromPoints(positions); }

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // Stops before a trailing partial triangle; with an empty list the loop does not run.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // This can be called before Validate has seen the data, so triangles with bad indices are
        // skipped here.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised so that its length weights the sum: a triangle of area 2 adds a vector
        // of length 4, one of area 0.5 a vector of length 1.
        glm::vec3 n = FaceNormalScaled(positions[a], positions[b], positions[c]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float length = glm::length(n);
        // A vertex with no triangles, or whose normals cancel out, keeps zero instead of dividing
        // by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f);
    }
}

bool Mesh::Validate() const {
    size_t count = positions.size();
    if (count == 0) {
        Log::Error("mesh '{}': no vertices", name);
        return false;
    }
    if (!SizeMatches(normals, count) || !SizeMatches(uvs, count) || !SizeMatches(colors, count) ||
        !SizeMatches(bones, count) || !SizeMatches(slots, count)) {
        Log::Error("mesh '{}': {} positions but {} normals, {} uvs, {} colours, {} bones, {} slots", name, count,
                   normals.size(), uvs.size(), colors.size(), bones.size(), slots.size());
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("mesh '{}': {} indices is not a whole number of triangles", name, indices.size());
        return false;
    }
    for (uint32_t index : indices) {
        if (index >= count) {
            Log::Error("mesh '{}': index {} past the last of {} vertices", name, index, count);
            return false;
        }
    }
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        const SubMesh& s = subMeshes[i];
        // The sum is taken in 64 bits: start 4294967292 with count 6 would wrap to 2 in 32 bits
        // and pass as in range.
        if (uint64_t(s.indexStart) + s.indexCount > indices.size() || s.indexStart % 3 || s.indexCount % 3) {
            Log::Error("mesh '{}': sub-mesh {} (indices {}..+{}) does not fit {} indices in whole triangles", name, i,
                       s.indexStart, s.indexCount, indices.size());
            return false;
        }
    }
    return true;
}

bool Mesh::Upload() {
    RecalculateBounds();
    if (!Validate()) {
        // Drops the earlier upload too, so a mesh that fails draws nothing rather than its old
        // contents.
        Release();
        return false;
    }
    std::vector<GpuVertex> vertices(positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        GpuVertex& v = vertices[i];
        v.position = positions[i];
        v.normal = normals.empty() ? glm::vec3(0.0f) : normals[i];
        v.uv = uvs.empty() ? glm::vec2(0.0f) : uvs[i];
        glm::vec4 c = colors.empty() ? glm::vec4(1.0f) : colors[i];
        v.color[0] = ToByte(c.x);
        v.color[1] = ToByte(c.y);
        v.color[2] = ToByte(c.z);
        v.color[3] = ToByte(c.w);
        // Every 16-bit value is exact as a float, so the shader gets the index unchanged.
        v.bone = bones.empty() ? 0.0f : float(bones[i]);
        v.slot = slots.empty() ? 0.0f : float(slots[i]);
    }
    // A repeated Upload keeps the same GL names and only replaces the buffers' storage.
    if (!_vao) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
    }
    state::BindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(), GL_STATIC_DRAW);
    Attribute(ATTRIBUTE_POSITION, 3, GL_FLOAT, false, offsetof(GpuVertex, position));
    Attribute(ATTRIBUTE_NORMAL, 3, GL_FLOAT, false, offsetof(GpuVertex, normal));
    Attribute(ATTRIBUTE_UV, 2, GL_FLOAT, false, offsetof(GpuVertex, uv));
    Attribute(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, true, offsetof(GpuVertex, color));
    Attribute(ATTRIBUTE_BONE, 1, GL_FLOAT, false, offsetof(GpuVertex, bone));
    Attribute(ATTRIBUTE_SLOT, 1, GL_FLOAT, false, offsetof(GpuVertex, slot));
    // The element buffer binding is VAO state: bind it while the VAO is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // The attributes have already recorded their buffer, so this unbind does not affect the VAO.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _uploadedIndexCount = uint32_t(indices.size());
    _uploadedVertexCount = uint32_t(positions.size());
    // Always leaves at least one range, so Draw with sub-mesh 0 works for a mesh that lists none.
    _uploadedSubMeshes = subMeshes.empty() ? std::vector<SubMesh>{{0, _uploadedIndexCount}} : subMeshes;
    _reportedBadSubMesh = false;
    return true;
}

// Needs an earlier Upload. An empty list is accepted and makes the mesh draw nothing until indices
// are written again.
bool Mesh::WriteIndices(std::span<const uint32_t> list) {
    if (!_vao) return false;
    if (list.size() % 3 != 0) {
        Log::Error("mesh '{}': {} indices written is not a whole number of triangles", name, list.size());
        return false;
    }
    for (uint32_t index : list) {
        // Compared with the count on the GPU, since positions may have been edited since the
        // upload.
        if (index >= _uploadedVertexCount) {
            Log::Error("mesh '{}': index {} written past the last of {} vertices", name, index, _uploadedVertexCount);
            return false;
        }
    }
    // Binding the VAO also brings back its index buffer, so the glBufferData below writes to
    // _indexBuffer without a bind of its own.
    state::BindVertexArray(_vao);
    // New storage each time (the driver keeps the old one for frames still queued): no wait.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(uint32_t)), list.data(), GL_STREAM_DRAW);
    _uploadedIndexCount = uint32_t(list.size());
    _uploadedSubMeshes.resize(1);  // capacity kept: no allocation once a list has been held
    _uploadedSubMeshes[0] = {0, _uploadedIndexCount};
    return true;
}

void Mesh::Draw(const Shader& shader, int subMesh) const {
    if (subMesh < 0 || subMesh >= int(_uploadedSubMeshes.size())) {
        // A mesh that is not uploaded is skipped silently; only a bad index on an uploaded one is
        // logged, once until the next Upload.
        if (IsUploaded() && !_reportedBadSubMesh) {
            Log::Error("mesh '{}': no sub-mesh {} (it has {})", name, subMesh, _uploadedSubMeshes.size());
            _reportedBadSubMesh = true;  // once: a bad material count would repeat it every frame
        }
        return;
    }
    const SubMesh& s = _uploadedSubMeshes[size_t(subMesh)];
    DrawRange(shader, s.indexStart, s.indexCount);
}

void Mesh::DrawAll(const Shader& shader) const { DrawRange(shader, 0, _uploadedIndexCount); }

void Mesh::DrawRange(const Shader& shader, uint32_t start, uint32_t count) const {
    // The shader is tried last, so a call with nothing to draw does not switch programs.
    if (!_vao || count == 0 || uint64_t(start) + count > _uploadedIndexCount || !shader.Use()) return;
    state::BindVertexArray(_vao);
    // With an index buffer bound, the pointer argument is a byte offset: start 6 becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(start) * sizeof(uint32_t)));
    FrameStats::RecordDraw(count / 3);
}

}  // namespace engine::gl
