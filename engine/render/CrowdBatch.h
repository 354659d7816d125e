#pragma once
// Characters drawn together. Every SkinnedMeshRenderer whose material slots the crowd program
// can draw (Lit and Transparent materials in their own queues, no texture or a small Texture2D
// sampled as is) joins one merged mesh, members ordered by layer. Once a frame the members'
// bone matrices and slot records (colour, atlas rectangle, lit or not) are written to one
// float texture, and the slots' textures are copied into one atlas; each camera pass then
// draws, in one draw, the triangles of the members it sees that can show (facing it, inside
// its view), chosen by cluster.
//
// Game code keeps setting materials per slot: the records follow the slots every frame, and a
// renderer whose slots stop fitting (another shader, a tiled texture, a full atlas) leaves the
// batch that same frame and draws one draw per slot again. A member disabled or destroyed is
// gone from the merged mesh by the next frame's Prepare, which rebuilds it whenever the
// members change.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"

namespace engine {

class CrowdBatch {
public:
    // Once a frame, before the cameras, with a context. Off: every renderer draws on its own.
    static void Prepare();
    static void SetEnabled(bool enabled);

    // The draws of the members a camera sees (layer in `cullingMask`, bounds inside `planes`).
    static void CollectDraws(uint32_t cullingMask, const FrustumPlanes& planes, const CameraView& view,
                             std::vector<DrawItem>& out);
    // The skin records and the atlas, for a crowd draw.
    static void BindTextures();
    // Renderers in the batch this frame.
    static int memberCount();
};

}  // namespace engine
