#pragma once
// Shared setup of the scene renderer's GL tests: the headless context of the GL tests, a fresh
// engine per test, and helpers that build cameras, shapes and materials and read the frame.
#include "GlTestContext.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/serial/Resources.h"

namespace scenetest {

using gltest::BLACK;
using gltest::BLUE;
using gltest::GREEN;
using gltest::PixelIs;
using gltest::RED;
using gltest::WHITE;
constexpr int SIZE = gltest::WINDOW_SIZE;
constexpr int MID = SIZE / 2;

class SceneRenderTest : public gltest::GlTest {
protected:
    static void TearDownTestSuite() {
        // The renderer's GL objects go while their context is still current.
        engine::GpuContext::ReleaseAll();
        GlTest::TearDownTestSuite();
    }

    SceneRenderTest() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/tests/engine/fixtures/Resources");
        engine::RenderSettings::SetAmbientLight({1, 1, 1, 1});  // unlit-looking unless a test lights
        engine::Renderer::SetScreenSize({SIZE, SIZE});  // what cameras measure against before a frame
    }
    ~SceneRenderTest() override { engine::RenderSettings::Reset(); }

    // A camera at `position` looking at the origin, clearing to `background`.
    engine::Camera* MakeCamera(engine::Vector3 position = {0, 0, -5}, glm::vec4 background = {0, 0, 1, 1},
                               std::string name = "Main Camera") {
        engine::GameObject* go = engine::GameObject::Create(std::move(name));
        go->transform()->SetPosition(position);
        if (glm::length(position) > 0) go->transform()->LookAt(engine::Vector3(0.0f));
        auto* camera = go->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {background.x, background.y, background.z, background.w};
        return camera;
    }

    engine::Material* MakeMaterial(const char* shader, engine::Color color) {
        auto& m = materials.emplace_back(std::make_unique<engine::Material>(shader));
        m->SetColor(color);
        return m.get();
    }

    engine::MeshRenderer* MakeShape(const char* mesh, engine::Vector3 position, engine::Material* material,
                                    int layer = 0, float scale = 1) {
        engine::GameObject* go = engine::GameObject::Create(mesh);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(engine::Vector3(scale));
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::string(mesh));
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    void Frames(int n) { engine.Run(n, 1.0 / 60.0); }

    engine::gl::Image Render() {
        engine::Renderer::RenderFrame({SIZE, SIZE});
        return engine::gl::ReadPixels(SIZE, SIZE);
    }

    // Screen position of a world point, as image coordinates (rows from the top).
    glm::ivec2 PixelOf(engine::Camera* camera, engine::Vector3 world) {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {int(s.x), SIZE - 1 - int(s.y)};
    }

    static glm::u8vec4 Rgba(int r, int g, int b, int a = 255) { return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}; }

    engine::Engine engine;
    std::vector<std::unique_ptr<engine::Material>> materials;  // renderers hold them weakly
};

// The largest difference of one channel between two pictures of one size.
inline int MostDifferentChannel(const engine::gl::Image& a, const engine::gl::Image& b) {
    int most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            glm::ivec4 d = glm::abs(glm::ivec4(a.Pixel(x, y)) - glm::ivec4(b.Pixel(x, y)));
            most = std::max({most, d.x, d.y, d.z, d.w});
        }
    return most;
}

}  // namespace scenetest
