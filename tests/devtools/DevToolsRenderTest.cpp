// The panels on a headless window over a frame of the engine: they draw over what the game
// drew, and a press or a key they take never reaches the game's input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "devtools/DevTools.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/serial/Resources.h"

namespace {
constexpr int WIDTH = 540, HEIGHT = 960;
const glm::u8vec4 BACKGROUND{0, 0, 255, 255};

class DevToolsRender : public ::testing::Test {
protected:
    DevToolsRender() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        engine::WindowConfig config;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.headless = true;
        EXPECT_TRUE(platform.Open(config));
        engine.BeginGraphics();
        engine::Screen::SetSize(WIDTH, HEIGHT);
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        tools.emplace(platform, true);
    }
    ~DevToolsRender() override {
        tools.reset();
        engine.EndGraphics();
        platform.Close();
    }

    // One frame: the platform's events, the step, the game's render, the panels.
    std::vector<engine::PlatformEvent> Frame() {
        std::vector<engine::PlatformEvent> events;
        engine::PlatformEvent e;
        while (platform.PollEvent(e)) events.push_back(e);
        engine.Step(1.0 / 60.0, events);
        engine.Render({WIDTH, HEIGHT});
        tools->Draw();
        image = engine::gl::ReadPixels(WIDTH, HEIGHT);
        platform.SwapBuffers();
        return events;
    }
    // Window points from the top left, as SDL reports them.
    static void PushButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    }
    static bool HasPointerDown(const std::vector<engine::PlatformEvent>& events) {
        for (const auto& e : events)
            if (e.type == engine::PlatformEventType::PointerDown) return true;
        return false;
    }
    // The pixel at window point (x, y) from the top left.
    glm::u8vec4 At(int x, int y) const { return image.Pixel(x, y); }

    engine::SdlPlatform platform;
    engine::Engine engine;
    std::optional<devtools::DevTools> tools;
    engine::gl::Image image;
};

TEST_F(DevToolsRender, PanelsDrawOverTheGameAndGoWhenToggled) {
    Frame();
    Frame();
    EXPECT_NE(At(20, 40), BACKGROUND) << "the cheat panel, top left";
    EXPECT_NE(At(WIDTH - 20, 40), BACKGROUND) << "the frame overlay, top right";
    EXPECT_EQ(At(WIDTH / 2, HEIGHT - 20), BACKGROUND) << "the game's frame below";

    PushKey(SDLK_BACKQUOTE);
    Frame();
    EXPECT_FALSE(tools->open());
    EXPECT_EQ(At(20, 40), BACKGROUND);
    EXPECT_EQ(At(WIDTH - 20, 40), BACKGROUND);
    PushKey(SDLK_F1);
    Frame();
    EXPECT_TRUE(tools->open());
    EXPECT_NE(At(20, 40), BACKGROUND);
}

TEST_F(DevToolsRender, APressOnAPanelNeverReachesTheGame) {
    Frame();  // the panels are placed
    PushButton(true, 60, 12);  // the cheat panel's title bar
    std::vector<engine::PlatformEvent> events = Frame();
    EXPECT_FALSE(HasPointerDown(events));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    PushButton(false, 300, 700);  // released over the game: still the panel's
    events = Frame();
    for (const auto& e : events) EXPECT_NE(e.type, engine::PlatformEventType::PointerUp);

    // Over the frame overlay, which takes no input, and over the game: the game's.
    for (glm::ivec2 at : {glm::ivec2(WIDTH - 20, 40), glm::ivec2(300, 700)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        PushButton(true, at.x, at.y);
        events = Frame();
        EXPECT_TRUE(HasPointerDown(events));
        EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
        PushButton(false, at.x, at.y);
        Frame();
    }
    // Closed, the panels take nothing.
    PushKey(SDLK_F1);
    Frame();
    PushButton(true, 60, 12);
    EXPECT_TRUE(HasPointerDown(Frame()));
}
}  // namespace
