#pragma once
// Draws a mesh whose vertices each follow one bone (Mesh::boneIndices): vertex v moves with
// bones[boneIndices[v]], through the mesh's bind pose of that bone. Bone matrices go to the
// shader as a uniform array of ShaderLibrary::MAX_BONES; a mesh needing more is logged once
// and its extra bones follow the last one. A missing bone (or no bones at all) follows this
// renderer's own transform. Materials as in Renderer.h, one per sub-mesh.
//
// Scene fields: those of Renderer, "mesh" (as MeshFilter's), "bones" (ids of the bone
// objects' Transforms, in bone index order), "rootBone" (id; kept for content, the bounds
// come from the bones themselves).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Transform;

class SkinnedMeshRenderer final : public Renderer {
public:
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    Mesh* sharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    void SetSharedMesh(std::string nameOrPath) { _mesh = AssetRef<Mesh>(std::move(nameOrPath)); }

    // Per bone index, bone localToWorld times bind pose, as of now (while a frame draws: as of
    // its start, computed once for all its passes).
    const std::vector<Matrix4x4>& BoneMatrices();

    SERIALIZE_FIELDS(SkinnedMeshRenderer, Renderer);

protected:
    std::optional<gl::Bounds> WorldBounds() override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

private:
    AssetRef<Mesh> _mesh;
    std::vector<Matrix4x4> _skin;
    uint64_t _skinFrame = 0;  // the RenderPipeline frame _skin was computed in
    bool _reportedBoneCount = false;
};

}  // namespace engine
