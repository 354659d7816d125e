// The unlock stage: which container shows which model, the fill sweep and its label, and what
// the stage camera draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../engine/GlTestContext.h"
#include "GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Light.h"
#include "engine/render/gl/Conventions.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/serial/ObjectIO.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigScanners.h"
#include "game/ui/ProgressFillModel.h"
#include "game/ui/ProgressManager.h"

using namespace engine;
using namespace gametest;

namespace {

class ProgressStageTest : public GameTest {
protected:
    // A fatal assertion cannot be used in a constructor, so a prefab that fails to load leaves
    // progress null, and each test asserts on it before use. The label is made apart from the
    // stage because ShowProgress is handed one by its caller.
    ProgressStageTest() {
        GameObject* stage = Instantiate(Resources::LoadPrefab("Prefabs/ProgressStage"));
        progress = stage ? stage->GetComponent<ProgressManager>() : nullptr;
        label = CreateUiObject("Label")->gameObject()->AddComponent<Text>();
    }

    // Returns a copy, so a test may change the entry without touching the shared configuration. An
    // index out of range throws.
    static ConfigGun Gun(int index) { return ConfigGuns::E()->guns.at(size_t(index)); }
    static ConfigGun Scanner(int index) { return ConfigScanners::E()->guns.at(size_t(index)); }

    // Every renderer's threshold, checked to be the same.
    float FillRate() const {
        // NAN stands for no renderer seen yet. With no renderers it is also the result, and it
        // equals nothing, so a comparison with it fails.
        float rate = NAN;
        for (const auto& r : progress->renders()) {
            float own = r.Get()->sharedMaterial()->GetFloat("_FillRate");
            if (std::isnan(rate)) rate = own;
            EXPECT_FLOAT_EQ(own, rate);
        }
        return rate;
    }

    ProgressManager* progress = nullptr;
    Text* label = nullptr;
};

TEST_F(ProgressStageTest, StartsHiddenWithEmptyContainers) {
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->root.Get()->activeSelf());
    EXPECT_EQ(progress->gunContainer.Get()->childCount(), 0);
    EXPECT_EQ(progress->scannerContainer.Get()->childCount(), 0);
}

TEST_F(ProgressStageTest, FillsFromThePreviousThirdWhileTheLabelCounts) {
    ASSERT_NE(progress, nullptr);
    struct Case {
        float value;
        const char* first;
        const char* last;
    };
    // The labels put the start about 0.34 below the value: 0.66 begins at 32% and 1.0 at 66%. For
    // 0.33 that would be negative, hence the floor at zero.
    const Case cases[] = {{0.33f, "0%", "33%"}, {0.66f, "32%", "66%"}, {1.0f, "66%", "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        int completed = 0;
        label->text.clear();
        progress->ShowProgress(Gun(1), c.value, label, [&] { ++completed; });
        float from = std::max(0.0f, c.value - ProgressManager::PREVIOUS_THIRD);
        EXPECT_TRUE(progress->root.Get()->activeSelf());
        // The threshold falls as the item fills: at 0 it is fillMax, and at 1 it is fillMax less
        // the whole size, which is fillMin.
        EXPECT_FLOAT_EQ(FillRate(), progress->fillMax() - progress->fillSize() * from);
        EXPECT_FLOAT_EQ(progress->gunContainer.Get()->localScale().x, 0);
        std::vector<std::string> shown;
        // The pop-in, the pause and the sweep end at 1.5 s, so the loop stops just short of
        // completion and the 0.1 s after it goes past. Only changes of the text are kept, so the
        // list holds each step of the count once.
        for (double t = 0; t < 1.45; t += DT) {
            Frame();
            if (!label->text.empty() && (shown.empty() || shown.back() != label->text)) shown.push_back(label->text);
        }
        EXPECT_EQ(completed, 0) << "popped in over 0.3 s, 0.2 s later a sweep of a second";
        Seconds(0.1);
        EXPECT_EQ(completed, 1);
        if (!label->text.empty() && shown.back() != label->text) shown.push_back(label->text);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(shown.back(), c.last);
        // A sweep crosses some 34 percentage points in about sixty frames, so a label that counts
        // properly gives well over twenty different texts.
        EXPECT_GT(shown.size(), 20u) << "counted up on every step";
        EXPECT_FLOAT_EQ(FillRate(), progress->fillMax() - progress->fillSize() * c.value);
    }
}

TEST_F(ProgressStageTest, BuildsEachItemOnceWithItsOwnMaterialsOnTheStageLayer) {
    ASSERT_NE(progress, nullptr);
    Transform* guns = progress->gunContainer.Get();
    Transform* scanners = progress->scannerContainer.Get();
    const Vector3 start = guns->localPosition();

    progress->ShowProgress(Gun(1), 0.33f, label, nullptr);
    GameObject* model = progress->cacheObject.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), guns);
    EXPECT_EQ(model->layer(), ProgressManager::STAGE_LAYER);
    // One rotation has several sets of Euler angles; -230 degrees and 130, for instance, are the
    // same turn. Sending the expected angles through a quaternion brings them to the form the
    // transform reads back.
    EXPECT_NEAR(glm::distance(model->transform()->localEulerAngles(), QuatToEuler(EulerToQuat({68, -230, -90}))), 0,
                1e-3f);
    EXPECT_EQ(guns->localPosition(), start) << "gun 1 leaves the container where it is";
    ASSERT_FALSE(progress->renders().empty());
    // Each renderer needs a material other than the default one, since the range and the fill rate
    // are written into it and would otherwise change the default for every user.
    Material* shared = progress->defaultMaterial.Get();
    for (const auto& r : progress->renders()) {
        EXPECT_NE(r.Get()->sharedMaterial(), shared);
        EXPECT_EQ(r.Get()->gameObject()->layer(), ProgressManager::STAGE_LAYER);
        EXPECT_FLOAT_EQ(r.Get()->sharedMaterial()->GetFloat("_Min"), progress->fillMin());
        EXPECT_FLOAT_EQ(r.Get()->sharedMaterial()->GetFloat("_Max"), progress->fillMax());
    }
    EXPECT_GT(progress->fillSize(), 0);
    EXPECT_FLOAT_EQ(progress->fillMax() - progress->fillMin(), progress->fillSize());

    progress->ShowProgress(Gun(1), 0.66f, label, nullptr);
    EXPECT_EQ(progress->cacheObject.Get(), model) << "the same item keeps its instance";

    progress->ShowProgress(Scanner(1), 0.33f, label, nullptr);
    Frame();  // the gun model goes at the end of the frame
    EXPECT_FALSE(guns->gameObject()->activeSelf());
    EXPECT_TRUE(scanners->gameObject()->activeSelf());
    EXPECT_EQ(progress->cacheObject.Get()->transform()->parent(), scanners);
    EXPECT_EQ(guns->childCount(), 0);
    // Offsets are set as positions and are not undone: scanner 1 moves the gun container, gun 1
    // sets nothing and inherits that place, and gun 2 sets its own. Where gun 1 appears therefore
    // depends on what was shown before it.
    EXPECT_EQ(guns->localPosition(), Vector3(0, -0.25f, 0)) << "the scanner's offset lands on the gun container";

    progress->ShowProgress(Gun(1), 0.66f, label, nullptr);
    EXPECT_EQ(guns->localPosition(), Vector3(0, -0.25f, 0)) << "the next gun 1 is drawn from there";
    EXPECT_FALSE(scanners->gameObject()->activeSelf());
    progress->ShowProgress(Gun(2), 0.33f, label, nullptr);
    EXPECT_EQ(guns->localPosition(), Vector3(0, -0.33f, 0.5f));
}

TEST_F(ProgressStageTest, AModelWithoutMeshRenderersShowsNothingButTheLabelStillCounts) {
    ASSERT_NE(progress, nullptr);
    ConfigGun empty = Gun(1);
    empty.model.path = "Prefabs/Effects/DeadEffect";  // particles only
    bool completed = false;
    progress->ShowProgress(empty, 0.33f, label, [&] { completed = true; });
    Frame();
    EXPECT_EQ(progress->cacheObject.Get(), nullptr);
    EXPECT_EQ(progress->gunContainer.Get()->childCount(), 0);
    // Past the 1.5 s of the full sequence: the label and the callback run on their own timing and
    // do not need a model.
    Seconds(1.6);
    EXPECT_TRUE(completed);
    EXPECT_EQ(label->text, "33%");
}

TEST_F(ProgressStageTest, AuthoringAidsMeasureAndCentreTheFirstRenderer) {
    ASSERT_NE(progress, nullptr);
    progress->ShowProgress(Gun(3), 1, label, nullptr);
    // The container starts at scale zero, where the renderer's bounds have no extent, so the
    // centre is measured after the 0.3 s pop-in.
    Seconds(0.4);  // popped in
    progress->UpdateCenter();
    Renderer* first = progress->renders().front().Get();
    EXPECT_NEAR(glm::distance(first->bounds().Center(), progress->gunContainer.Get()->position()), 0, 1e-4f);

    // This copy of the same gun stands outside the stage, so an equal range means the measure does
    // not depend on the container's place or scale.
    GameObject* loose = ConfigGuns::E()->guns[3].model.Instantiate();
    auto* aid = loose->AddComponent<ProgressFillModel>();
    aid->UpdateMinMax();
    Material* own = loose->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_FLOAT_EQ(own->GetFloat("_Min"), progress->fillMin()) << "the same range as the stage measured";
    EXPECT_FLOAT_EQ(own->GetFloat("_Max"), progress->fillMax());
}

// Drawn by the stage camera into its texture: the unlocked part is the model's own colours,
// the rest the fill material's empty colour.
class SceneRenderUnlockStage : public ProgressStageTest {
protected:
    static void SetUpTestSuite() {
        platform = std::make_unique<SdlPlatform>();
        WindowConfig config;
        config.width = config.height = gltest::WINDOW_SIZE;
        config.headless = true;
        platform->Open(config);
    }
    // GL objects can only be deleted while their context exists, so they are released before the
    // platform that holds it.
    static void TearDownTestSuite() {
        GpuContext::ReleaseAll();
        platform.reset();
    }
    static inline std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SceneRenderUnlockStage, TwoThirdsOfTheWidthAreUnlockedAtTwoThirds) {
    ASSERT_TRUE(platform && platform->IsOpen()) << "no headless GL context";
    ASSERT_NE(progress, nullptr);
    gl::ApplyDefaultRenderState();
    // Seen straight on, so the model's width runs across the picture.
    progress->ShowProgress(Scanner(2), 0.66f, label, nullptr);
    progress->cacheObject.Get()->transform()->SetLocalEulerAngles({0, 0, 0});
    // Lets the sweep reach 0.66; a picture taken earlier would show a smaller unlocked part.
    Seconds(1.6);
    // Pure red and pure blue share no channel, so the two parts can still be told apart when
    // lighting darkens them.
    for (const auto& r : progress->renders()) {
        r.Get()->sharedMaterial()->SetColor("_Color", {1, 0, 0, 1});
        r.Get()->sharedMaterial()->SetColor("_EmptyColor", {0, 0, 1, 1});
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->intensity = 1;
    Frame();
    Renderer::RenderFrame({gltest::WINDOW_SIZE, gltest::WINDOW_SIZE});
    RenderTexture* texture = progress->previewTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GpuTarget(), nullptr);
    gl::Image image = gl::ReadPixels(*texture->GpuTarget());
    // Along each row, the model's columns: those unlocked (red) and the rest (blue).
    int unlocked = 0, drawn = 0;
    for (int x = 0; x < image.width; ++x) {
        bool red = false, blue = false;
        for (int y = 0; y < image.height; ++y) {
            glm::u8vec4 c = image.Pixel(x, y);
            // One channel must be over three times the other, with the other taken as at least 8,
            // so near-black pixels count as neither: red 30 with blue 0 passes the limit of 24,
            // red 20 does not.
            red |= c.x > 3 * std::max<int>(c.z, 8);
            blue |= c.z > 3 * std::max<int>(c.x, 8);
        }
        // A column with both colours counts as drawn but not as unlocked, which pulls the share
        // down a little. With 100 columns drawn, 62 all red and 4 mixed, the result is 0.62,
        // inside the accepted 0.58 to 0.74.
        if (red || blue) ++drawn;
        if (red && !blue) ++unlocked;
    }
    // With only a few columns a single one would shift the share too far, and with none the
    // division below would have no meaning.
    ASSERT_GT(drawn, 20);
    EXPECT_NEAR(double(unlocked) / drawn, 0.66, 0.08) << unlocked << " of " << drawn << " columns";
}

}  // namespace
