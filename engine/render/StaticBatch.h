#pragma once
// Level geometry that stays put, drawn one draw per material. A MeshRenderer whose pose has
// not changed for STILL_FRAMES rendered frames, and whose every slot is an opaque Lit or Unlit
// material in its shader's queue, joins a group of its layer and material: one mesh of the
// members' sub-meshes in world space, made when the group's members change. So a level's
// ground and buildings merge a few frames after the scene loads, while what moves (tools,
// props in hands) never does.
//
// Every frame, before the cameras, each member is checked again (pose, mesh and its version,
// materials, layer, still enabled on an active object): one that fails leaves its group that
// same frame, the group is made again without it, and the renderer draws on its own. A member
// deactivated, disabled or destroyed is no longer among the renderers and leaves the same way.
// Material properties need no check: a group draws with the material itself.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"

namespace engine {

class StaticBatch {
public:
    static constexpr int STILL_FRAMES = 10;

    // Once a frame, before the cameras, with a context. Off: every renderer draws on its own.
    static void Prepare();
    static void SetEnabled(bool enabled);

    // The group draws a camera sees (layer in `cullingMask`, bounds inside `planes`).
    static void CollectDraws(uint32_t cullingMask, const FrustumPlanes& planes, const CameraView& view,
                             std::vector<DrawItem>& out);
    // Renderers merged this frame, and the groups they make.
    static int memberCount();
    static int groupCount();
};

}  // namespace engine
