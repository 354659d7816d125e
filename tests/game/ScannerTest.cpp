// The scanner of the rig: which model shows, switching on and off, jammers, following the
// finger, and the camera fit.
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/tools/CamSetting.h"
#include "game/tools/Jammer.h"
#include "game/tools/ToolArt.h"

using namespace engine;
using namespace gametest;

namespace {
// Opacity of the cover over the screen: 1 hides the picture, 0 leaves it clear. It reads the
// background part that the scanner currently refers to, so it follows the model chosen by
// SetScanner.
float CoverAlpha(Scanner* s) { return s->screenBackground->material()->color().a; }
}  // namespace

TEST_F(ToolsTest, SetScannerShowsOnlyThatModelWithItsMaskOnTheScreenParts) {
    Scanner* s = scanner();
    ASSERT_EQ(s->scanners.size(), 8u);
    // Two models in turn, so that the second pass fails if the screen parts still refer to the
    // model chosen first.
    for (int chosen : {1, 7}) {
        s->SetScanner(chosen);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(s->scanners[size_t(i)]->activeSelf(), i == chosen) << i;
        GameObject* model = s->scanners[size_t(chosen)].Get();
        Texture* mask = Texture::FindByPath(ToolArt::MaskPath(chosen));
        // The mask must exist before it is compared, or a missing texture on both sides would
        // count as a match.
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(s->screenMeshRend.Get(), nullptr);
        EXPECT_EQ(s->screenMeshRend->gameObject(), Child(model, "Screen"));
        EXPECT_EQ(s->screenLineEffect->gameObject(), Child(model, "ScreenEffect"));
        EXPECT_EQ(s->screenBackground->gameObject(), Child(model, "ScreenBackground"));
        // The screen's picture is the x-ray view; the mask shapes it.
        EXPECT_EQ(s->screenMeshRend->material()->GetTexture("_Mask"), mask);
        EXPECT_EQ(s->screenLineEffect->material()->mainTexture(), mask);
        EXPECT_EQ(s->screenBackground->material()->mainTexture(), mask);
    }
    LogCapture log;
    s->SetScanner(-1);
    EXPECT_TRUE(log.Contains("no scanner -1"));
    // Model 7 was the last valid choice, and a refused number must leave it showing.
    EXPECT_TRUE(s->scanners[7]->activeSelf());
}

TEST_F(ToolsTest, SwitchingOnFadesTheCoverAwayAndOffBringsItBack) {
    Scanner* s = scanner();
    s->SetScanner(0);
    // Puts the cover at full opacity first, so the fade measured below has a known start.
    s->SetAlpha(1, false, nullptr);
    Frame();
    EXPECT_FLOAT_EQ(CoverAlpha(s), 1);

    s->EnableScanner();
    EXPECT_TRUE(s->isEnable);
    // Samples the fade on its way: after 0.1 seconds the cover must be strictly between its two
    // ends, and after 0.3 seconds in all it must have reached 0.
    Seconds(0.1);
    EXPECT_GT(CoverAlpha(s), 0.05f) << "a fade, not a cut";
    EXPECT_LT(CoverAlpha(s), 0.95f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(CoverAlpha(s), 0);

    // No jammer exists in this test, so the sign is switched on by hand to give DisableScanner
    // something to hide.
    s->jammedObj->SetActive(true);
    s->DisableScanner();
    EXPECT_FALSE(s->isEnable);
    Seconds(0.1);
    // The sign must outlast the start of the fade. Hiding it at once would make it vanish while
    // the screen is still partly uncovered.
    EXPECT_TRUE(s->jammedObj->activeSelf()) << "hidden once the cover is back";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(CoverAlpha(s), 1);
    EXPECT_FALSE(s->jammedObj->activeSelf());
}

TEST_F(ToolsTest, TheScannerStaysOffWhileEitherOfTwoJammersJams) {
    GameManager::isLoaded = true;
    Jammer* first = GameObject::Create("Jammer A")->AddComponent<Jammer>();
    Jammer* second = GameObject::Create("Jammer B")->AddComponent<Jammer>();
    // The jammers enter the shared list on their own by the end of this frame. The fixture empties
    // that list beforehand, so exactly these two are counted.
    Frame();
    ASSERT_EQ(LevelController::jammers.size(), 2u);
    Scanner* s = scanner();
    s->SetScanner(0);

    s->EnableScanner();
    // A refused switch-on leaves the scanner off and shows the jammed sign instead.
    EXPECT_FALSE(s->isEnable);
    EXPECT_TRUE(s->jammedObj->activeSelf());

    first->DestroyJammer();
    Seconds(0.6);
    EXPECT_FALSE(first->isJamming);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    s->EnableScanner();
    EXPECT_FALSE(s->isEnable) << "one jammer still jams";

    second->DestroyJammer();
    // Taken before the shrink is over, while the jammer must still count as jamming. The next 0.4
    // seconds make 0.6 in all, the same wait that was enough for the first jammer.
    Seconds(0.2);
    EXPECT_TRUE(second->isJamming) << "jams until its shrink ends";
    Seconds(0.4);
    s->EnableScanner();
    EXPECT_TRUE(s->isEnable);
    EXPECT_FALSE(s->jammedObj->activeSelf());
}

// t = frame time x 10, clamped to 1: a sixtieth of a second moves a sixth of the way, a long
// frame all of it.
TEST_F(ToolsTest, TheScannerEasesTowardTheFingerAndFacesAwayFromTheToolCamera) {
    Scanner* s = scanner();
    Transform* body = s->scannerBody.Get();
    Transform* camera = rig->toolCamera->transform();
    struct Case {
        double dt;
        float share;
    };
    for (Case c : {Case{1.0 / 60.0, 1.0f / 6.0f}, Case{0.1, 1.0f}, Case{0.25, 1.0f}}) {
        // Read again for each case, since the case before has moved the scanner.
        Vector3 from = body->position();
        Vector3 target = from + Vector3(0.2f, -0.1f, 0.05f);
        // The step sets the frame time that SetScannerPos then works with, so it has to come
        // before the call.
        engine.Step(c.dt);
        s->SetScannerPos(target);
        // At 1/60 of a second t is 1/6, so the 0.2 units along x become about 0.033. At 0.25
        // seconds t would be 2.5; the clamp makes it 1, so the scanner lands on the target instead
        // of overshooting it.
        EXPECT_LT(glm::distance(body->position(), from + (target - from) * c.share), 1e-5f) << c.dt;
        Vector3 away = glm::normalize(body->position() - camera->position());
        // Both directions have length 1, so their dot product is the cosine of the angle between
        // them; 0.9999 allows a little less than one degree. The direction is taken from the
        // position after the move.
        EXPECT_GT(glm::dot(body->forward(), away), 0.9999f);
    }
}

TEST_F(ToolsTest, CamSettingFitsTheFieldOfViewToTheScreen) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    // The expected angles fit 45 times height over width, held between 50 and 160. 1080x1920 gives
    // 45 x 1.778 = 80 and 1536x2048 gives 60; the square screen would give 45 and is raised to 50,
    // while 500x2000 would give 180 and is cut to 160.
    for (Case c : {Case{1080, 1920, 80}, Case{1080, 2400, 100}, Case{1536, 2048, 60}, Case{1000, 1000, 50},
                   Case{500, 2000, 160}}) {
        // Set before the camera is made, so that the component finds this size when it first runs.
        Screen::SetSize(c.width, c.height);
        GameObject* g = GameObject::Create("Camera");
        auto* camera = g->AddComponent<Camera>();
        g->AddComponent<CamSetting>();
        Frame();
        EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3) << c.width << "x" << c.height;
    }
    auto* alone = GameObject::Create("No camera")->AddComponent<CamSetting>();
    // A Ref turns false once its object is destroyed, whereas the plain pointer would still hold
    // the old address and could not be tested.
    Ref<CamSetting> ref = alone;
    Frames(2);
    EXPECT_FALSE(ref) << "without a camera it removes itself";
}
