// A steady frame of the game allocates nothing: the headless game, run as the program runs it,
// with every heap allocation of the main thread counted once warm-up is over.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <span>
#include <string>

#include "CountingAllocator.h"
#include "engine/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/gl/FramePacer.h"
#include "engine/serial/Resources.h"

namespace {
constexpr double DT = 1.0 / 60.0;
// The level loads, the start-up cover waits its 5 s for the app-open ad, the menu opens and
// its tweens settle.
constexpr int WARM_UP_FRAMES = 420;
// Long enough for every face to blink at least once (a blink comes every 2.5 to 4.5 s).
constexpr int MEASURED_FRAMES = 300;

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
    engine::Device::SetPlatform(nullptr);
    EXPECT_EQ(alloctest::EngineAllocations(), 0u)
        << "in " << MEASURED_FRAMES << " frames; by site:\n" << alloctest::Sites();
    RecordProperty("driver_allocations_per_frame",
                   std::to_string(double(alloctest::DriverAllocations()) / MEASURED_FRAMES));
}
}  // namespace
