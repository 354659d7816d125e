// The level swap frees what the previous level alone used, so nothing piles up over the whole
// catalogue: drawn in a headless GL context, so GL objects count too.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "LevelFlowFixture.h"
#include "engine/core/Object.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Material.h"
#include "game/core/ConfigManager.h"

using namespace engine;
using namespace gametest;

namespace {
constexpr int WIDTH = 90, HEIGHT = 160;

struct Footprint {
    size_t resources = 0;
    int64_t glObjects = 0;
    size_t objects = 0;
    friend bool operator==(const Footprint&, const Footprint&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Footprint& f) {
        return out << f.resources << " resources, " << f.glObjects << " GL objects, " << f.objects << " objects";
    }
};
}  // namespace

class SceneRenderLevelSwaps : public LevelFlowTest {
protected:
    static void SetUpTestSuite() {
        platform = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = WIDTH;
        config.height = HEIGHT;
        config.title = "level swaps";
        config.headless = true;
        platform->Open(config);
    }
    static void TearDownTestSuite() {
        GpuContext::ReleaseAll();
        platform.reset();
    }

    // Every step of the catalogue in play order, drawn once each; what is held after each.
    std::vector<Footprint> Tour() {
        std::vector<Footprint> seen;
        const LevelList* catalogue = ConfigManager::levelList.Get();
        for (int level = 0; level < int(catalogue->levels.size()); ++level)
            for (int step = 0; step < int(catalogue->levels[size_t(level)].steps.size()); ++step) {
                manager->LoadLevel(level, step);
                if (!WaitForLevel()) {
                    ADD_FAILURE() << "level " << level << " step " << step << " never loaded";
                    return seen;
                }
                engine.Render({WIDTH, HEIGHT});
                EXPECT_FALSE(previousGround) << "the swap to level " << level << " step " << step
                                             << " freed the previous level's ground";
                previousGround = Resources::Load<Material>("Materials/LevelGround");
                seen.push_back({Resources::LoadedCount(), GpuContext::counts().LiveTotal(), Object::LiveCount()});
            }
        return seen;
    }

    static inline std::unique_ptr<SdlPlatform> platform;
    Ref<Material> previousGround;
};

TEST_F(SceneRenderLevelSwaps, ResourcesGlObjectsAndObjectsStayFlatOverEveryLevelSwap) {
    ASSERT_TRUE(platform && platform->IsOpen()) << "no headless GL context";
    engine.BeginGraphics();
    Boot();
    engine.Render({WIDTH, HEIGHT});
    previousGround = Resources::Load<Material>("Materials/LevelGround");
    ASSERT_GT(previousGround->pathHolders(), 0) << "the level's ground is drawn";

    Tour();  // shader programs, the font atlas and the menus are made on first use and kept
    std::vector<Footprint> first = Tour(), second = Tour();
    ASSERT_EQ(first.size(), 84u);
    ASSERT_EQ(second.size(), 84u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i], first[i]) << "swap " << i;
    engine.EndGraphics();
}
