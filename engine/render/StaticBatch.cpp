/*
 * Merges the sub-meshes of renderers that have stopped moving into one world-space mesh per layer
 * and material, and emits one draw for each. Prepare collects and sorts the candidates, compares
 * them with the groups of the last frame, regroups only on a difference and marks the merged
 * renderers. CollectDraws then reads those groups for a camera. Both work on one shared Batch
 * whose entries hold raw pointers, so Prepare has to run in the same frame before CollectDraws.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/Mesh.h"

namespace engine {
namespace {
// One material slot of one member.
struct Entry {
    MeshRenderer* renderer = nullptr;
    // Kept beside the pointer because a new object can be allocated at the address of a destroyed
    // one.
    ObjectId rendererId;
    Mesh* mesh = nullptr;
    ObjectId meshId;
    uint64_t meshVersion = 0;
    Material* material = nullptr;
    ObjectId materialId;
    int layer = 0;
    int order = 0;  // place among the enabled renderers
    int slot = 0;
    Matrix4x4 pose{1.0f};

    // Compares stored values without following the pointers, so an entry whose renderer is gone
    // can still be tested. `order` is left out: a renderer added elsewhere shifts it without
    // changing the merged mesh.
    bool SameAs(const Entry& o) const {
        return renderer == o.renderer && rendererId == o.rendererId && mesh == o.mesh && meshId == o.meshId &&
               meshVersion == o.meshVersion && material == o.material && materialId == o.materialId &&
               layer == o.layer && slot == o.slot && pose == o.pose;
    }
    bool SameGroup(const Entry& o) const { return layer == o.layer && material == o.material; }
};

struct Group {
    std::vector<Entry> entries;
    GpuSlot<gl::Mesh> mesh{GpuKind::Mesh};
    bool refused = false;  // the GL layer refused the mesh: its renderers draw on their own
    gl::Bounds bounds;

    // Still usable: drawn (its mesh not lost with a context) or refused for good.
    bool Current() { return refused || mesh.get(); }

    // Compares position by position, so both sides must be sorted the same way.
    bool Holds(const Entry* first, size_t count) const {
        if (entries.size() != count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!entries[i].SameAs(first[i])) return false;
        return true;
    }
};

struct Batch {
    bool enabled = true;
    std::vector<Entry> candidates;
    std::vector<std::unique_ptr<Group>> groups, previous;
    int members = 0;
    // Scratch of Build: per source vertex its newest merged copy, per merged vertex of the
    // entry the next older copy of the same source vertex (-1: none).
    std::vector<int32_t> remap, copies;
};

Batch& State() {
    static auto* batch = new Batch;  // never destroyed: its slots may outlive the context
    return *batch;
}

bool Fits(MeshRenderer& renderer, Mesh& mesh) {
    static const ShaderInfo* lit = ShaderLibrary::Find("Lit");
    static const ShaderInfo* unlit = ShaderLibrary::Find("Unlit");
    if (mesh.vertices.empty() || renderer.materialCount() == 0) return false;
    // One unfit slot rejects the whole renderer, because _batched is a single flag for all its
    // slots.
    for (int i = 0; i < renderer.materialCount(); ++i) {
        Material* material = renderer.sharedMaterial(i);
        if (!material) return false;
        const ShaderInfo* shader = &material->shader();
        // A Lit material moved from queue 2000 to 2450, say, is left out, since its place in the
        // draw order was chosen for it.
        if ((shader != lit && shader != unlit) || material->renderQueue() != shader->renderQueue) return false;
    }
    return true;
}

// The group's sub-meshes in world space, one mesh, each vertex carrying the face normal of its
// triangles (copied for each facing it takes part in), so Lit draws light facets per vertex.
// False when the GL layer refuses it.
bool Build(Batch& b, Group& group) {
    gl::Mesh& merged = group.mesh.Make();
    merged.name = "static";
    for (const Entry& e : group.entries) {
        const Mesh& mesh = *e.mesh;
        // Slots past the last sub-mesh use the last one: with two sub-meshes `last` is 1, so slot
        // 2 takes sub-mesh 1. A mesh without sub-meshes gives its whole triangle list.
        int last = std::max(1, int(mesh.subMeshes.size())) - 1;
        gl::SubMesh range = mesh.subMeshes.empty() ? gl::SubMesh{0, uint32_t(mesh.triangles.size())}
                                                   : mesh.subMeshes[size_t(std::min(e.slot, last))];
        // The sum is taken in 64 bits so that it cannot wrap. One bad range refuses the whole
        // group.
        if (uint64_t(range.indexStart) + range.indexCount > mesh.triangles.size() || range.indexCount % 3) return false;
        // Reset for each entry, as merged copies hold world positions and the same source vertex
        // lands elsewhere under another pose.
        b.remap.assign(mesh.vertices.size(), -1);
        b.copies.clear();
        size_t firstVertex = merged.positions.size();  // of this entry: what `copies` counts from
        for (uint32_t t = range.indexStart; t < range.indexStart + range.indexCount; t += 3) {
            const uint32_t* corners = &mesh.triangles[t];
            Vector3 world[3];
            for (int k = 0; k < 3; ++k) {
                if (corners[k] >= mesh.vertices.size()) return false;
                world[k] = Vector3(e.pose * Vector4(mesh.vertices[corners[k]], 1.0f));
            }
            Vector3 outward = gl::FaceNormalScaled(world[0], world[1], world[2]);
            float length = glm::length(outward);
            // A triangle without area keeps a zero normal instead of dividing by zero.
            Vector3 normal = length > 0 ? outward / length : Vector3(0.0f);
            for (int k = 0; k < 3; ++k) {
                uint32_t v = corners[k];
                // This vertex with this normal already, or a new copy of it.
                int32_t at = b.remap[v];
                // Follows the chain from the newest copy to the oldest until all three components
                // agree within 1e-5. A cube corner shared by three faces ends up with three
                // copies, while the two triangles of one face share theirs.
                while (at >= 0 && glm::any(glm::greaterThan(glm::abs(merged.normals[size_t(at)] - normal), Vector3(1e-5f))))
                    at = b.copies[size_t(at) - firstVertex];
                if (at < 0) {
                    at = int32_t(merged.positions.size());
                    // Must read the old head before the next line replaces it. With firstVertex
                    // 100, a first copy at 103 stores copies[3] = -1; a second at 107 stores
                    // copies[7] = 103, and remap[v] becomes 107.
                    b.copies.push_back(b.remap[v]);  // the copies of v, newest first
                    b.remap[v] = at;
                    merged.positions.push_back(world[k]);
                    merged.normals.push_back(normal);
                    // Missing UVs and colours get defaults so that the arrays stay as long as
                    // positions; white leaves the shader's colour product unchanged.
                    merged.uvs.push_back(v < mesh.uv.size() ? mesh.uv[v] : Vector2(0.0f));
                    Color c = v < mesh.colors.size() ? mesh.colors[v] : Color{1, 1, 1, 1};
                    merged.colors.emplace_back(c.r, c.g, c.b, c.a);
                }
                merged.indices.push_back(uint32_t(at));
            }
        }
    }
    if (merged.positions.empty() || !merged.Upload()) return false;
    group.bounds = merged.bounds();
    // The CPU arrays are dropped after the upload, so a mesh lost with its context is built again
    // from the source meshes: Current turns false and Prepare regroups.
    merged.positions = {};
    merged.normals = {};
    merged.uvs = {};
    merged.colors = {};
    merged.indices = {};
    return true;
}

// The groups of this frame's candidates, keeping each group whose members are unchanged.
void Regroup(Batch& b) {
    std::swap(b.groups, b.previous);
    b.groups.clear();
    // Relies on the sort in Prepare, which makes each group one unbroken run of candidates.
    for (size_t first = 0; first < b.candidates.size();) {
        size_t end = first + 1;
        while (end < b.candidates.size() && b.candidates[end].SameGroup(b.candidates[first])) ++end;
        const Entry* entries = &b.candidates[first];
        size_t count = end - first;
        auto kept = std::find_if(b.previous.begin(), b.previous.end(), [&](const std::unique_ptr<Group>& g) {
            // A group already taken over leaves a null pointer in `previous`, hence the test of g
            // first.
            return g && g->Current() && g->Holds(entries, count);
        });
        if (kept != b.previous.end()) {
            b.groups.push_back(std::move(*kept));
        } else {
            auto group = std::make_unique<Group>();
            group->entries.assign(entries, entries + count);
            // A refused group is kept with its entries, so an unchanged set is not tried again
            // every frame.
            group->refused = !Build(b, *group);
            if (group->refused) group->mesh.Reset();
            b.groups.push_back(std::move(group));
        }
        first = end;
    }
    b.previous.clear();
}
}  // namespace

// Takes effect at the next Prepare, which then finds no candidates and drops the groups.
void StaticBatch::SetEnabled(bool enabled) { State().enabled = enabled; }

int StaticBatch::memberCount() { return State().members; }

int StaticBatch::groupCount() {
    return int(std::count_if(State().groups.begin(), State().groups.end(), [](const auto& g) { return !g->refused; }));
}

void StaticBatch::Prepare() {
    Batch& b = State();
    b.candidates.clear();
    int order = 0;
    for (Renderer* renderer : Renderer::allRenderers()) {
        ++order;
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        if (!meshRenderer) continue;
        // Cleared before any test below can skip the renderer, so one that left its group draws on
        // its own again.
        meshRenderer->_batched = false;
        const Matrix4x4& pose = meshRenderer->transform()->localToWorldMatrix();
        // Any difference in the pose restarts the count, which stops at STILL_FRAMES. It runs even
        // while batching is off, so renderers already at rest merge as soon as it is switched on.
        if (pose != meshRenderer->_lastPose) {
            meshRenderer->_lastPose = pose;
            meshRenderer->_stillFrames = 0;
        } else if (meshRenderer->_stillFrames < STILL_FRAMES) {
            ++meshRenderer->_stillFrames;
        }
        Mesh* mesh = meshRenderer->mesh();
        if (!b.enabled || meshRenderer->_stillFrames < STILL_FRAMES || !mesh || !Fits(*meshRenderer, *mesh)) continue;
        for (int slot = 0; slot < meshRenderer->materialCount(); ++slot) {
            Material* material = meshRenderer->sharedMaterial(slot);
            b.candidates.push_back(Entry{meshRenderer, meshRenderer->GetInstanceID(), mesh, mesh->GetInstanceID(),
                                         mesh->version(), material, material->GetInstanceID(),
                                         meshRenderer->gameObject()->layer(), order, slot, pose});
        }
    }
    // Layer and material come first to form the runs; order and slot then fix the sequence inside
    // a run, which Holds depends on.
    std::sort(b.candidates.begin(), b.candidates.end(), [](const Entry& x, const Entry& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.material != y.material) return x.material < y.material;
        return x.order != y.order ? x.order < y.order : x.slot < y.slot;
    });
    size_t held = 0;
    bool same = true;
    for (const auto& group : b.groups) {
        // The size test comes before Holds so that it cannot read past the candidates. Groups of 3
        // and 2 entries must match candidates 0 to 2 and 3 to 4; a sixth candidate leaves held at
        // 5 and forces a regroup.
        same = same && group->Current() && held + group->entries.size() <= b.candidates.size() &&
               group->Holds(&b.candidates[held], group->entries.size());
        held += group->entries.size();
    }
    if (!same || held != b.candidates.size()) Regroup(b);
    b.members = 0;
    for (const auto& group : b.groups)
        for (const Entry& e : group->refused ? std::span<const Entry>() : std::span<const Entry>(group->entries)) {
            // Counts slot 0 only, so a renderer whose slots are spread over several groups counts
            // once.
            b.members += e.slot == 0;
            e.renderer->_batched = true;
        }
}

void StaticBatch::CollectDraws(uint32_t cullingMask, const FrustumPlanes& planes, const CameraView& view,
                               std::vector<DrawItem>& out) {
    for (const auto& group : State().groups) {
        // Groups are not empty and their entries share layer and material, so the first speaks for
        // all.
        const Entry& key = group->entries.front();
        gl::Mesh* mesh = group->mesh.get();
        if (!mesh || !(cullingMask >> key.layer & 1u) || Outside(planes, group->bounds)) continue;
        // Not skinned, and lit per vertex, because Build stored face normals in world space.
        ShaderProgram* program = ShaderLibrary::ProgramFor(*key.material, false, true);
        if (!program) continue;
        Vector3 center = group->bounds.Center();
        DrawItem& item = out.emplace_back();
        item.mesh = mesh;
        item.material = key.material;
        item.program = program;
        item.queue = key.material->renderQueue();
        item.distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                          : glm::length(center - view.position);
    }
}

}  // namespace engine
