#pragma once
// Base of everything a camera draws (MeshRenderer, SkinnedMeshRenderer, LineRenderer,
// ParticleSystem, TextMesh), with Unity's material semantics, and the one call that draws
// the frame.
//
// Scene fields: "enabled", "materials": ["Materials/Skin", ...] (one per sub-mesh),
// "castShadows". Sub-mesh i is drawn with material i; sub-meshes without a material are not
// drawn, and a material slot that is empty or whose path failed draws in magenta, as Unity's
// error shader. sharedMaterial(s) never copy; material()/materials() give this renderer its
// own copies on first access (shared by nothing else, destroyed with it).
//
// Only enabled renderers on active objects draw, for the cameras whose culling mask has the
// object's layer; renderers whose bounds lie outside a camera's view are skipped.
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AssetRef.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/gl/Bounds.h"

namespace engine {

class Mesh;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Draws every enabled camera (those rendering into textures first, then by depth) into
    // the window's framebuffer of `drawableSize` pixels. Call once a frame after LateUpdate
    // (after Engine::Step), before the UI and SwapBuffers. Without a current GL context it
    // only records the size and draws nothing.
    static void RenderFrame(glm::ivec2 drawableSize);
    // The size of the last RenderFrame (540 x 960 until the first): what cameras without a
    // target texture measure screen points against. Headless game code may set it.
    static glm::ivec2 screenSize();
    static void SetScreenSize(glm::ivec2 size);

    // The enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& allRenderers();

    bool castShadows = true;  // stored for content; there are no shadows

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // One slot, without copying the list: null for an empty slot or past the last; setting
    // past the last adds empty slots up to it.
    Material* sharedMaterial(int index) const;
    void SetSharedMaterial(int index, Material* material);
    int materialCount() const { return int(_materials.size()); }
    // This renderer's own copy of its first material (of all of them), made on first access;
    // a renderer without any material gets a new Lit one.
    Material* material();
    std::vector<Material*> materials();

    // World-space box around what it draws; empty at its position when it draws nothing.
    gl::Bounds bounds();

    void OnEnable() override;
    void OnDisable() override;
    SERIALIZE_FIELDS(Renderer, Component);

protected:
    friend class RenderPipeline;
    friend class CrowdBatch;
    friend class StaticBatch;

    // World-space bounds, or nothing when there is nothing to draw.
    virtual std::optional<gl::Bounds> WorldBounds() = 0;
    // Only while drawing, with a context: appends this renderer's draws for the camera.
    virtual void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) = 0;

    // One draw per sub-mesh that has a material.
    void AddMeshDraws(Mesh& mesh, const Matrix4x4& model, const std::vector<Matrix4x4>* bones,
                      std::vector<DrawItem>& out);
    // The material of slot `index`, the error material for an empty or failed slot.
    Material* DrawMaterial(int index) const;

private:
    Material* InstanceOf(size_t index);
    void Unregister();

    std::vector<AssetRef<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _instances;  // this renderer's own copies
    bool _registered = false;
    bool _batched = false;  // drawn by CrowdBatch or StaticBatch this frame
};

// The box around `local` after `matrix` (all eight corners).
gl::Bounds TransformBounds(const gl::Bounds& local, const Matrix4x4& matrix);

}  // namespace engine
