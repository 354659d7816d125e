// A steady frame of the game allocates nothing: the headless game, run as the program runs it,
// with every heap allocation of the main thread counted once warm-up is over.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <span>
#include <string>

#include "CountingAllocator.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/FramePacer.h"
#include "engine/serial/Resources.h"
#include "game/characters/Mannequin.h"
#include "sdk/SdkConfig.h"

namespace {
constexpr double DT = 1.0 / 60.0;
// The level loads, the start-up cover waits its 5 s for the app-open ad, the menu opens and
// its tweens settle.
constexpr int WARM_UP_FRAMES = 420;
// Long enough for every face to blink at least once (a blink comes every 2.5 to 4.5 s).
constexpr int MEASURED_FRAMES = 300;

// What receives the clips' talk event, as the game's bodies do.
class Listener : public engine::Component {
public:
    void StartTalking() {}
};
REGISTER_ANIMATION_EVENT(Listener, StartTalking);

class FrameAllocation : public ::testing::Test {
protected:
    FrameAllocation() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        std::string pattern = (std::filesystem::temp_directory_path() / "xenoscan-alloc-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::PlayerPrefs::Open(dir + "/prefs.db");
    }
    ~FrameAllocation() override {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }

    std::string dir;
};

TEST_F(FrameAllocation, HomeMenuOverTheFirstLevelAllocatesNothingOnceWarm) {
    engine::SdlPlatform platform;
    engine::WindowConfig window;
    window.headless = true;
    ASSERT_TRUE(platform.Open(window)) << "no headless GL context";
    engine::Device::SetPlatform(&platform);
    {
        engine::Engine engine;
        engine.BeginGraphics();
        glm::ivec2 size = platform.DrawableSize();
        engine::Screen::SetSize(size.x, size.y);
        // A device that may get no ads (a VPN): no ad over the start and no loads; its network
        // state is set rather than probed (the system's interface list allocates). The frames
        // measured are the home menu's alone.
        sdk::Json device = sdk::SdkConfig::Section("device");
        device["vpn"] = true;
        device["reachable"] = true;
        sdk::SdkConfig::SetOverrides("device", device);
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
        engine::gl::FramePacer pacer;
        for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
            if (frame == WARM_UP_FRAMES) alloctest::Arm();
            engine.Step(DT);
            pacer.WaitForFrameSlot();
            engine.Render(size);
            platform.SwapBuffers();
            pacer.EndFrame();
        }
        alloctest::Disarm();
        pacer.Drain();
        engine.EndGraphics();
    }
    sdk::SdkConfig::Reset();
    engine::Device::SetPlatform(nullptr);
    EXPECT_EQ(alloctest::EngineAllocations(), 0u)
        << "in " << MEASURED_FRAMES << " frames; by site:\n" << alloctest::Sites();
    RecordProperty("driver_allocations_per_frame",
                   std::to_string(double(alloctest::DriverAllocations()) / MEASURED_FRAMES));
}
}  // namespace

// The crowd as the renderer merges it: characters changing animation, the x-ray camera into a
// texture a lens shows, an overview camera and still props, each pass choosing what it sends.
TEST_F(FrameAllocation, AnimatedCrowdWithXrayAndOverviewAllocatesNothingOnceWarm) {
    engine::SdlPlatform platform;
    engine::WindowConfig window;
    window.headless = true;
    ASSERT_TRUE(platform.Open(window)) << "no headless GL context";
    constexpr int XRAY = 12, CROWD = 12, FRAMES = 240;
    glm::ivec2 size = platform.DrawableSize();
    std::vector<engine::Animator*> animators;
    {
        engine::Engine engine;
        engine.BeginGraphics();
        engine::Renderer::SetScreenSize(size);
        engine::GameObject* view = engine::GameObject::Create("Main Camera");
        view->transform()->SetPosition({0, 5, -8});
        view->transform()->LookAt(engine::Vector3(0, 0.8f, 2));
        auto* main = view->AddComponent<engine::Camera>();
        main->cullingMask = ~(1u << XRAY);
        auto* xray = engine::GameObject::Create("Xray", view->transform())->AddComponent<engine::Camera>();
        xray->cullingMask = 1u << XRAY;
        xray->depth = -1;
        engine::RenderTexture picture(size.x / 2, size.y / 2);
        xray->targetTexture = &picture;
        engine::Material lens("ScreenMasked"), ground("Lit");
        lens.SetMainTexture(&picture);
        auto shape = [](const char* mesh, engine::Transform* parent, engine::Vector3 at, float scale,
                        engine::Material* material) {
            engine::GameObject* go = engine::GameObject::Create(mesh, parent);
            go->transform()->SetLocalPosition(at);
            go->transform()->SetLocalScale(engine::Vector3(scale));
            go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::string(mesh));
            go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        };
        shape("Quad", view->transform(), {0, 0, 1}, 0.3f, &lens);
        shape("Plane", nullptr, {0, 0, 2}, 1.5f, &ground);
        shape("Cube", nullptr, {-4, 0.5f, 5}, 1, &ground);
        auto* overview = engine::GameObject::Create("Overview")->AddComponent<engine::Camera>();
        overview->transform()->SetPosition({0, 12, 2});
        overview->transform()->SetEulerAngles({90, 0, 0});
        overview->rect = {0.6f, 0.7f, 0.35f, 0.2f};
        overview->depth = 1;
        for (int i = 0; i < CROWD; ++i) {
            engine::GameObject* person = engine::GameObject::Create("Person");
            person->transform()->SetPosition({-3.0f + 1.2f * float(i % 6), 0, 1.5f * float(i / 6)});
            person->transform()->SetEulerAngles({0, 180, 0});
            MannequinLook look;
            look.variant = i % 4 == 2 ? MannequinVariant::Alien : MannequinVariant::Human;
            look.seed = uint32_t(i + 1);
            animators.push_back(Mannequin::Build(look, *person, XRAY).animator);
            person->AddComponent<Listener>();
        }
        engine::gl::FramePacer pacer;
        for (int frame = 0; frame < WARM_UP_FRAMES + FRAMES; ++frame) {
            if (frame == WARM_UP_FRAMES) alloctest::Arm();
            if (frame % 20 == 0)  // another state for a third of the crowd
                for (size_t i = size_t(frame / 20) % 3; i < animators.size(); i += 3)
                    animators[i]->CrossFadeInFixedTime(
                        Mannequin::STATES[size_t(frame / 20 + int(i)) % Mannequin::STATES.size()].name, 0.3f);
            engine.Step(DT);
            pacer.WaitForFrameSlot();
            engine.Render(size);
            platform.SwapBuffers();
            pacer.EndFrame();
        }
        alloctest::Disarm();
        pacer.Drain();
        engine.EndGraphics();
    }
    EXPECT_EQ(alloctest::EngineAllocations(), 0u) << "in " << FRAMES << " frames; by site:\n" << alloctest::Sites();
    engine::Resources::UnloadAll();
}
