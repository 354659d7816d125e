// The scene renderer's frame: cameras, culling, sorting, material and skinning uploads and the
// draws, for a crowd of 300 lit cubes and a skinned mesh drawn at phone size (540 x 960) into
// an offscreen target. llvmpipe rasterises on the CPU, so with the GPU's work included
// (glFinish) the figure is an upper bound of what a phone's GPU would need.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Gl.h"

using namespace engine;

namespace {
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int BONES = 16;

// A GL context for the run: the one already current (another benchmark's), else one of ours,
// kept open like theirs.
bool HaveContext() {
    if (GpuContext::Check()) return true;
    static std::unique_ptr<SdlPlatform> platform;
    if (!platform) {
        platform = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = config.height = 64;
        config.headless = true;
        platform->Open(config);
    }
    return GpuContext::Check();
}

// A chain of BONES segments along y, each a cube following its own bone.
std::unique_ptr<Mesh> Snake() {
    auto mesh = std::make_unique<Mesh>();
    auto cube = Mesh::FromGlMesh(gl::CreateCube());
    for (int b = 0; b < BONES; ++b) {
        uint32_t base = uint32_t(mesh->vertices.size());
        for (const Vector3& v : cube->vertices) mesh->vertices.push_back(v * 0.4f);
        mesh->boneIndices.insert(mesh->boneIndices.end(), cube->vertices.size(), uint16_t(b));
        for (uint32_t i : cube->triangles) mesh->triangles.push_back(base + i);
    }
    return mesh;
}

void BM_SceneFrame(benchmark::State& state) {
    if (!HaveContext()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    bool waitForGpu = state.range(0) != 0;
    {
        Engine engine;
        RenderSettings::SetAmbientLight(Color::FromHex("#B0B0B0"));
        RenderTexture frame(WIDTH, HEIGHT);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform()->SetPosition({0, 6, -30});
        eye->transform()->LookAt({0, 0, 0});
        auto* camera = eye->AddComponent<Camera>();
        camera->targetTexture = &frame;
        camera->clearFlags = CameraClearFlags::SolidColor;
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});

        Material materials[3] = {Material("Lit"), Material("Lit"), Material("Lit")};
        materials[0].SetColor(Color::FromHex("#E0A070"));
        materials[1].SetColor(Color::FromHex("#70A0E0"));
        materials[2].SetColor(Color::FromHex("#A0E070"));
        for (int i = 0; i < 300; ++i) {
            GameObject* cube = GameObject::Create("Cube");
            cube->transform()->SetPosition({(float(i % 20) - 9.5f) * 0.9f, float(i / 20) * 1.2f - 8, float(i % 7)});
            cube->transform()->SetEulerAngles({float(i * 7 % 90), float(i * 13 % 360), 0});
            cube->AddComponent<MeshFilter>()->SetSharedMesh(std::string("Cube"));
            cube->AddComponent<MeshRenderer>()->SetSharedMaterial(&materials[i % 3]);
        }

        auto snakeMesh = Snake();
        GameObject* snake = GameObject::Create("Snake");
        auto* skin = snake->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(snakeMesh.get());
        skin->SetSharedMaterial(&materials[0]);
        Transform* parent = snake->transform();
        for (int b = 0; b < BONES; ++b) {
            GameObject* bone = GameObject::Create("Bone", parent);
            bone->transform()->SetLocalPosition({0, b == 0 ? 0.0f : 0.45f, 0});
            skin->bones.push_back(bone->transform());
            parent = bone->transform();
        }

        float angle = 0;
        for (auto _ : state) {
            angle += 1;
            for (const Ref<Transform>& bone : skin->bones) bone->SetLocalEulerAngles({0, 0, 10 * std::sin(angle * 0.05f)});
            gl::FrameStats::EndFrame(0);
            Renderer::RenderFrame({WIDTH, HEIGHT});
            if (waitForGpu) glFinish();
        }
        state.counters["drawCalls"] = double(gl::FrameStats::Current().drawCalls);
        state.counters["triangles"] = double(gl::FrameStats::Current().triangles);
    }
    GpuContext::ReleaseAll();
    RenderSettings::Reset();
}
BENCHMARK(BM_SceneFrame)->ArgName("waitForGpu")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
