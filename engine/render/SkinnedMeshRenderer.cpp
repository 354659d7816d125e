/*
 * Draws a mesh deformed by bones, or as a rigid mesh when the bone list is empty. BoneMatrices()
 * builds one matrix per bone, and both the bounds and the draws use that result, so culling and
 * drawing agree on the pose. While a frame is being drawn the matrices are kept for all its
 * cameras.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(SkinnedMeshRenderer);

const std::vector<Matrix4x4>& SkinnedMeshRenderer::BoneMatrices() {
    uint64_t frame = RenderPipeline::drawingFrame();
    // Frame 0 means nothing is being drawn, so bounds asked for by game code are computed afresh
    // instead of reusing an old pose.
    if (frame != 0 && frame == _skinFrame) return _skin;
    _skinFrame = frame;
    _skin.clear();
    Mesh* mesh = _mesh.Get();
    if (!mesh) return _skin;
    // The mesh may know more bones than the list names; the larger count gives each a matrix, up
    // to the cap.
    size_t needed = std::max(bones.size(), mesh->boneBounds().bounds.size());
    if (needed > size_t(ShaderLibrary::MAX_BONES) && !_reportedBoneCount) {
        Log::Error("SkinnedMeshRenderer on '{}': {} bones, more than the {} a draw carries; the rest follow bone {}",
                   name(), needed, ShaderLibrary::MAX_BONES, ShaderLibrary::MAX_BONES - 1);
        _reportedBoneCount = true;
    }
    needed = std::min(needed, size_t(ShaderLibrary::MAX_BONES));
    const Matrix4x4& own = transform()->localToWorldMatrix();
    for (size_t b = 0; b < needed; ++b) {
        Transform* bone = b < bones.size() ? bones[b].Get() : nullptr;
        Matrix4x4 bindpose = b < mesh->bindposes.size() ? mesh->bindposes[b] : Matrix4x4(1.0f);
        // The bindpose takes a vertex from mesh space to bone space, then the bone takes it to the
        // world. A missing bone follows the renderer's own transform.
        _skin.push_back((bone ? bone->localToWorldMatrix() : own) * bindpose);
    }
    return _skin;
}

std::optional<gl::Bounds> SkinnedMeshRenderer::WorldBounds() {
    Mesh* mesh = _mesh.Get();
    if (!mesh || mesh->vertices.empty()) return std::nullopt;
    if (bones.empty()) return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
    const std::vector<Matrix4x4>& skin = BoneMatrices();
    const Mesh::BoneBounds& parts = mesh->boneBounds();
    std::optional<gl::Bounds> out;
    for (size_t b = 0; b < parts.bounds.size(); ++b) {
        if (!parts.boneUsed[b]) continue;
        // Bones past the cap use the last matrix: with 48 matrices, bone 50 takes number 47. The
        // list is not empty here, since bones has at least one entry.
        gl::Bounds moved = TransformBounds(parts.bounds[b], skin[std::min(b, skin.size() - 1)]);
        if (!out) out = moved;
        out->min = glm::min(out->min, moved.min);
        out->max = glm::max(out->max, moved.max);
    }
    return out;
}

void SkinnedMeshRenderer::CollectDraws(const CameraView&, std::vector<DrawItem>& out) {
    Mesh* mesh = _mesh.Get();
    if (!mesh) return;
    if (bones.empty()) {
        AddMeshDraws(*mesh, transform()->localToWorldMatrix(), nullptr, out);
        return;
    }
    BoneMatrices();
    // The bone matrices already lead to world space, so the model matrix is identity; the object's
    // own transform would be applied twice. The draws receive the address of _skin, which must
    // stay unchanged until they are done.
    AddMeshDraws(*mesh, Matrix4x4(1.0f), &_skin, out);
}

void SkinnedMeshRenderer::SerializeFields(Archive& archive) {
    archive.Field("mesh", _mesh);
    archive.Field("bones", bones);
    archive.Field("rootBone", rootBone);
}

}  // namespace engine
