/*
 * Merges skinned renderers into one mesh and draws them with a single program that looks up bones,
 * colours and atlas rectangles in a float texture. Prepare picks the renderers that fit, rebuilds
 * the merged mesh only when the set changed, and then rewrites the records. After that,
 * CollectDraws turns the visible members into index ranges and BindTextures supplies the two
 * textures those draws read. All of it shares one Batch, whose members describe what the merged
 * mesh holds, so Prepare has to run before the other two in a frame. GPU objects can vanish with
 * the context, and a missing one leads to a fresh build.
 */
#include "engine/render/CrowdBatch.h"

#include <algorithm>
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

// One renderer's share of the merged mesh. The pointers may be stale once a frame has passed, so
// Prepare only compares last frame's members by address and follows the pointers after the lists
// match or have been replaced.
struct Member {
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    int layer = 0;
    int order = 0;  // place among the enabled renderers
    int boneCount = 0;
    int slotCount = 0;

    // Of the merged mesh.
    uint32_t firstIndex = 0, indexCount = 0;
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

struct Batch {
    bool enabled = true;
    // Candidates are collected anew each frame; members are those the merged mesh was built from
    // and carry its index ranges.
    std::vector<Member> candidates, members;
    std::vector<Vector4> texels;  // the skin texture's rows
    GpuSlot<gl::Mesh> mesh{GpuKind::Mesh};
    GpuSlot<gl::Texture> skin{GpuKind::Texture};
    Atlas atlas;
    bool rebuild = true;
    std::vector<int32_t> remap;  // scratch of Build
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

// The merged mesh of the members, their index ranges and record bases.
void Build(Batch& b) {
    gl::Mesh& merged = b.mesh.Make();
    merged.name = "crowd";
    int records = 0;
    for (Member& m : b.members) {
        m.boneBase = records;
        m.slotBase = records + m.boneCount;
        records += m.boneCount + m.slotCount;
        m.firstIndex = uint32_t(merged.indices.size());
        Mesh& mesh = *m.mesh;
        size_t vertexCount = mesh.vertices.size();
        // A vertex shared by two sub-meshes is copied into each: it carries one slot.
        for (int s = 0; s < m.slotCount; ++s) {
            // Maps a source vertex to its merged copy, -1 meaning not copied yet. Starting over
            // for each slot is what gives a shared vertex one copy per slot.
            b.remap.assign(vertexCount, -1);
            // A mesh without a sub-mesh list counts as one range over all its triangles.
            gl::SubMesh range =
                mesh.subMeshes.empty() ? gl::SubMesh{0, uint32_t(mesh.triangles.size())} : mesh.subMeshes[size_t(s)];
            for (uint32_t i = range.indexStart; i < range.indexStart + range.indexCount; ++i) {
                uint32_t v = mesh.triangles[i];
                if (b.remap[v] < 0) {
                    b.remap[v] = int32_t(merged.positions.size());
                    merged.positions.push_back(mesh.vertices[v]);
                    merged.uvs.push_back(v < mesh.uv.size() ? mesh.uv[v] : Vector2(0.0f));
                    Color c = v < mesh.colors.size() ? mesh.colors[v] : Color{1, 1, 1, 1};
                    merged.colors.emplace_back(c.r, c.g, c.b, c.a);
                    int bone = v < mesh.boneIndices.size() ? mesh.boneIndices[v] : 0;
                    // An index past the last bone is held to the member's own records, so it can't
                    // pick up the next member's matrices. The casts to 16 bits fit because Prepare
                    // caps the total at MAX_RECORDS.
                    merged.bones.push_back(uint16_t(m.boneBase + std::min(bone, m.boneCount - 1)));
                    merged.slots.push_back(uint16_t(m.slotBase + s));
                }
                merged.indices.push_back(uint32_t(b.remap[v]));
            }
        }
        m.indexCount = uint32_t(merged.indices.size()) - m.firstIndex;
    }
    // Without a mesh, Prepare empties the member list, and the renderers go on drawing on their
    // own.
    if (merged.positions.empty() || !merged.Upload()) {
        b.mesh.Reset();
        return;
    }
    // Only the buffers are needed from here on.
    merged.positions = {};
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
    // Records are numbered in member order, so the end of the last member's slots is the total.
    int records = b.members.empty() ? 0 : b.members.back().slotBase + b.members.back().slotCount;
    // Rounds up to whole rows: with 16 records to a row, 44 records need (44 + 15) / 16 = 3.
    int rows = std::max(1, (records + RECORDS_PER_ROW - 1) / RECORDS_PER_ROW);
    b.texels.resize(size_t(rows) * shaders::SKIN_WIDTH);
    for (const Member& m : b.members) {
        const std::vector<Matrix4x4>& skin = m.renderer->BoneMatrices();
        for (int bone = 0; bone < m.boneCount; ++bone)
            WriteMatrix(&b.texels[size_t(m.boneBase + bone) * RECORD_TEXELS],
                        skin[size_t(std::min(bone, int(skin.size()) - 1))]);
        for (int s = 0; s < m.slotCount; ++s) {
            Material& material = *m.renderer->sharedMaterial(s);
            Texture2D* texture = nullptr;
            // The result can be ignored because Fits accepted this slot earlier in the same
            // Prepare.
            SlotTexture(material, *m.mesh, s, texture);
            Vector4 rect = b.atlas.Rect(texture).value_or(Vector4(0.0f));
            Color c = material.color();
            Vector4* record = &b.texels[size_t(m.slotBase + s) * RECORD_TEXELS];
            record[0] = {c.r, c.g, c.b, c.a};
            record[1] = rect;
            record[2] = {&material.shader() == LitShader() ? 1.0f : 0.0f, 0, 0, 0};
        }
    }
    gl::Texture* skin = b.skin.get();
    if (!skin || skin->height() < rows) {
        // Heights double, so 5 rows make a texture of 8 and a slowly growing crowd seldom needs a
        // new one. It doesn't shrink; only the rows in use are written.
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
        // Cleared before any test, so each way out of the loop below leaves the renderer drawing
        // on its own.
        skinned->_inCrowd = false;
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
        // Skips just this renderer: with 65500 records taken, one needing 40 is left out, but a
        // later one needing 20 still joins.
        if (records + m.boneCount + m.slotCount > MAX_RECORDS) continue;
        records += m.boneCount + m.slotCount;
        b.candidates.push_back(m);
    }
    // By layer, so a camera that sees some layers draws few unbroken runs.
    std::sort(b.candidates.begin(), b.candidates.end(), [](const Member& x, const Member& y) {
        // std::sort may reorder equal elements, so the order breaks ties; otherwise members of one
        // layer could swap places and force a rebuild.
        return x.layer != y.layer ? x.layer < y.layer : x.order < y.order;
    });
    // The mesh is also missing after a context change or a failed build, and then it is built
    // again even if the members are the same.
    bool same = b.candidates.size() == b.members.size() && b.mesh.get();
    for (size_t i = 0; same && i < b.members.size(); ++i) same = b.members[i].SameAs(b.candidates[i]);
    if (!same) {
        b.members.clear();
        // Only on a change: candidates have no index ranges or record bases, so copying them over
        // unchanged members would lose what Build worked out.
        b.members.insert(b.members.end(), b.candidates.begin(), b.candidates.end());
        if (b.members.empty()) b.mesh.Reset();
        else Build(b);
        if (!b.mesh.get()) b.members.clear();
    }
    // Renderers are marked only now, when the merged mesh is known to exist, so a failed build
    // leaves none of them undrawn. If no bounds are returned, the member keeps its previous ones.
    for (Member& m : b.members) {
        m.renderer->_inCrowd = true;
        if (std::optional<gl::Bounds> bounds = static_cast<Renderer*>(m.renderer)->WorldBounds()) m.bounds = *bounds;
    }
    if (!b.members.empty()) WriteRecords(b);
}

void CrowdBatch::CollectDraws(uint32_t cullingMask, const FrustumPlanes& planes, const CameraView& view,
                              std::vector<DrawItem>& out) {
    Batch& b = State();
    const gl::Mesh* mesh = b.mesh.get();
    ShaderProgram* program = ShaderLibrary::CrowdProgram();
    if (!mesh || !program) return;
    // The draw being extended, or null after an unseen member. If only the third of four members
    // is hidden, two draws come out: the first two together, then the fourth. The pointer leads
    // into `out` and is dropped before the next emplace_back, which may move the elements.
    DrawItem* run = nullptr;
    for (const Member& m : b.members) {
        bool seen = (cullingMask >> m.layer & 1u) && !Outside(planes, m.bounds);
        if (!seen) {
            run = nullptr;
            continue;
        }
        Vector3 center = m.bounds.Center();
        // Orthographic cameras order by depth along the view direction, perspective ones by
        // straight distance. A run takes the distance of its nearest member.
        float distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                           : glm::length(center - view.position);
        if (run) {
            run->indexCount += m.indexCount;
            run->distance = std::min(run->distance, distance);
            continue;
        }
        run = &out.emplace_back();
        run->mesh = mesh;
        run->subMesh = -1;
        run->firstIndex = m.firstIndex;
        run->indexCount = m.indexCount;
        run->program = program;
        // The whole run sorts as one item here, Transparent slots included.
        run->queue = RenderQueue::GEOMETRY;
        run->distance = distance;
        run->crowd = true;
    }
}

void CrowdBatch::BindTextures() {
    Batch& b = State();
    const gl::Texture* atlas = b.atlas.Gpu();
    gl::state::BindTexture(0, atlas ? atlas->id() : 0);
    const gl::Texture* skin = b.skin.get();
    gl::state::BindTexture(ShaderLibrary::CROWD_SKIN_UNIT, skin ? skin->id() : 0);
}

}  // namespace engine
