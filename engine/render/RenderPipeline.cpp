#include "engine/render/RenderPipeline.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Mesh.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Texture.h"

namespace engine {
namespace {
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
    uint64_t id = 0;
    PassUniforms uniforms;
    std::vector<DrawItem> items;
};

Pass& CurrentPass() {
    static Pass pass;
    return pass;
}

// Plane (a, b, c, d) with a point inside when a x + b y + c z + d >= 0, from GL's clip
// volume -w <= x, y, z <= w.
using Planes = std::array<Vector4, 6>;

Planes FrustumPlanes(const Matrix4x4& m) {
    Vector4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    return {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
}

bool Outside(const Planes& planes, const gl::Bounds& b) {
    for (const Vector4& p : planes) {
        Vector3 farthest{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
        if (p.x * farthest.x + p.y * farthest.y + p.z * farthest.z + p.w < 0) return true;
    }
    return false;
}

void SetPassUniforms(const ShaderProgram& p, const PassUniforms& u) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(u.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(u.cameraPosition));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(u.lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(u.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(u.ambient));
    glUniform1f(p.time, u.time);
    glUniform4fv(p.viewport, 1, glm::value_ptr(u.viewport));
}

void ApplyBlend(const ShaderInfo& info) {
    switch (info.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            // Alpha accumulates as coverage, so a blended render texture keeps a usable alpha.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glDepthMask(info.zWrite ? GL_TRUE : GL_FALSE);
}

void ApplyMaterial(const ShaderProgram& program, Material& material) {
    const ShaderInfo& info = *program.info;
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
                // Making a texture binds it to the active unit: select ours first.
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                const gl::Texture* gpu = texture ? texture->GpuTexture() : nullptr;
                if (!gpu) gpu = Texture2D::whiteTexture()->GpuTexture();
                glBindTexture(GL_TEXTURE_2D, gpu ? gpu->id() : 0);
                Vector2 scale = slot ? slot->scale : Vector2(1, 1), offset = slot ? slot->offset : Vector2(0, 0);
                glUniform4f(program.textureST[i], scale.x, scale.y, offset.x, offset.y);
                ++unit;
                break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void Clear(const Camera& camera, int x, int y, int width, int height) {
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
    // Only the camera's own rectangle: a second camera's viewport must not wipe the first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glDepthMask(GL_TRUE);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue > RenderQueue::LAST_OPAQUE) return a.distance > b.distance;
    if (a.program != b.program) return a.program < b.program;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
}
}  // namespace

void RenderPipeline::Render(glm::ivec2 drawableSize) {
    if (!GpuContext::Check()) return;
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool aOffscreen = a->targetTexture.Get() != nullptr, bOffscreen = b->targetTexture.Get() != nullptr;
        if (aOffscreen != bOffscreen) return aOffscreen;
        return a->depth < b->depth;
    });
    for (Camera* camera : cameras) RenderCamera(*camera, drawableSize);
    gl::RenderTarget::BindDefault(drawableSize.x, drawableSize.y);
    gl::ApplyDefaultRenderState();
    glUseProgram(0);
}

void RenderPipeline::RenderCamera(Camera& camera, glm::ivec2 drawableSize) {
    if (RenderTexture* texture = camera.targetTexture.Get()) {
        gl::RenderTarget* target = texture->GpuTarget();
        if (!target || !target->Bind()) return;
    } else {
        gl::RenderTarget::BindDefault(drawableSize.x, drawableSize.y);
    }
    CameraParams params = camera.params();
    Vector4 rect = PixelRect(params);
    int x = int(std::lround(rect.x)), y = int(std::lround(rect.y));
    int width = int(std::lround(rect.x + rect.z)) - x, height = int(std::lround(rect.y + rect.w)) - y;
    if (width <= 0 || height <= 0) return;
    glViewport(x, y, width, height);
    gl::ApplyDefaultRenderState();
    Clear(camera, x, y, width, height);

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
        u.lightDirection = -light->transform()->forward();
        u.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
    } else {
        u.lightColor = Vector3(0.0f);
    }
    Color ambient = RenderSettings::ambientLight();
    u.ambient = {ambient.r, ambient.g, ambient.b};
    u.time = Time::time();
    u.viewport = {float(x), float(y), float(width), float(height)};

    Planes planes = FrustumPlanes(view.viewProjection);
    std::vector<DrawItem>& items = pass.items;
    items.clear();
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (!(camera.cullingMask >> renderer->gameObject()->layer() & 1u)) continue;
        std::optional<gl::Bounds> bounds = renderer->WorldBounds();
        if (!bounds || Outside(planes, *bounds)) continue;
        size_t first = items.size();
        renderer->CollectDraws(view, items);
        Vector3 center = bounds->Center();
        float distance = view.orthographic ? glm::dot(center - view.position, view.forward)
                                           : glm::length(center - view.position);
        for (size_t i = first; i < items.size(); ++i) {
            DrawItem& item = items[i];
            item.queue = item.material->renderQueue();
            item.program = ShaderLibrary::Program(item.material->shader(), item.bones != nullptr);
            item.distance = distance;
        }
    }
    std::erase_if(items, [](const DrawItem& item) { return item.program == nullptr; });
    std::stable_sort(items.begin(), items.end(), DrawsBefore);

    ShaderProgram* bound = nullptr;
    Material* applied = nullptr;
    for (const DrawItem& item : items) {
        ShaderProgram& program = *item.program;
        if (&program != bound) {
            bound = &program;
            applied = nullptr;
            program.shader.Use();
            if (program.pass != pass.id) {
                SetPassUniforms(program, u);
                program.pass = pass.id;
            }
            ApplyBlend(*program.info);
        }
        if (item.material != applied) {
            ApplyMaterial(program, *item.material);
            applied = item.material;
        }
        if (item.bones && !item.bones->empty())
            glUniformMatrix4fv(program.bones, GLsizei(item.bones->size()), GL_FALSE,
                               glm::value_ptr((*item.bones)[0]));
        else
            glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
        item.mesh->Draw(program.shader, item.subMesh);
    }
    items.clear();
    if (afterCamera) afterCamera(camera, view.viewProjection);
}

}  // namespace engine
