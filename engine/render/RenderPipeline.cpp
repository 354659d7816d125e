/*
 * Draws one frame by running a pass for each camera, those that paint textures before those that
 * paint the window. A pass works out its pixel rectangle and the part worth painting, clears it,
 * gathers draw items from the renderers and the two batches, sorts them, then issues them while
 * skipping state that is already set. The camera list and the pass data are function-local statics
 * reused from frame to frame, so the code is not reentrant. The batches must be prepared and the
 * camera list filled before the first pass, because the passes read both.
 */
#include "engine/render/RenderPipeline.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CrowdBatch.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Mesh.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Texture.h"

namespace engine {
namespace {
// Values that stay the same for all draws of one camera's pass, so a program needs them once per
// pass rather than once per draw.
struct PassUniforms {
    Matrix4x4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0.0f};
    Vector3 ambient{0.0f};
    float time = 0;
    Vector4 viewport{0.0f};
};

struct Pass {
    // Raised at the start of each pass and compared with ShaderProgram::pass to tell whether a
    // program already holds this pass's uniforms.
    uint64_t id = 0;
    PassUniforms uniforms;
    std::vector<DrawItem> items;
};

// One instance lives on between passes: the id has to keep rising, and the item vector keeps its
// capacity.
Pass& CurrentPass() {
    static Pass pass;
    return pass;
}

// glUniform calls write to the program in use, so `p` must be bound before this is called.
void SetPassUniforms(const ShaderProgram& p, const PassUniforms& u) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(u.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(u.cameraPosition));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(u.lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(u.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(u.ambient));
    glUniform1f(p.time, u.time);
    glUniform4fv(p.viewport, 1, glm::value_ptr(u.viewport));
}

// Blending and depth writes come from the shader, not the material, so setting them when the
// program changes is enough.
void ApplyBlend(const ShaderInfo& info) {
    switch (info.blend) {
        case BlendMode::Opaque: gl::state::SetBlend(gl::state::Blend::Off); break;
        case BlendMode::AlphaBlend: gl::state::SetBlend(gl::state::Blend::Alpha); break;
        case BlendMode::Additive: gl::state::SetBlend(gl::state::Blend::Additive); break;
    }
    gl::state::SetDepthWrite(info.zWrite);
}

// Sends each property the shader declares, taking the material's value or else the shader's
// default. `info.properties`, `program.properties` and `program.textureST` run in parallel, so
// index i must mean the same property in all three.
void ApplyMaterial(const ShaderProgram& program, Material& material) {
    const ShaderInfo& info = *program.info;
    // Counts textures only: for Color, Texture, Float, Texture the two textures get units 0 and 1.
    // No sampler uniform is set here, so a program's samplers must already follow that order.
    int unit = 0;
    for (size_t i = 0; i < info.properties.size(); ++i) {
        const ShaderProperty& property = info.properties[i];
        int location = program.properties[i];
        switch (property.type) {
            case ShaderPropertyType::Float: {
                const float* value = material.floats().Find(property.name);
                glUniform1f(location, value ? *value : property.value);
                break;
            }
            case ShaderPropertyType::Color: {
                const Color* value = material.colors().Find(property.name);
                Color c = value ? *value : property.color;
                glUniform4f(location, c.r, c.g, c.b, c.a);
                break;
            }
            case ShaderPropertyType::Texture: {
                const MaterialTexture* slot = material.textures().Find(property.name);
                Texture* texture = slot ? slot->texture.Get() : nullptr;
                const gl::Texture* gpu = texture ? texture->GpuTexture() : nullptr;
                // Covers both an empty slot and a texture that has no GPU side at the moment, so
                // the unit doesn't keep the texture of an earlier draw.
                if (!gpu) gpu = Texture2D::whiteTexture()->GpuTexture();
                gl::state::BindTexture(unit, gpu ? gpu->id() : 0);
                Vector2 scale = slot ? slot->scale : Vector2(1, 1), offset = slot ? slot->offset : Vector2(0, 0);
                glUniform4f(program.textureST[i], scale.x, scale.y, offset.x, offset.y);
                ++unit;
                break;
            }
        }
    }
}

// Within the scissor rectangle, which the pass keeps.
void Clear(const Camera& camera) {
    GLbitfield bits = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        bits = GL_DEPTH_BUFFER_BIT;
    }
    if (!bits) return;
    // glClear obeys the depth mask, and the last program drawn may have turned depth writes off;
    // without this the old depth would stay.
    gl::state::SetDepthWrite(true);
    glClear(bits);
}

// Opaque queues front to back (hidden fragments fail the depth test before shading), then by
// program, material and mesh; later queues back to front; ties in the order collected.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.queue > RenderQueue::LAST_OPAQUE ? a.distance > b.distance
                                                                             : a.distance < b.distance;
    // Comparing pointers only brings equal ones together; which program comes first means nothing.
    // These keys count only at equal distance, as with the sub-meshes of one renderer, which share
    // a distance.
    if (a.program != b.program) return a.program < b.program;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    // std::sort is not stable, so the collection index settles what is left and keeps equal draws
    // from swapping between frames.
    return a.sequence < b.sequence;
}

// Texture coordinates (min xy, max xy) of the part of `texture` that can be seen this frame,
// when all that samples it are ScreenMasked materials (which show it at the fragment's place
// in the viewport): each lens's screen rectangle in each camera that sees it. Nothing when
// something else samples the texture (all of it may show) or when nothing does.
std::optional<Vector4> ShownPart(const RenderTexture& texture, std::span<Camera* const> cameras) {
    static const ShaderInfo* screenMasked = ShaderLibrary::Find("ScreenMasked");
    std::optional<Vector4> shown;
    bool lens = false;
    for (Renderer* renderer : Renderer::allRenderers()) {
        for (int slot = 0; slot < renderer->materialCount(); ++slot) {
            Material* material = renderer->sharedMaterial(slot);
            if (!material) continue;
            for (const auto& [name, property] : material->textures().items) {
                if (property.texture.Get() != &texture) continue;
                // One other use is enough to give up, even on a renderer that no camera sees,
                // since visibility is tested only further down.
                if (&material->shader() != screenMasked || name != "_MainTex") return std::nullopt;
                lens = true;
                gl::Bounds box = renderer->bounds();
                const gl::Bounds* bounds = &box;
                for (Camera* camera : cameras) {
                    // The camera that paints this texture doesn't count as a viewer of it.
                    if (camera->targetTexture.Get() == &texture) continue;
                    if (!(camera->cullingMask >> renderer->gameObject()->layer() & 1u)) continue;
                    Matrix4x4 toClip = camera->projectionMatrix() * camera->worldToCameraMatrix();
                    if (Outside(PlanesOf(toClip), *bounds)) continue;
                    // Starts inverted, so that the first corner sets both ends. The start values
                    // equal the clamp limits below, so they can't distort the result.
                    Vector2 low{1.0f}, high{0.0f};
                    for (int corner = 0; corner < 8; ++corner) {
                        Vector3 p{corner & 1 ? bounds->max.x : bounds->min.x, corner & 2 ? bounds->max.y : bounds->min.y,
                                  corner & 4 ? bounds->max.z : bounds->min.z};
                        Vector4 clip = toClip * Vector4(p, 1.0f);
                        if (clip.w <= 1e-6f) {  // a corner behind the eye: it may cover the view
                            low = Vector2(0.0f);
                            high = Vector2(1.0f);
                            break;
                        }
                        // From clip space to 0..1 across the viewport: x = -1 with w = 2 gives
                        // -0.5 after the divide, then 0.25.
                        Vector2 viewport = (Vector2(clip) / clip.w + 1.0f) * 0.5f;
                        low = glm::min(low, viewport);
                        high = glm::max(high, viewport);
                    }
                    low = glm::clamp(low, 0.0f, 1.0f);
                    high = glm::clamp(high, 0.0f, 1.0f);
                    Vector2 scale = property.scale, offset = property.offset;
                    Vector2 a = low * scale + offset, b = high * scale + offset;
                    // A negative scale swaps the ends, hence the min and max: with scale -1 and
                    // offset 1, the range 0.2 to 0.5 becomes 0.8 to 0.5 and is stored as 0.5 to
                    // 0.8.
                    Vector4 part{glm::min(a, b), glm::max(a, b)};
                    if (!shown) shown = part;
                    shown = Vector4(glm::min(Vector2(*shown), Vector2(part)),
                                    glm::max(Vector2(shown->z, shown->w), Vector2(part.z, part.w)));
                }
            }
        }
    }
    if (lens && !shown) return Vector4(0.0f);  // lenses, none in view: nothing to draw
    return shown;
}

// Cameras with a target texture first, then by depth; the order enabled among equals.
void SortCameras(std::vector<Camera*>& cameras) {
    auto before = [](const Camera* a, const Camera* b) {
        bool aOffscreen = a->targetTexture.Get() != nullptr, bOffscreen = b->targetTexture.Get() != nullptr;
        // Textures are painted before the window cameras that may show them, whatever the depth
        // values say.
        if (aOffscreen != bOffscreen) return aOffscreen;
        return a->depth < b->depth;
    };
    // Insertion: stable without a buffer, and there are few cameras.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j) std::swap(cameras[j], cameras[j - 1]);
}

// Filled and sorted by Render, then read again by RenderCamera, which hands it to ShownPart to
// find who looks at a texture.
std::vector<Camera*>& FrameCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void RenderPipeline::Render(glm::ivec2 drawableSize) {
    if (!GpuContext::Check()) return;
    gl::state::Invalidate();  // whatever ran since the last frame may have changed anything
    // Raised before any drawing, so the first frame is 1. Zero stays free to mean "no frame", both
    // in drawingFrame() and in RenderTexture's pictures.
    ++_frame;
    _drawing = true;
    CrowdBatch::Prepare();
    StaticBatch::Prepare();
    std::vector<Camera*>& cameras = FrameCameras();
    // A copy, so that sorting leaves Camera's own list in the order enabled, which settles ties.
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    SortCameras(cameras);
    for (Camera* camera : cameras) RenderCamera(*camera, drawableSize);
    gl::RenderTarget::BindDefault(drawableSize.x, drawableSize.y);
    gl::ApplyDefaultRenderState();
    gl::state::UseProgram(0);
    _drawing = false;
}

void RenderPipeline::RenderCamera(Camera& camera, glm::ivec2 drawableSize) {
    RenderTexture* texture = camera.targetTexture.Get();
    CameraParams params = camera.params();
    Vector4 rect = PixelRect(params);
    int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    // Rounds the edges rather than the size, so that neighbouring viewports meet without gap or
    // overlap. In a width of 540 split at 270.5, the left one gets 0 to 271 and the right one 271
    // to 540; rounding the widths would give 271 + 270 = 541.
    int width = int(std::lround(rect.x + rect.z)) - x, height = int(std::lround(rect.y + rect.w)) - y;
    // Also guards the divisions by width and height below.
    if (width <= 0 || height <= 0) return;
    glm::ivec4 scissor{x, y, width, height};
    if (texture) {
        // A picture only lenses show is drawn only where they show it (one texel more on each
        // side, for bilinear sampling at the lens edge): scissor and culling both.
        glm::ivec4 shown = scissor;
        if (std::optional<Vector4> part = ShownPart(*texture, FrameCameras())) {
            Vector2 size{float(texture->width()), float(texture->height())};
            // Texture coordinates to pixels, kept inside the viewport: on a texture 256 wide, 0.25
            // to 0.5 is 64 to 128, and 63 to 129 with the extra texel.
            Vector2 low = glm::max(glm::floor(Vector2(part->x, part->y) * size) - 1.0f, Vector2(float(x), float(y)));
            Vector2 high = glm::min(glm::ceil(Vector2(part->z, part->w) * size) + 1.0f,
                                    Vector2(float(x + width), float(y + height)));
            if (high.x <= low.x || high.y <= low.y) return;
            shown = {int(low.x), int(low.y), int(high.x - low.x), int(high.y - low.y)};
        }
        // A camera that paints the whole picture anew begins a new one; one that keeps some of
        // it (no colour clear, part of the texture) draws over the latest.
        const Vector4& r = camera.rect;
        bool fresh = (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) &&
                     r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
        gl::RenderTarget* target = nullptr;
        if (fresh) {
            // `scissor` goes in by value as the whole area and comes back through the last
            // argument as the part to paint, which is `shown` widened for the frames to come.
            target = texture->BeginPicture(_frame, scissor, shown, scissor);
        } else {
            target = texture->GpuTarget();
            scissor = shown;
        }
        if (!target || !target->Bind()) return;
    } else {
        gl::RenderTarget::BindDefault(drawableSize.x, drawableSize.y);
    }
    // The scissor rectangle in the viewport's normalised coordinates, for culling: in a viewport
    // 256 wide starting at 0, a scissor from 64 to 128 gives -0.5 to 0. A scissor equal to the
    // viewport gives -1 to 1.
    Vector4 ndc{(float(scissor.x) - float(x)) / float(width) * 2 - 1,
                (float(scissor.y) - float(y)) / float(height) * 2 - 1,
                (float(scissor.x + scissor.z) - float(x)) / float(width) * 2 - 1,
                (float(scissor.y + scissor.w) - float(y)) / float(height) * 2 - 1};
    // The viewport stays the camera's full rectangle even when the scissor is smaller; shrinking
    // it would squeeze the picture instead of cropping it.
    glViewport(x, y, width, height);
    gl::ApplyDefaultRenderState();
    // Only the camera's own rectangle: a second camera's viewport must not wipe the first.
    gl::state::SetScissorTest(true);
    glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
    Clear(camera);

    Pass& pass = CurrentPass();
    ++pass.id;
    CameraView view;
    view.position = params.position;
    view.forward = camera.transform()->forward();
    view.right = camera.transform()->right();
    view.up = camera.transform()->up();
    view.orthographic = camera.orthographic;
    view.viewProjection = ProjectionMatrix(params) * ViewMatrix(params);

    PassUniforms& u = pass.uniforms;
    u.viewProjection = view.viewProjection;
    u.cameraPosition = view.position;
    if (Light* light = Light::directional()) {
        // Negated, so the vector points towards the light rather than along its rays. Without a
        // light only the colour is reset, and the direction keeps its last value.
        u.lightDirection = -light->transform()->forward();
        u.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
    } else {
        u.lightColor = Vector3(0.0f);
    }
    Color ambient = RenderSettings::ambientLight();
    u.ambient = {ambient.r, ambient.g, ambient.b};
    u.time = Time::time();
    u.viewport = {float(x), float(y), float(width), float(height)};

    FrustumPlanes planes = PlanesOf(view.viewProjection, ndc);
    std::vector<DrawItem>& items = pass.items;
    items.clear();
    for (Renderer* renderer : Renderer::allRenderers()) {
        // These arrive through the batches' CollectDraws below; collecting them here too would
        // draw them twice.
        if (renderer->_batched) continue;
        if (!(camera.cullingMask >> renderer->gameObject()->layer() & 1u)) continue;
        std::optional<gl::Bounds> bounds = renderer->WorldBounds();
        if (!bounds || Outside(planes, *bounds)) continue;
        size_t first = items.size();
        renderer->CollectDraws(view, items);
        Vector3 center = bounds->Center();
        // Depth along the view direction for orthographic cameras, straight-line distance
        // otherwise: a centre 3 to the side and 4 ahead is at 4 or at 5.
        float distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                           : glm::length(center - view.position);
        for (size_t i = first; i < items.size(); ++i) {
            DrawItem& item = items[i];
            item.queue = item.material->renderQueue();
            item.program = ShaderLibrary::ProgramFor(*item.material, item.bones != nullptr);
            item.distance = distance;
        }
    }
    // The sort and the draw loop rely on a program being there. The batches append afterwards, so
    // their items must come with queue, program and distance already filled in.
    std::erase_if(items, [](const DrawItem& item) { return item.program == nullptr; });
    CrowdBatch::CollectDraws(camera.cullingMask, planes, view, items);
    StaticBatch::CollectDraws(camera.cullingMask, planes, view, items);
    // Numbered only once the list is complete, so that the numbers follow the final collection
    // order.
    for (size_t i = 0; i < items.size(); ++i) items[i].sequence = uint32_t(i);
    std::sort(items.begin(), items.end(), DrawsBefore);

    ShaderProgram* bound = nullptr;
    Material* applied = nullptr;
    for (const DrawItem& item : items) {
        ShaderProgram& program = *item.program;
        if (&program != bound) {
            bound = &program;
            // Uniform values belong to a program and texture units are shared by all, so after a
            // switch even the same material has to be applied again.
            applied = nullptr;
            program.shader.Use();
            // A program keeps its uniforms while another is in use. If the sorted order runs A, B,
            // A, the second A is bound again but doesn't need the pass values resent.
            if (program.pass != pass.id) {
                SetPassUniforms(program, u);
                program.pass = pass.id;
            }
            ApplyBlend(*program.info);
        }
        if (item.crowd) {
            CrowdBatch::BindTextures();
            applied = nullptr;  // the crowd's textures replaced the material's
            item.mesh->DrawRange(program.shader, item.firstIndex, item.indexCount);
            continue;
        }
        if (item.material != applied) {
            ApplyMaterial(program, *item.material);
            applied = item.material;
        }
        // Skinned draws send bone matrices in place of the model matrix. The empty check also
        // keeps [0] from reading an empty vector.
        if (item.bones && !item.bones->empty())
            glUniformMatrix4fv(program.bones, GLsizei(item.bones->size()), GL_FALSE,
                               glm::value_ptr((*item.bones)[0]));
        else
            glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
        item.mesh->Draw(program.shader, item.subMesh);
    }
    // Drops the pointers to meshes, materials and bones once they are drawn, but keeps the
    // vector's capacity.
    items.clear();
    // The scissor is still on here, so what the callback draws is cut to the same part as the
    // pass. Cameras that returned early above don't reach this call.
    if (afterCamera) afterCamera(camera, view.viewProjection);
    gl::state::SetScissorTest(false);
}

}  // namespace engine
