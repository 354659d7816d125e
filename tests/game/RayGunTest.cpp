// The ray gun of the rig: which model shows, the shot and its beam, the miss taunt.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ToolsFixture.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/tools/BaseLaser.h"
#include "game/tools/LaserController.h"
#include "game/tools/LaserController2.h"

using namespace engine;
using namespace gametest;

namespace {

// Every line of the beam in use (one, or several for a multi-line gun).
std::vector<LineRenderer*> Lines(BaseLaser* laser) {
    // The cast yields null for a gun of another kind, which then falls through to the single-line
    // return below. The laser itself must not be null, since that return calls into it.
    if (auto* multi = dynamic_cast<LaserController2*>(laser)) {
        std::vector<LineRenderer*> lines;
        for (const auto& line : multi->Lasers) lines.push_back(line.Get());
        return lines;
    }
    return {laser->GetComponent<LineRenderer>()};
}

// Compares the distance between the points with one tolerance, 0.0001 units, instead of checking
// each axis. A failure is not fatal, so a loop that calls this has to look at HasFailure itself if
// it wants to stop.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_LT(glm::distance(a, b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                          << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_F(ToolsTest, SetGunShowsOnlyThatModelAndUsesItsBeam) {
    ASSERT_NE(rig, nullptr);
    RayGun* g = gun();
    ASSERT_EQ(g->guns.size(), 8u);
    // The order matters: each later choice has to hide the model shown before it, and ending on 0
    // leaves gun 0 as the one that the check of an unknown gun expects to find.
    for (int chosen : {7, 2, 0}) {
        g->SetGun(chosen);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(g->guns[size_t(i)].gun->activeSelf(), i == chosen) << "gun " << i << " after SetGun(" << chosen << ")";
            // Holds for the chosen gun as well: choosing a gun does not fire it, so its beam
            // object stays inactive until a shot.
            EXPECT_FALSE(g->guns[size_t(i)].laser->activeSelf()) << "beam " << i;
        }
        EXPECT_EQ(g->laser.Get(), g->guns[size_t(chosen)].laser->GetComponent<BaseLaser>());
    }
    LogCapture log;
    // With eight guns the valid numbers are 0 to 7, so 8 is the first one past the end.
    g->SetGun(8);
    EXPECT_TRUE(log.Contains("no gun 8"));
    EXPECT_TRUE(g->guns[0].gun->activeSelf()) << "an unknown gun changes nothing";
}

// A zap at a walking target, for a single-line gun and a multi-line one.
TEST_F(ToolsTest, BeamEndFollowsAWalkingTargetForTheWholeShot) {
    for (int gunId : {0, 1}) {
        SCOPED_TRACE(gunId);
        RayGun* g = gun();
        g->SetGun(gunId);
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->SetPosition({-2, 1, 6});
        // The first part of the coroutine has to run inside StartCoroutine: the mode and the
        // visible beam are checked right after it, before a frame has passed.
        g->StartCoroutine(g->CRShoot(walker->transform()));
        EXPECT_EQ(manager->mode, GameMode::Waiting) << "no tool input while the beam shows";
        BaseLaser* laser = g->laser.Get();
        ASSERT_TRUE(laser->gameObject()->activeSelf());

        int frames = 0;
        // The cap of 200 frames ends the loop when a beam never switches off; the duration check
        // after the loop then fails instead of the test hanging.
        while (laser->gameObject()->activeSelf() && frames < 200) {
            // The target moves before the frame runs, so the beam must pick up the new position in
            // that same frame. A beam aimed only once, at the start of the shot, would trail by
            // 0.05 units after the first step.
            walker->transform()->Translate({0.05f, 0, 0});
            Frame();
            ++frames;
            // The frame that ends the shot has been counted already, but its beam is hidden, so
            // its line ends are not compared with the target any more.
            if (!laser->gameObject()->activeSelf()) break;
            for (LineRenderer* line : Lines(laser)) {
                ExpectNear(line->GetPosition(1), walker->transform()->position(), "line end");
                ExpectNear(line->GetPosition(0), laser->transform()->position(), "line start");
            }
            ExpectNear(laser->hitEffect->position(), walker->transform()->position(), "impact");
            // Without this a single fault would be reported again for each remaining frame.
            // HasFailure covers the whole test, so a failure with gun 0 also cuts the loop for gun
            // 1 short.
            if (HasFailure()) break;
        }
        // Time is counted in whole frames, so the tolerance of one and a half frames lets the
        // count be one off in either direction, but not two.
        EXPECT_NEAR(frames * DT, RayGun::SHOT_SECONDS, 1.5 * DT) << "the beam shows for 1.5 s";
        EXPECT_EQ(manager->mode, GameMode::Shooting);
        Destroy(walker);
        Frame();
    }
}

TEST_F(ToolsTest, BeamTexturesRepeatWithTheBeamsLength) {
    RayGun* g = gun();
    g->SetGun(0);
    auto* laser = dynamic_cast<LaserController*>(g->laser.Get());
    ASSERT_NE(laser, nullptr);
    // The forward direction has length 1, so the point lies exactly 8 units from the beam's start.
    // Each expected scale is then the texture length times 8: a length of 0.5 would give a scale
    // of 4.
    Vector3 point = laser->transform()->position() + laser->transform()->forward() * 8.0f;
    g->StartCoroutine(g->CRShoot(point));
    Material* material = laser->GetComponent<LineRenderer>()->material();
    EXPECT_NEAR(material->GetTextureScale("_MainTex").x, laser->MainTextureLength * 8, 1e-3);
    EXPECT_NEAR(material->GetTextureScale("_Noise").x, laser->NoiseTextureLength * 8, 1e-3);
}

TEST_F(ToolsTest, AMissFiresAtThePointAndFloatsATaunt) {
    for (int gunId : {0, 1}) {
        SCOPED_TRACE(gunId);
        RayGun* g = gun();
        g->SetGun(gunId);
        TextMesh* text = g->missText.Get();
        ASSERT_NE(text, nullptr);
        // Read before the shot, because the taunt moves the text; both the floating and the return
        // are measured against this position.
        Vector3 rest = text->transform()->localPosition();
        Vector3 wall{1, 2, 9};
        g->ShootMiss(wall);
        EXPECT_TRUE(text->gameObject()->activeSelf());
        EXPECT_NE(std::ranges::find(g->randomTextMissList, text->text), g->randomTextMissList.end());
        EXPECT_EQ(g->lastTaunt(), text->text);
        Frame();
        for (LineRenderer* line : Lines(g->laser.Get())) ExpectNear(line->GetPosition(1), wall, "line end");
        // One second falls inside the taunt, so the text must be above its rest position. The
        // further 0.6 seconds bring the wait to 1.6, past the 1.5 seconds of the beam, so text and
        // beam must both be gone before the next gun's turn.
        Seconds(1.0);
        EXPECT_GT(text->transform()->localPosition().y, rest.y) << "the taunt floats up";
        Seconds(0.6);
        EXPECT_FALSE(text->gameObject()->activeSelf());
        ExpectNear(text->transform()->localPosition(), rest, "the taunt goes back");
        EXPECT_FALSE(g->laser->gameObject()->activeSelf());
    }
}

TEST_F(ToolsTest, TauntPoolFavoursTheFirstAndNeverRepeatsAnother) {
    RayGun* g = gun();
    g->randomTextMissList = {"A", "B", "C"};
    // Asks for a new pool at each call, so the result follows the last taunt shown. The pool lists
    // a taunt several times to give it weight, and the map turns those repeats into counts.
    auto counts = [&] {
        std::map<std::string, int> n;
        for (const std::string& taunt : g->TauntPool()) ++n[taunt];
        return n;
    };
    // The first taunt fills 50 of the 70 places and each other one 10. If every place is equally
    // likely to be drawn, B comes up once in seven draws here.
    EXPECT_EQ(counts(), (std::map<std::string, int>{{"A", 50}, {"B", 10}, {"C", 10}}));

    // Draw until B is shown, then B is out of the next pool and A stays in.
    for (int i = 0; i < 200 && g->lastTaunt() != "B"; ++i) {
        // The draw is random, so it is repeated until B comes up; waiting 1.6 seconds lets each
        // taunt finish before the next one starts.
        g->StartCoroutine(g->CDMissText());
        Seconds(1.6);
    }
    // The loop also ends after 200 draws without B, and the pool compared below is only the
    // expected one when B was the last taunt.
    ASSERT_EQ(g->lastTaunt(), "B");
    EXPECT_EQ(counts(), (std::map<std::string, int>{{"A", 50}, {"C", 10}}));

    g->randomTextMissList = {"Only"};
    for (int i = 0; i < 3; ++i) {
        g->StartCoroutine(g->CDMissText());
        // The first taunt stays in the pool even when it was the last one shown, so a list of one
        // entry can repeat and never leaves the pool empty.
        EXPECT_EQ(g->missText->text, "Only");
        Seconds(1.6);
    }
}
