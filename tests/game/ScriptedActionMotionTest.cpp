// Scripted walks along waypoints and endless flights along a path.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameLib/GameHelper.h"
#include "ScriptedActionFixture.h"
#include "engine/tween/PathComponent.h"
#include "engine/tween/TweenManager.h"
#include "game/scripts/SAChooseNextSA.h"
#include "game/scripts/SAFly.h"
#include "game/scripts/SAMoveWaypoints.h"
#include "game/scripts/SAWaitForTrigger.h"

using namespace gametest;

namespace {
CharacterWaypoint Point(engine::Vector3 position, Triggerable* trigger = nullptr) {
    CharacterWaypoint point;
    point.position = position;
    point.triggerable = trigger;
    return point;
}
}  // namespace

TEST_F(ScriptTest, WalkToOnePointFiresNothingAndEndsAFrameAfterArriving) {
    Character* c = Place("Walker", "Man1");
    auto* walk = AddStep<SAMoveWaypoints>(c);
    walk->waypoints = {Point({0, 0, 2}, Prop("first"))};
    Start({c});
    // 1/15 unit a frame from frame 1: within 0.1 of the goal at frame 30, on it that frame, and
    // the step ends a frame later.
    EXPECT_EQ(FrameOf([c] { return c->actionIndex >= 1; }), 31);
    EXPECT_EQ(c->transform()->position(), engine::Vector3(0, 0, 2)) << "exactly on the goal, never past it";
    EXPECT_TRUE(journal.empty()) << "point 0 fires nothing";
}

TEST_F(ScriptTest, WalkFiresEachLaterPointAsItBecomesTheGoalAndFacesItsMotion) {
    Character* c = Place("Walker", "Man1");
    auto* walk = AddStep<SAMoveWaypoints>(c);
    RecordingProp* more = Prop("more");
    CharacterWaypoint second = Point({2, 0, 0}, Prop("second"));
    second.moreTriggers = {engine::Ref<Triggerable>(more), engine::Ref<Triggerable>(Prop("last of second"))};
    walk->waypoints = {Point({1, 0, 0}, Prop("first")), second, Point({2, 0, 2}, Prop("third"))};
    walk->moveSpeed = 6;
    Start({c});

    engine::Vector3 last = c->transform()->position();
    float longestStep = 0;
    while (c->actionIndex < 1 && FramesRun() < 120) {
        Frame();
        engine::Vector3 now = c->transform()->position();
        longestStep = std::max(longestStep, glm::distance(now, last));
        if (glm::distance(now, last) > 1e-4f) {
            engine::Vector3 heading = glm::normalize(now - last);
            ASSERT_GT(glm::dot(c->transform()->forward(), heading), 0.999f) << "faces where it moved, frame " << FramesRun();
        }
        last = now;
    }
    EXPECT_LE(longestStep, 6 * DT + 1e-5f);
    EXPECT_EQ(c->transform()->position(), engine::Vector3(2, 0, 2));
    // The frames the walker came within 0.1 of points 0 and 1: 0.9 / 0.1 and 1.9 / 0.1 units.
    std::vector<std::string> order;
    for (const auto& e : journal) order.push_back(e.what);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "more", "last of second", "third"}));
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].frame - hookedUpAt, 10);  // 0.9 units at 0.1 a frame
    EXPECT_EQ(journal[3].frame - hookedUpAt, 20);
    // Standing still at the end keeps the last heading (about +z: it cut the corner by 0.1).
    EXPECT_GT(glm::dot(c->transform()->forward(), engine::Vector3(0, 0, 1)), 0.99f);
}

TEST_F(ScriptTest, WalkerThatDiesStopsWhereItIs) {
    Character* c = Place("Walker", "Alien");
    Character* other = Place("Other", "Alien", {3, 0, 0});
    auto* walk = AddStep<SAMoveWaypoints>(c);
    walk->waypoints = {Point({0, 0, 4})};
    auto* after = AddStep<CountingStep>(c);
    Start({c, other});
    Frames(15);
    Zap(c);
    engine::Vector3 zappedAt = c->transform()->position();
    Frame();  // the walk sees the death after this frame's move
    engine::Vector3 at = c->transform()->position();
    EXPECT_LE(glm::distance(at, zappedAt), 4 * DT + 1e-5f);
    Seconds(1);
    EXPECT_EQ(c->transform()->position(), at);
    EXPECT_EQ(after->runs, 0);
}

TEST_F(ScriptTest, WalkerTurnsToAPointsAnglesWhenItMustAndThenGoesOn) {
    Character* c = Place("Walker", "Man1");
    auto* walk = AddStep<SAMoveWaypoints>(c);
    CharacterWaypoint corner = Point({0, 0, 1});
    corner.waitForRotateComplete = true;
    corner.eulerAngles = {0, 180, 0};  // facing back the way it came
    walk->waypoints = {corner, Point({1, 0, 1})};
    Start({c});
    // 1 unit, then a half turn at 360 degrees a second (0.5 s, within the precision a little
    // sooner), then 1 unit more.
    ASSERT_TRUE(RunUntil([c] { return glm::distance(c->transform()->position(), {0, 0, 1}) < 1e-4f; }));
    int64_t arrived = FramesRun();
    ASSERT_TRUE(RunUntil([c] { return c->transform()->position().x > 0.01f; }));
    int64_t left = FramesRun();
    EXPECT_GE(left - arrived, 25);
    EXPECT_LE(left - arrived, 32);
    EXPECT_TRUE(RunUntil([c] { return c->actionIndex >= 1; }, 60));
}

TEST_F(ScriptTest, FlightStartsOnPointZeroAndLapsTheClosedPathForEver) {
    Character* ship = Place("Ship", "Ship", {9, 9, 9});
    auto* fly = AddStep<SAFly>(ship, 0.5f);
    auto* path = ship->gameObject()->AddComponent<engine::PathComponent>();
    // A 2 x 2 square: one lap is 8 units, 1.6 s at the default 5 units a second.
    path->points = {{0, 1, 0}, {2, 1, 0}, {2, 1, 2}, {0, 1, 2}};
    fly->path = path;
    auto* after = AddStep<CountingStep>(ship);
    Start({ship});
    Frames(29);
    EXPECT_EQ(ship->transform()->position(), engine::Vector3(9, 9, 9));
    EXPECT_EQ(after->runs, 0);
    Frame();
    EXPECT_LE(glm::distance(ship->transform()->position(), {0, 1, 0}), 5 * DT + 1e-4f) << "on point 0";
    EXPECT_EQ(after->runs, 1) << "the step ended at once";

    // Facing 0.8 units (a tenth of the lap) ahead: along the first side, then across the corner.
    Seconds(0.1);
    EXPECT_GT(glm::dot(ship->transform()->forward(), engine::Vector3(1, 0, 0)), 0.999f) << "faces ahead";
    // Along the path at 5 units a second: after 0.3 s, 1.5 units along the first side.
    Seconds(0.2);
    engine::Vector3 p = ship->transform()->position();
    EXPECT_NEAR(p.x, 1.5f + 5 * DT, 0.02f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    engine::Vector3 ahead = glm::normalize(engine::Vector3(2, 1, 0.8f - (2 - p.x)) - p);
    EXPECT_GT(glm::dot(ship->transform()->forward(), ahead), 0.999f) << "faces the point round the corner";
    // 1.6 s after it set off it is back on point 0, and flies on.
    Seconds(1.3);
    EXPECT_LE(glm::distance(ship->transform()->position(), {0, 1, 0}), 5 * DT + 0.02f);
    Seconds(0.2);
    EXPECT_NEAR(ship->transform()->position().x, 1.0f, 0.1f);
    EXPECT_TRUE(engine::TweenManager::Current()->IsTweening(ship->transform()));
}

TEST_F(ScriptTest, FlightRunAgainReplacesTheOneUnderWay) {
    Character* ship = Place("Ship", "Ship");
    auto* fly = AddStep<SAFly>(ship);
    auto* path = ship->gameObject()->AddComponent<engine::PathComponent>();
    path->points = {{0, 1, 0}, {2, 1, 0}, {2, 1, 2}};
    fly->path = path;
    AddStep<SAWaitForTrigger>(ship, 0.5f);
    AddStep<SAChooseNextSA>(ship)->nextScriptableAction = -1;
    Start({ship});
    Frame();
    int flying = engine::TweenManager::Current()->ActiveCount();
    Seconds(2);  // the script comes round to the flight three times more
    EXPECT_EQ(engine::TweenManager::Current()->ActiveCount(), flying);
    EXPECT_TRUE(engine::TweenManager::Current()->IsTweening(ship->transform()));
}
