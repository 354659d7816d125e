#include "engine/render/CrowdBatch.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Mesh.h"
#include "engine/render/gl/Texture.h"
#include "engine/render/shaders/ShaderSources.h"

namespace engine {
namespace {
// A bone record fills its four texels with matrix columns; a slot record writes three and leaves
// the fourth unset.
constexpr int RECORD_TEXELS = 4;
// WriteRecords addresses records in one unbroken array, which matches the texture's rows only
// while SKIN_WIDTH is a multiple of RECORD_TEXELS.
constexpr int RECORDS_PER_ROW = shaders::SKIN_WIDTH / RECORD_TEXELS;
constexpr int MAX_RECORDS = 65535;  // vertices name records in 16 bits
constexpr int ATLAS_SIZE = 1024;
constexpr int MAX_ATLAS_TEXTURE = 256;  // larger textures draw on their own
constexpr int WHITE_BLOCK = 4;

// Slot textures copied side by side, each inside a one-texel border that holds what bilinear
// sampling finds past its edge (the edge itself when clamped, the opposite edge when repeated);
// a white block serves untextured slots.
// Full: later textures do not fit and their renderers draw on their own.
class Atlas {
public:
    // The slot rectangle (xy scale, zw offset) of `texture`, placed now if new or changed; null
    // texture: the white block.
    std::optional<Vector4> Rect(Texture2D* texture) {
        // With zero scale every uv lands on the same point, texel position (2, 2) in the middle of
        // the 4 by 4 white block, so bilinear sampling finds only white around it.
        if (!texture) return Vector4(0, 0, float(WHITE_BLOCK / 2) / ATLAS_SIZE, float(WHITE_BLOCK / 2) / ATLAS_SIZE);
        int w = texture->width(), h = texture->height();
        Entry* entry = nullptr;
        for (Entry& e : _entries)
            if (e.texture == texture->GetInstanceID()) entry = &e;
        if (!entry) {
            if (w > MAX_ATLAS_TEXTURE || h > MAX_ATLAS_TEXTURE) return std::nullopt;
            // Two extra texels each way make room for the border. The stored origin is one texel
            // further in, at the picture itself.
            std::optional<glm::ivec2> at = Allocate(w + 2, h + 2);
            if (!at) return std::nullopt;
            // The revision starts at a value meant to differ from the texture's own, so the check
            // below makes the first copy.
            entry = &_entries.emplace_back(
                Entry{texture->GetInstanceID(), ~0ull, texture->wrapMode(), *at + 1, {w, h}});
        }
        if (entry->size != glm::ivec2(w, h)) return std::nullopt;  // resized since: no room kept for it
        // A changed wrap mode needs a new copy even when the pixels are the same, because the
        // border depends on it.
        if (entry->revision != texture->revision() || entry->wrap != texture->wrapMode()) {
            entry->revision = texture->revision();
            entry->wrap = texture->wrapMode();
            Copy(*texture, entry->origin);
        }
        // Maps uv to uv * scale + offset. The first 64 by 64 texture gets its block at (4, 0) and
        // its origin at (5, 1), so its scale is 64 / 1024 = 0.0625 and its offset is (5 / 1024, 1
        // / 1024).
        return Vector4(float(w) / ATLAS_SIZE, float(h) / ATLAS_SIZE, float(entry->origin.x) / ATLAS_SIZE,
                       float(entry->origin.y) / ATLAS_SIZE);
    }

    // The GL texture, made (and everything placed again) when new or after a context change.
    const gl::Texture* Gpu() {
        if (gl::Texture* texture = _gpu.get()) return texture;
        gl::Texture& made = _gpu.Adopt(gl::Texture::Create(ATLAS_SIZE, ATLAS_SIZE, gl::TextureFormat::Rgba8, nullptr,
                                                          "crowd atlas"));
        // The new texture holds none of the old pictures, so every placement is dropped. Rect
        // keeps a pointer into this list while Copy calls Gpu, so the texture has to exist before
        // Rect runs; Prepare sees to that.
        _entries.clear();
        _cursor = {WHITE_BLOCK, 0};
        _shelf = WHITE_BLOCK;
        std::vector<uint8_t> white(WHITE_BLOCK * WHITE_BLOCK * 4, 255);
        made.Write(0, 0, WHITE_BLOCK, WHITE_BLOCK, white.data());
        return &made;
    }

private:
    struct Entry {
        ObjectId texture;
        uint64_t revision;
        TextureWrapMode wrap;
        glm::ivec2 origin, size;
    };

    // Shelves, left to right then upward.
    std::optional<glm::ivec2> Allocate(int w, int h) {
        if (_cursor.x + w > ATLAS_SIZE) _cursor = {0, _cursor.y + _shelf}, _shelf = 0;
        if (_cursor.y + h > ATLAS_SIZE) return std::nullopt;
        glm::ivec2 at = _cursor;
        _cursor.x += w;
        _shelf = std::max(_shelf, h);
        return at;
    }

    // The picture (top row first) into GL rows (bottom first), with its border.
    void Copy(const Texture2D& texture, glm::ivec2 origin) {
        const gl::Image& image = texture.image();
        int w = image.width, h = image.height, bw = w + 2, bh = h + 2;
        bool repeat = texture.wrapMode() == TextureWrapMode::Repeat;
        // The index runs from -1 to n. With n = 4, repeating turns -1 into 3 and 4 into 0, while
        // clamping gives 0 and 3.
        auto inside = [repeat](int i, int n) { return repeat ? (i + n) % n : std::clamp(i, 0, n - 1); };
        _scratch.resize(size_t(bw) * size_t(bh) * 4);
        for (int y = 0; y < bh; ++y) {
            int glRow = inside(y - 1, h);  // GL row of the texture, bottom first
            // For a height of 4, GL row 0 reads image row 3, the bottom of the picture.
            const uint8_t* source = &image.pixels[size_t(h - 1 - glRow) * size_t(w) * 4];
            for (int x = 0; x < bw; ++x) {
                int column = inside(x - 1, w);
                std::copy_n(source + size_t(column) * 4, 4, &_scratch[(size_t(y) * size_t(bw) + size_t(x)) * 4]);
            }
        }
        // The border starts one texel left of and below the stored origin.
        if (const gl::Texture* gpu = Gpu()) const_cast<gl::Texture*>(gpu)->Write(origin.x - 1, origin.y - 1, bw, bh, _scratch.data());
    }

    GpuSlot<gl::Texture> _gpu{GpuKind::Texture};
    std::vector<Entry> _entries;
    // Lower left corner of the next block, just right of the white block at the start.
    glm::ivec2 _cursor{WHITE_BLOCK, 0};
    int _shelf = WHITE_BLOCK;
    std::vector<uint8_t> _scratch;
};

struct Member {
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    int layer = 0;
    int order = 0;  // place among the enabled renderers
    int boneCount = 0;
    int slotCount = 0;

    // Of the merged mesh.
    uint32_t firstCluster = 0, clusterCount = 0;
    // Record numbers in the skin texture: the member's bones start at boneBase and its slots
    // follow at slotBase.
    int boneBase = 0, slotBase = 0;
    // This frame.
    gl::Bounds bounds;

    // Compares only what the merged mesh depends on. Materials are left out because their records
    // are rewritten each frame, and order because the position in the list already reflects it.
    bool SameAs(const Member& o) const {
        return renderer == o.renderer && mesh == o.mesh && meshVersion == o.meshVersion && layer == o.layer &&
               boneCount == o.boneCount && slotCount == o.slotCount;
    }
};

// Triangles of one member that follow one bone and face one way (in mesh space: normal `n`,
// and `nearest` the least n.p of their vertices), with a sphere around them. From an eye
// behind all their planes none of them faces the camera, and the GPU would cull every one:
// a pass leaves them out instead of sending them, and those wholly outside its view too.
// Triangles whose corners follow different bones, or without an area, make clusters of their
// own that are drawn whenever their member is.
struct Cluster {
    uint32_t firstIndex = 0, indexCount = 0;
    int record = 0;  // of its slot
    int bone = -1;   // -1: never left out
    Vector3 n{0.0f};
    float nearest = 0;
    Vector3 center{0.0f};
    float radius = 0;
};

// A member's bone as one pass sees it: the eye in the bone's mesh space (w = 0: the direction
// toward an orthographic camera), how much the bone scales at most, and whether facing tests
// hold for it (a bone that mirrors or flattens turns the GPU's idea of front).
struct BoneView {
    Vector4 eye{0.0f};
    float tolerance = 0;
    float scale = 1;
    bool facing = false;
};

struct Batch {
    bool enabled = true;
    std::vector<Member> candidates, members;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> indices;  // the merged mesh's, cluster after cluster
    std::vector<Vector4> texels;  // the skin texture's rows
    std::vector<bool> transparent;  // per slot record this frame: drawn blended
    bool texturedOpaque = false, texturedBlended = false;  // this frame, some slot of the kind
    GpuSlot<gl::Mesh> mesh{GpuKind::Mesh};
    GpuSlot<gl::Texture> skin{GpuKind::Texture};
    Atlas atlas;
    // Scratch, capacity kept. Of Build: per source vertex its newest merged copy, per merged
    // vertex of the slot the next older copy of the same source vertex (-1: none).
    std::vector<int32_t> remap, copies;
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    std::vector<uint32_t> visible, blended;
    std::vector<std::pair<float, uint32_t>> seen;           // distance, member
    std::vector<std::pair<uint32_t, uint32_t>> blendedRuns;  // of `blended`, per member seen
    std::vector<BoneView> views;
};

Batch& State() {
    static auto* batch = new Batch;  // never destroyed: its slots may outlive the context
    return *batch;
}

const ShaderInfo* LitShader() {
    // Looked up once and kept, so whatever the first call finds stays in use. Fits and
    // WriteRecords compare shaders by this address.
    static const ShaderInfo* lit = ShaderLibrary::Find("Lit");
    return lit;
}
const ShaderInfo* TransparentShader() {
    static const ShaderInfo* transparent = ShaderLibrary::Find("Transparent");
    return transparent;
}

// The slot's texture when the atlas can stand in for it, nullptr for none; false when the
// slot cannot be drawn by the crowd program.
bool SlotTexture(const Material& material, Mesh& mesh, int slot, Texture2D*& out) {
    out = nullptr;
    const MaterialTexture* main = material.textures().Find("_MainTex");
    Texture* texture = main ? main->texture.Get() : nullptr;
    if (!texture) return true;
    // A slot record has room for the atlas rectangle only, not for a material's own tiling.
    if (main->scale != Vector2(1, 1) || main->offset != Vector2(0, 0)) return false;
    auto* picture = dynamic_cast<Texture2D*>(texture);
    if (!picture || texture->filterMode() != FilterMode::Bilinear) return false;
    // Repeating past the edge would run into neighbouring pictures in the atlas, so other wrap
    // modes pass only when the sub-mesh's uvs stay within 0..1.
    if (texture->wrapMode() != TextureWrapMode::Clamp && !mesh.subMeshUvsInUnitSquare()[size_t(slot)]) return false;
    out = picture;
    return true;
}

// Besides testing, this places the slots' textures in the atlas, so a renderer turned down at a
// later slot may already have taken up space there.
bool Fits(SkinnedMeshRenderer& renderer, Mesh& mesh) {
    if (mesh.vertices.empty() || renderer.bones.empty()) return false;
    int slots = renderer.materialCount();
    // Build pairs slot s with sub-mesh s, so the two counts must agree.
    if (slots != mesh.subMeshCount()) return false;
    for (int i = 0; i < slots; ++i) {
        Material* material = renderer.sharedMaterial(i);
        if (!material) return false;
        const ShaderInfo* shader = &material->shader();
        if (shader != LitShader() && shader != TransparentShader()) return false;
        // A run of members is drawn as one item in one queue, so a material moved to another queue
        // can't keep its place within it.
        if (material->renderQueue() != shader->renderQueue) return false;
        Texture2D* texture = nullptr;
        if (!SlotTexture(*material, mesh, i, texture)) return false;
        if (texture && !State().atlas.Rect(texture)) return false;
    }
    return true;
}

// The facing key of triangle (a, b, c): its bone and its normal to 1/4096 (both 0 when it
// cannot be tested), with the normal and whether it can.
struct Facing {
    uint64_t key = 0;
    Vector3 n{0.0f};
    bool ok = false;
};
Facing FacingOf(const Mesh& mesh, const uint32_t* corners, int boneCount) {
    auto boneOf = [&](uint32_t v) {
        return std::min(v < mesh.boneIndices.size() ? int(mesh.boneIndices[v]) : 0, boneCount - 1);
    };
    int bone = boneOf(corners[0]);
    if (boneOf(corners[1]) != bone || boneOf(corners[2]) != bone) return {};
    Vector3 a = mesh.vertices[corners[0]], b = mesh.vertices[corners[1]], c = mesh.vertices[corners[2]];
    Vector3 outward = gl::FaceNormalScaled(a, b, c);
    float length = glm::length(outward);
    if (!(length > 1e-12f)) return {};
    Vector3 n = outward / length;
    auto q = [](float x) { return uint64_t(int64_t(std::lround(x * 4096.0f)) + 4096) & 0x3FFF; };
    return {(uint64_t(bone + 1) << 42) | (q(n.x) << 28) | (q(n.y) << 14) | q(n.z), n, true};
}

// Indices [first, end) of `b.indices` (into `merged`'s positions) as one cluster, with the
// facing of one of its triangles.
void AddCluster(Batch& b, const gl::Mesh& merged, uint32_t first, Facing facing, int record) {
    Cluster& c = b.clusters.emplace_back();
    c.record = record;
    c.firstIndex = first;
    c.indexCount = uint32_t(b.indices.size()) - first;
    c.bone = facing.ok ? int(facing.key >> 42) - 1 : -1;
    c.n = facing.n;
    gl::Bounds box{merged.positions[b.indices[first]], merged.positions[b.indices[first]]};
    float nearest = glm::dot(c.n, box.min);
    for (uint32_t i = first; i < first + c.indexCount; ++i) {
        const Vector3& p = merged.positions[b.indices[i]];
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
        nearest = std::min(nearest, glm::dot(c.n, p));
    }
    c.nearest = nearest;
    c.center = box.Center();
    c.radius = glm::length(box.Extents());
}

// The merged mesh of the members, their clusters and record bases. A vertex is copied for each
// slot and each facing it takes part in, so that it carries its triangle's face normal. Opaque
// slots group their
// triangles by bone and facing (a stable order, so coplanar parts keep theirs); a transparent
// slot keeps its triangles in order, cut into clusters where bone or facing changes.
void Build(Batch& b) {
    gl::Mesh& merged = b.mesh.Make();
    merged.name = "crowd";
    b.clusters.clear();
    b.indices.clear();
    int records = 0;
    for (Member& m : b.members) {
        m.boneBase = records;
        m.slotBase = records + m.boneCount;
        records += m.boneCount + m.slotCount;
        m.firstCluster = uint32_t(b.clusters.size());
        Mesh& mesh = *m.mesh;
        size_t vertexCount = mesh.vertices.size();
        // A vertex shared by two sub-meshes is copied into each: it carries one slot.
        for (int s = 0; s < m.slotCount; ++s) {
            b.remap.assign(vertexCount, -1);
            gl::SubMesh range =
                mesh.subMeshes.empty() ? gl::SubMesh{0, uint32_t(mesh.triangles.size())} : mesh.subMeshes[size_t(s)];
            b.keyed.clear();
            for (uint32_t i = range.indexStart; i + 2 < range.indexStart + range.indexCount; i += 3)
                b.keyed.emplace_back(FacingOf(mesh, &mesh.triangles[i], m.boneCount).key, i);
            bool opaque = &m.renderer->sharedMaterial(s)->shader() == LitShader();
            if (opaque)
                std::stable_sort(b.keyed.begin(), b.keyed.end(),
                                 [](const auto& x, const auto& y) { return x.first < y.first; });
            uint32_t clusterStart = uint32_t(b.indices.size());
            b.copies.clear();
            uint32_t firstVertex = uint32_t(merged.positions.size());
            for (size_t t = 0; t < b.keyed.size(); ++t) {
                const uint32_t* corners = &mesh.triangles[b.keyed[t].second];
                Vector3 outward = gl::FaceNormalScaled(mesh.vertices[corners[0]], mesh.vertices[corners[1]],
                                                       mesh.vertices[corners[2]]);
                float length = glm::length(outward);
                Vector3 normal = length > 0 ? outward / length : Vector3(0.0f);
                for (int corner = 0; corner < 3; ++corner) {
                    uint32_t v = corners[corner];
                    // This vertex with this normal already, or a new copy of it.
                    int32_t at = b.remap[v];
                    while (at >= 0 &&
                           glm::any(glm::greaterThan(glm::abs(merged.normals[size_t(at)] - normal), Vector3(1e-5f))))
                        at = b.copies[size_t(at) - firstVertex];
                    if (at < 0) {
                        at = int32_t(merged.positions.size());
                        b.copies.push_back(b.remap[v]);  // the copies of v, newest first
                        b.remap[v] = at;
                        merged.positions.push_back(mesh.vertices[v]);
                        merged.normals.push_back(normal);
                        merged.uvs.push_back(v < mesh.uv.size() ? mesh.uv[v] : Vector2(0.0f));
                        Color c = v < mesh.colors.size() ? mesh.colors[v] : Color{1, 1, 1, 1};
                        merged.colors.emplace_back(c.r, c.g, c.b, c.a);
                        int bone = v < mesh.boneIndices.size() ? mesh.boneIndices[v] : 0;
                        merged.bones.push_back(uint16_t(m.boneBase + std::min(bone, m.boneCount - 1)));
                        merged.slots.push_back(uint16_t(m.slotBase + s));
                    }
                    b.indices.push_back(uint32_t(at));
                }
                bool last = t + 1 == b.keyed.size();
                if (last || b.keyed[t + 1].first != b.keyed[t].first) {
                    AddCluster(b, merged, clusterStart, FacingOf(mesh, &mesh.triangles[b.keyed[t].second], m.boneCount),
                               m.slotBase + s);
                    clusterStart = uint32_t(b.indices.size());
                }
            }
        }
        m.clusterCount = uint32_t(b.clusters.size()) - m.firstCluster;
    }
    merged.indices = b.indices;
    if (merged.positions.empty() || !merged.Upload()) {
        b.mesh.Reset();
        return;
    }
    // Only the buffers are needed from here on.
    merged.positions = {};
    merged.normals = {};
    merged.uvs = {};
    merged.colors = {};
    merged.bones = {};
    merged.slots = {};
    merged.indices = {};
}

void WriteMatrix(Vector4* texels, const Matrix4x4& m) {
    for (int column = 0; column < 4; ++column) texels[column] = m[column];
}

// The frame's bone and slot records into the skin texture.
void WriteRecords(Batch& b) {
    int records = b.members.empty() ? 0 : b.members.back().slotBase + b.members.back().slotCount;
    int rows = std::max(1, (records + RECORDS_PER_ROW - 1) / RECORDS_PER_ROW);
    b.texels.resize(size_t(rows) * shaders::SKIN_WIDTH);
    b.transparent.resize(size_t(records));
    b.texturedOpaque = b.texturedBlended = false;
    for (const Member& m : b.members) {
        const std::vector<Matrix4x4>& skin = m.renderer->BoneMatrices();
        for (int bone = 0; bone < m.boneCount; ++bone)
            WriteMatrix(&b.texels[size_t(m.boneBase + bone) * RECORD_TEXELS],
                        skin[size_t(std::min(bone, int(skin.size()) - 1))]);
        for (int s = 0; s < m.slotCount; ++s) {
            Material& material = *m.renderer->sharedMaterial(s);
            Texture2D* texture = nullptr;
            SlotTexture(material, *m.mesh, s, texture);
            Vector4 rect = b.atlas.Rect(texture).value_or(Vector4(0.0f));
            Color c = material.color();
            Vector4* record = &b.texels[size_t(m.slotBase + s) * RECORD_TEXELS];
            record[0] = {c.r, c.g, c.b, c.a};
            record[1] = rect;
            bool blended = &material.shader() != LitShader();
            b.transparent[size_t(m.slotBase + s)] = blended;
            (blended ? b.texturedBlended : b.texturedOpaque) |= texture != nullptr;
        }
    }
    gl::Texture* skin = b.skin.get();
    if (!skin || skin->height() < rows) {
        int height = 1;
        while (height < rows) height *= 2;
        skin = &b.skin.Adopt(gl::Texture::Create(shaders::SKIN_WIDTH, height, gl::TextureFormat::Rgba32F, nullptr,
                                                "crowd skin"));
    }
    skin->Write(0, 0, shaders::SKIN_WIDTH, rows, b.texels.data());
}
}  // namespace

// Takes effect at the next Prepare; until then the current members are still drawn.
void CrowdBatch::SetEnabled(bool enabled) { State().enabled = enabled; }

int CrowdBatch::memberCount() { return int(State().members.size()); }

void CrowdBatch::Prepare() {
    Batch& b = State();
    b.candidates.clear();
    b.atlas.Gpu();  // a new context starts the atlas afresh before anything is placed
    int order = 0, records = 0;
    for (Renderer* renderer : Renderer::allRenderers()) {
        ++order;
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
        if (!skinned) continue;
        skinned->_batched = false;
        Mesh* mesh = skinned->sharedMesh();
        if (!b.enabled || !mesh || !Fits(*skinned, *mesh)) continue;
        Member m;
        m.renderer = skinned;
        m.mesh = mesh;
        m.meshVersion = mesh->version();
        m.layer = skinned->gameObject()->layer();
        m.order = order;
        m.boneCount = std::max(1, int(skinned->BoneMatrices().size()));
        m.slotCount = skinned->materialCount();
        if (records + m.boneCount + m.slotCount > MAX_RECORDS) continue;
        records += m.boneCount + m.slotCount;
        b.candidates.push_back(m);
    }
    // By layer, so a camera that sees some layers draws few unbroken runs.
    std::sort(b.candidates.begin(), b.candidates.end(), [](const Member& x, const Member& y) {
        return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
    });
    bool same = b.candidates.size() == b.members.size() && b.mesh.get();
    for (size_t i = 0; same && i < b.members.size(); ++i) same = b.members[i].SameAs(b.candidates[i]);
    if (!same) {
        b.members.clear();
        b.members.insert(b.members.end(), b.candidates.begin(), b.candidates.end());
        if (b.members.empty()) b.mesh.Reset();
        else Build(b);
        if (!b.mesh.get()) b.members.clear();
    }
    for (Member& m : b.members) {
        m.renderer->_batched = true;
        if (std::optional<gl::Bounds> bounds = static_cast<Renderer*>(m.renderer)->WorldBounds()) m.bounds = *bounds;
    }
    if (!b.members.empty()) WriteRecords(b);
}

namespace {
bool Inside(const FrustumPlanes& planes, const gl::Bounds& b) {
    for (const Vector4& p : planes) {
        Vector3 nearest{p.x >= 0 ? b.min.x : b.max.x, p.y >= 0 ? b.min.y : b.max.y, p.z >= 0 ? b.min.z : b.max.z};
        if (p.x * nearest.x + p.y * nearest.y + p.z * nearest.z + p.w < 0) return false;
    }
    return true;
}

// The member's bones as the pass sees them.
void ViewBones(Batch& b, const Member& m, const CameraView& view) {
    const std::vector<Matrix4x4>& skin = m.renderer->BoneMatrices();
    b.views.resize(size_t(m.boneCount));
    for (int bone = 0; bone < m.boneCount; ++bone) {
        const Matrix4x4& matrix = skin[size_t(std::min(bone, int(skin.size()) - 1))];
        BoneView& v = b.views[size_t(bone)];
        glm::mat3 linear(matrix);
        float det = glm::determinant(linear);
        v.scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        v.facing = det > 1e-9f * v.scale * v.scale * v.scale;
        if (!v.facing) continue;
        glm::mat3 inverse = glm::inverse(linear);
        v.eye = view.orthographic ? Vector4(inverse * -view.forward, 0.0f)
                                  : Vector4(inverse * (view.position - Vector3(matrix[3])), 1.0f);
        // The normals are rounded to 1/4096 for grouping: allow for that at the eye's distance.
        v.tolerance = 1e-3f * (glm::length(Vector3(v.eye)) + 1.0f);
    }
}
}  // namespace

namespace {
// Whether the cluster can show in the pass: some triangle facing the eye, inside the view.
bool Shows(const Batch& b, const Cluster& c, const std::vector<Matrix4x4>& skin, const FrustumPlanes& unit,
           bool whollyInside) {
    if (c.bone < 0) return true;
    const BoneView& v = b.views[size_t(c.bone)];
    if (v.facing && glm::dot(c.n, Vector3(v.eye)) - v.eye.w * c.nearest < -v.tolerance) return false;
    if (whollyInside) return true;
    const Matrix4x4& matrix = skin[size_t(std::min(c.bone, int(skin.size()) - 1))];
    Vector3 world = Vector3(matrix * Vector4(c.center, 1.0f));
    float radius = c.radius * v.scale;
    for (const Vector4& p : unit)
        if (glm::dot(Vector3(p), world) + p.w < -radius) return false;
    return true;
}

DrawItem& CrowdDraw(std::vector<DrawItem>& out, gl::Mesh* mesh, ShaderProgram* program, uint32_t first,
                    uint32_t count, float distance) {
    DrawItem& item = out.emplace_back();
    item.mesh = mesh;
    item.subMesh = -1;
    item.firstIndex = first;
    item.indexCount = count;
    item.program = program;
    item.queue = program->info->renderQueue;
    item.distance = distance;
    item.crowd = true;
    return item;
}
}  // namespace

void CrowdBatch::CollectDraws(uint32_t cullingMask, const FrustumPlanes& planes, const CameraView& view,
                              std::vector<DrawItem>& out) {
    Batch& b = State();
    gl::Mesh* mesh = b.mesh.get();
    ShaderProgram* opaque = ShaderLibrary::CrowdProgram(false, !b.texturedOpaque);
    ShaderProgram* blended = ShaderLibrary::CrowdProgram(true, !b.texturedBlended);
    if (!mesh || !opaque || !blended) return;
    FrustumPlanes unit = planes;  // normalised, for sphere distances
    for (Vector4& p : unit) p /= std::max(glm::length(Vector3(p)), 1e-20f);
    b.seen.clear();
    for (uint32_t i = 0; i < b.members.size(); ++i) {
        const Member& m = b.members[i];
        if (!(cullingMask >> m.layer & 1u) || Outside(planes, m.bounds)) continue;
        Vector3 center = m.bounds.Center();
        b.seen.emplace_back(view.orthographic ? glm::dot(center - view.position, view.forward)
                                              : glm::length(center - view.position),
                            i);
    }
    if (b.seen.empty()) return;
    // Bodies nearest first, so the depth test hides what is behind them before it is shaded;
    // the blended parts farthest first, over what lies behind them.
    std::sort(b.seen.begin(), b.seen.end());
    b.visible.clear();
    b.blended.clear();
    b.blendedRuns.clear();
    for (const auto& [distance, index] : b.seen) {
        const Member& m = b.members[index];
        bool wholly = Inside(planes, m.bounds);
        const std::vector<Matrix4x4>& skin = m.renderer->BoneMatrices();
        ViewBones(b, m, view);
        uint32_t blendedStart = uint32_t(b.blended.size());
        for (uint32_t i = m.firstCluster; i < m.firstCluster + m.clusterCount; ++i) {
            const Cluster& c = b.clusters[i];
            if (!Shows(b, c, skin, unit, wholly)) continue;
            std::vector<uint32_t>& to = b.transparent[size_t(c.record)] ? b.blended : b.visible;
            to.insert(to.end(), b.indices.begin() + c.firstIndex, b.indices.begin() + c.firstIndex + c.indexCount);
        }
        b.blendedRuns.emplace_back(blendedStart, uint32_t(b.blended.size()) - blendedStart);
    }
    uint32_t opaqueCount = uint32_t(b.visible.size());
    for (auto run = b.blendedRuns.rbegin(); run != b.blendedRuns.rend(); ++run)
        b.visible.insert(b.visible.end(), b.blended.begin() + run->first, b.blended.begin() + run->first + run->second);
    if (b.visible.empty() || !mesh->WriteIndices(b.visible)) return;
    uint32_t blendedCount = uint32_t(b.visible.size()) - opaqueCount;
    if (opaqueCount) CrowdDraw(out, mesh, opaque, 0, opaqueCount, b.seen.front().first);
    if (blendedCount) CrowdDraw(out, mesh, blended, opaqueCount, blendedCount, b.seen.back().first);
}

void CrowdBatch::BindTextures() {
    Batch& b = State();
    const gl::Texture* atlas = b.atlas.Gpu();
    gl::state::BindTexture(0, atlas ? atlas->id() : 0);
    const gl::Texture* skin = b.skin.get();
    gl::state::BindTexture(ShaderLibrary::CROWD_SKIN_UNIT, skin ? skin->id() : 0);
}

}  // namespace engine
