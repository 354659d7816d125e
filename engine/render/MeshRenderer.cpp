/*
 * Finds the mesh through the MeshFilter on the same object and places it with the object's matrix,
 * once for the culling bounds and once for the draws.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);

Mesh* MeshRenderer::mesh() const {
    // The cached reference is looked up again only while it is empty.
    if (!_filter) _filter = GetComponent<MeshFilter>();
    MeshFilter* filter = _filter.Get();
    return filter ? filter->sharedMesh() : nullptr;
}

std::optional<gl::Bounds> MeshRenderer::WorldBounds() {
    Mesh* m = mesh();
    if (!m || m->vertices.empty()) return std::nullopt;
    return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const CameraView&, std::vector<DrawItem>& out) {
    if (Mesh* m = mesh()) AddMeshDraws(*m, transform()->localToWorldMatrix(), nullptr, out);
}

}  // namespace engine
