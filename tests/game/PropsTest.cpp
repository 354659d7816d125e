// The level props on the test clock in a scene of their own: doors, sliding doors, rescue
// points, moving cars, the two small effect components and the entry route's authoring step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathTypes.h"
#include "engine/serial/ObjectIO.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/FaceControl.h"
#include "game/core/ConfigManager.h"
#include "game/core/RideTurn.h"
#include "game/props/Door.h"
#include "game/props/AutoDestroy.h"
#include "game/props/AutoRotate.h"
#include "game/props/DoorSlide.h"
#include "game/props/MovingCar.h"
#include "game/props/PlayerCharacter.h"
#include "game/props/RescuePosTrigger.h"
#include "game/props/WayPointController.h"
#include "game/props/WaypointMarker.h"
#include "game/sound/SoundManager.h"

using namespace engine;
using namespace gametest;

namespace {

// Props on the test clock, with a sound manager whose door sound is a one-second tone (the
// audio device held closed, so sounds are timed on the clock).
class PropsTest : public GameTest {
protected:
    // The device is held closed before the sound manager exists, and a frame runs before any test
    // body, so each test begins with a manager that has already had a frame with its door clip
    // set.
    PropsTest() {
        AudioDevice::Instance().ForceClosed(true);
        // 8000 samples on one channel at 8000 Hz last 8000 / 8000 = 1 s. The sound tests depend on
        // that length: a tone outlives a short wait within a swing and has run out after a wait of
        // a second or more.
        std::vector<float> samples(8000, 0.25f);
        auto* clip = static_cast<AudioClip*>(Resources::Add("Test/Door", AudioClip::FromSamples(std::move(samples), 1, 8000)));
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->doorOpen = AudioClipInfo{AssetRef<AudioClip>(clip), 0.8f};
        Frame();
    }
    // The device is a singleton, so the forced state would otherwise outlive this test.
    ~PropsTest() override { AudioDevice::Instance().ForceClosed(false); }

    // Counts the sources still sounding the clip under the name the constructor registered.
    // Overlapping sounds count separately, a finished one drops out, and empty entries in the list
    // are skipped.
    int DoorSoundsPlaying() const {
        int playing = 0;
        for (const auto& source : sound->audioSources())
            if (source && source->isPlaying() && source->clip == "Test/Door") ++playing;
        return playing;
    }
    // A quaternion and its negative are the same rotation, hence the absolute dot product. That
    // product is the cosine of half the angle between them, so 0.99999 allows about half a degree.
    // The game's own match test has to agree as well.
    static bool Faces(const Transform* t, Vector3 euler) {
        return RideTurn::Matches(t->rotation(), EulerToQuat(euler)) &&
               std::abs(glm::dot(t->rotation(), EulerToQuat(euler))) > 0.99999f;
    }

    SoundManager* sound = nullptr;
};

TEST_F(PropsTest, ADoorSwingsToItsAbsoluteAngleAndBackWithTheSoundOnlyWhenOpening) {
    GameObject* g = GameObject::Create("Door");
    // The start at 90 separates the two readings of the open angle: an absolute 45 ends at 45, a
    // relative one would end at 90 + 45 = 135.
    g->transform()->SetEulerAngles({0, 90, 0});
    auto* door = g->AddComponent<Door>();
    Frame();
    door->Trigger();
    EXPECT_TRUE(door->trigger);
    EXPECT_EQ(DoorSoundsPlaying(), 1);
    Seconds(door->rotationTime + 0.05);
    EXPECT_TRUE(Faces(g->transform(), {0, 45, 0})) << "open is the world angle, not 45 more than closed";
    EXPECT_FALSE(door->isSwinging());
    // Lets the one-second opening tone run out. Without this wait the count of zero after the
    // reset could not tell a silent closing from a leftover opening sound.
    Seconds(1);
    door->ResetTrigger();
    EXPECT_FALSE(door->trigger);
    EXPECT_EQ(DoorSoundsPlaying(), 0) << "closing is silent";
    Seconds(door->rotationTime + 0.05);
    // The closed angle is the one the door had before its component was added, not zero.
    EXPECT_TRUE(Faces(g->transform(), {0, 90, 0}));
}

TEST_F(PropsTest, ADoorTriggeredAgainMidSwingSoundsTwiceAndSwingsOnce) {
    auto* door = GameObject::Create("Door")->AddComponent<Door>();
    Frame();
    door->Trigger();
    // At 0.25 s the first tone has 0.75 s left, so a second one overlaps it and both are counted.
    Seconds(0.25);
    door->Trigger();
    EXPECT_EQ(DoorSoundsPlaying(), 2);
    // A second swing from halfway would still be turning after the first one ends.
    Seconds(0.3);
    // Only 0.25 + 0.3 = 0.55 s have passed since the first trigger, and 0.3 s since the second.
    EXPECT_FALSE(door->isSwinging());
    Vector3 open = QuatToEuler(door->transform()->rotation());
    Frames(3);
    EXPECT_TRUE(ApproxEqual(QuatToEuler(door->transform()->rotation()), open, 1e-3f));
    EXPECT_TRUE(Faces(door->transform(), door->triggerEuler));
}

TEST_F(PropsTest, ADoorResetDuringItsOpeningSwingStaysOpenAndCanCloseLater) {
    auto* door = GameObject::Create("Door")->AddComponent<Door>();
    Frame();
    door->Trigger();
    Seconds(0.2);
    // A reset in mid-swing clears the flag at once but does not turn the door round: the opening
    // swing runs to its end.
    door->ResetTrigger();
    EXPECT_FALSE(door->trigger);
    Seconds(1);
    EXPECT_TRUE(Faces(door->transform(), door->triggerEuler));
    // The flag is already false here, yet this call closes the door, so closing must not be made
    // to depend on `trigger`.
    door->ResetTrigger();
    Seconds(door->rotationTime + 0.05);
    EXPECT_TRUE(Faces(door->transform(), {0, 0, 0}));
}

TEST_F(PropsTest, ADoorWhoseSwingIsKilledCanSwingAgain) {
    auto* door = GameObject::Create("Door")->AddComponent<Door>();
    Frame();
    door->Trigger();
    Frames(2);
    // The kill goes by the tween's target and the swing never completes. The door still has to
    // stop counting as swinging, or the next trigger would be taken as one in mid-swing and start
    // no new swing.
    TweenManager::Current()->Kill(door->transform());
    EXPECT_FALSE(door->isSwinging());
    door->Trigger();
    Seconds(door->rotationTime + 0.05);
    EXPECT_TRUE(Faces(door->transform(), door->triggerEuler));
}

TEST_F(PropsTest, ASlidingDoorMovesByItsOffsetOnEveryTriggerAndIgnoresReset) {
    GameObject* g = GameObject::Create("Slide");
    g->transform()->SetPosition({2, 0, 5});
    auto* slide = g->AddComponent<DoorSlide>();
    slide->Trigger();
    EXPECT_EQ(DoorSoundsPlaying(), 1);
    Seconds(0.1);
    // Half of the one-unit move is done after 0.1 s: 2 - 0.5 = 1.5. The full move therefore fits
    // well inside the 0.25 s waited in all.
    EXPECT_NEAR(g->transform()->position().x, 1.5f, 0.03f) << "linear";
    Seconds(0.15);
    EXPECT_TRUE(ApproxEqual(g->transform()->position(), {1, 0, 5}, 1e-4f));
    // The reset must leave the door at 1, so that the next trigger takes it to 0. Had it gone back
    // to 2, the door would end at 1.
    slide->ResetTrigger();
    slide->Trigger();
    Seconds(0.25);
    EXPECT_TRUE(ApproxEqual(g->transform()->position(), {0, 0, 5}, 1e-4f));
}

// A car at the origin with four wheels, on a route along +x through `points` (x, delay).
MovingCar* MakeCar(std::vector<std::pair<float, float>> points, bool repeat) {
    GameObject* g = GameObject::Create("Car");
    // One child more than the car has wheels, so a car that took every child would show five.
    for (int i = 0; i < 5; ++i) GameObject::Create("Part" + std::to_string(i), g->transform());
    auto* route = g->AddComponent<WayPointController>();
    for (auto [x, delay] : points) {
        CharacterWaypoint p;
        p.position = {x, 0, 0};
        p.moveDelay = delay;
        route->waypoints.push_back(p);
    }
    g->SetActive(false);  // the route is in place before the car wakes
    auto* car = g->AddComponent<MovingCar>();
    car->repeat = repeat;
    g->SetActive(true);
    return car;
}

// One pause of the car: where it stood, and for how long, added up a frame at a time.
struct Stop {
    float x;
    double seconds;
};

TEST_F(PropsTest, ARepeatingCarPausesAtEachPointThenJumpsBackAndPausesForTheLastAndFirstDelays) {
    MovingCar* car = MakeCar({{0, 0.3f}, {4, 0.5f}, {8, 0.7f}}, true);
    EXPECT_EQ(car->wheels.size(), 4u) << "the first four children";
    Transform* wheel = car->wheels[0].Get();
    std::vector<Stop> stops;
    bool wheelTurnedWhileStopped = false;
    // Runs for at most 10 s of frames. It leaves once a sixth stop begins, because only then is
    // the fifth known to be complete.
    for (int frame = 0; frame < int(10 / DT) && stops.size() < 6; ++frame) {
        Quaternion before = wheel->localRotation();
        bool wasStopped = car->stopped();
        Frame();
        // A stop is opened on the frame where stopped() turns true and grows by DT on each frame
        // it holds. The wheel is compared only if the car was stopped before the frame too, since
        // it may still turn on the frame of arrival.
        if (car->stopped()) {
            if (!wasStopped) stops.push_back({car->transform()->position().x, 0});
            stops.back().seconds += DT;
            wheelTurnedWhileStopped |= wasStopped && std::abs(glm::dot(before, wheel->localRotation())) < 0.999999f;
        }
    }
    // Drives to 1 and waits its delay; reaching 2 it jumps to 0 and waits 2's delay, then 0's.
    std::vector<Stop> expected = {{4, 0.5}, {0, 0.7 + 0.3}, {4, 0.5}, {0, 1.0}, {4, 0.5}};
    ASSERT_EQ(stops.size(), expected.size() + 1) << "a sixth stop began";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stops[i].x, expected[i].x, MovingCar::ARRIVE_DISTANCE);
        // Waits end on whole frames, and the stop at 0 is two waits in a row, so a couple of
        // frames are allowed.
        EXPECT_NEAR(stops[i].seconds, expected[i].seconds, 2.5 * DT);
    }
    EXPECT_FALSE(wheelTurnedWhileStopped);
    // The sixth stop has just begun, so this is the wheel at rest. The two frames after the car
    // leaves give it time to turn by a measurable angle.
    Quaternion driving = wheel->localRotation();
    RunUntil([&] { return !car->stopped(); });
    Frames(2);
    EXPECT_LT(std::abs(glm::dot(driving, wheel->localRotation())), 0.9999f) << "the wheels spin while it drives";
}

TEST_F(PropsTest, ACarThatWaitsForTheLevelStaysUntilItBeginsAndStopsAtTheLastPointWithoutRepeat) {
    LevelManger::I()->isStarted = false;
    MovingCar* car = MakeCar({{0, 0}, {2, 0}}, false);
    // Set after the car has woken but before any frame has run, so the car has to read it while
    // running, not on waking.
    car->isWaitForStart = true;
    Seconds(1);
    EXPECT_EQ(car->transform()->position().x, 0);
    LevelManger::I()->isStarted = true;
    Seconds(1.5);
    float end = car->transform()->position().x;
    EXPECT_NEAR(end, 2, MovingCar::ARRIVE_DISTANCE);
    Seconds(1);
    EXPECT_EQ(car->transform()->position().x, end) << "no jump back without repeat";
    // stopped() means a pause on the way, not standing still: a car at the end of its route
    // reports false.
    EXPECT_FALSE(car->stopped()) << "its wheels keep spinning";
}

TEST_F(PropsTest, ACarWithoutARouteOfTwoPointsStaysAndSaysSo) {
    // The capture starts before the car is made, so a message logged on waking is caught too.
    LogCapture log;
    // The lone point lies at 5 and the car at 0, so a car that was merely placed on its first
    // point would fail.
    MovingCar* car = MakeCar({{5, 0}}, true);
    Seconds(0.5);
    EXPECT_EQ(car->transform()->position().x, 0);
    EXPECT_TRUE(log.Contains("two points"));
}

TEST_F(PropsTest, ARescuePointWaitsForTheBootThenFloatsAPersonAndDrainsTheWaterWhenFired) {
    ASSERT_NE(Instantiate(Resources::LoadPrefab("Prefabs/ConfigManager")), nullptr);
    // Cleared first, so that a later true can only have been set during the test.
    LevelManger::I()->isRescue = false;
    GameObject* base = GameObject::Create("Street");
    GameObject* g = GameObject::Create("RescuePoint", base->transform());
    g->transform()->SetPosition({1, 0, 4});
    g->transform()->SetEulerAngles({0, 30, 0});
    auto* rescue = g->AddComponent<RescuePosTrigger>();
    Frames(5);
    EXPECT_EQ(rescue->person(), nullptr) << "waits for the boot";
    EXPECT_FALSE(LevelManger::I()->isRescue);

    GameManager::isLoaded = true;
    Frames(2);
    EXPECT_TRUE(LevelManger::I()->isRescue);
    CharacterBody* person = rescue->person();
    ASSERT_NE(person, nullptr);
    Transform* body = person->transform();
    // The body may sit deeper inside the spawned object, so this climbs to the ancestor directly
    // under the street. If there is none it stops at the topmost object, whose parent is null, and
    // the next check fails.
    Transform* placed = body;
    while (placed->parent() != base->transform() && placed->parent()) placed = placed->parent();
    EXPECT_EQ(placed->parent(), base->transform()) << "under the point's parent";
    EXPECT_TRUE(ApproxEqual(placed->position(), {1, RescuePosTrigger::PERSON_HEIGHT, 4}, 1e-4f));
    // The person's own angle is characterRotation alone; the point's 30 degrees are not added to
    // it.
    EXPECT_TRUE(ApproxEqual(body->localEulerAngles(), {0, rescue->characterRotation, 0}, 1e-3f));
    ASSERT_NE(person->animator(), nullptr);
    EXPECT_TRUE(person->animator()->IsInState("floating"));
    EXPECT_NE(person->face.Get(), nullptr);
    Transform* water = rescue->waterProp();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->parent(), g->transform());
    EXPECT_TRUE(ApproxEqual(water->position(), {1, RescuePosTrigger::WATER_HEIGHT, 4}, 1e-4f));

    rescue->Trigger();
    Seconds(0.25);
    // This is the midpoint between WATER_HEIGHT and -3, reached at 0.25 s. By 0.55 s the water is
    // down, and only then may the dance follow.
    EXPECT_NEAR(water->position().y, (RescuePosTrigger::WATER_HEIGHT - 3) / 2, 0.1f) << "linear";
    EXPECT_FALSE(person->animator()->IsInState("female_act_dance_01") ||
                 person->animator()->GetNextStateName() == "female_act_dance_01");
    Seconds(0.3);
    EXPECT_NEAR(water->position().y, RescuePosTrigger::DRAINED_HEIGHT, 1e-4f);
    // The dance is still the next state here, blending in; 0.35 s later it is the current one.
    EXPECT_EQ(person->animator()->GetNextStateName(), "female_act_dance_01");
    Seconds(0.35);
    EXPECT_TRUE(Faces(g->transform(), {0, 180, 0}));
    EXPECT_TRUE(person->animator()->IsInState("female_act_dance_01"));
}

TEST_F(PropsTest, AutoDestroyRemovesItsObjectAfterItsLifeTimeOfGameTime) {
    // The scale is global, so the test puts it back to 1 at its end.
    Time::SetTimeScale(0.5f);
    GameObject* g = GameObject::Create("Spark");
    g->SetActive(false);
    g->AddComponent<AutoDestroy>()->lifeTime = 0.5f;
    g->SetActive(true);
    // Turns false once the object is destroyed, where the plain pointer would dangle.
    Ref<GameObject> spark = g;
    // 0.9 s at half speed is 0.45 s of game time, short of 0.5. The next 0.2 s bring it to 0.55,
    // and they pass while the object is inactive, so the countdown must not need an active object.
    Seconds(0.9);
    EXPECT_TRUE(spark) << "half speed: 0.5 s of game time is a second";
    spark->SetActive(false);
    Seconds(0.2);
    EXPECT_FALSE(spark) << "gone even while inactive";
    Time::SetTimeScale(1);
}

TEST_F(PropsTest, AutoRotateTurnsEachAxisByItsSpeedAndKeepsGoingPastThePole) {
    GameObject* g = GameObject::Create("Fan");
    g->transform()->SetEulerAngles({0, 10, 0});
    g->SetActive(false);
    g->AddComponent<AutoRotate>()->rotateSpeed = {120, 45, 0};
    g->SetActive(true);
    Seconds(1);
    // After a second x is 0 + 120 and y is 10 + 45 = 55. Rotations are compared because past 90
    // degrees the angles read back may be other numbers for the same rotation.
    EXPECT_GT(std::abs(glm::dot(g->transform()->rotation(), EulerToQuat({120, 55, 0}))), 0.9999f);
}

TEST_F(PropsTest, ConvertRebuildsTheEntryRouteFromItsMarkersInChildOrder) {
    GameObject* g = GameObject::Create("Route");
    g->transform()->SetPosition({0, 0, 10});
    g->transform()->SetEulerAngles({0, 90, 0});
    auto* route = g->AddComponent<PlayerEntryWayPoint>();
    // Five stale points: converting must replace them, giving 2, not append to them, giving 7.
    route->waypoints.assign(5, CharacterWaypoint{});
    auto* door = GameObject::Create("Door")->AddComponent<Door>();
    GameObject* first = GameObject::Create("P0", g->transform());
    first->transform()->SetLocalPosition({0, 0, 2});
    first->AddComponent<WaypointController>()->triggerable = door;
    GameObject* second = GameObject::Create("P1", g->transform());
    second->transform()->SetLocalEulerAngles({0, 45, 0});
    route->Convert();
    ASSERT_EQ(route->waypoints.size(), 2u);
    // The route's turn of 90 degrees carries local +z onto world +x, so (0, 0, 2) becomes (2, 0,
    // 0), and adding the route's position gives (2, 0, 10).
    EXPECT_TRUE(ApproxEqual(route->waypoints[0].position, {2, 0, 10}, 1e-4f)) << "world position";
    EXPECT_EQ(route->waypoints[0].triggerable.Get(), door);
    // The route's 90 and the child's 45 add up to 135.
    EXPECT_NEAR(route->waypoints[1].eulerAngles.y, 135, 1e-3f) << "world angles";
    EXPECT_FALSE(route->waypoints[1].triggerable) << "a child without a marker fires nothing";
}

// Counts its triggers.
class CountingProp : public Triggerable {
public:
    int triggers = 0;
    void Trigger() override { ++triggers; }
    void ResetTrigger() override {}
};

TEST_F(PropsTest, TheTestScenePlayerStandsOnPointZeroRidesFromPointOneAndKeepsSteeringAtTheEnd) {
    GameObject* g = GameObject::Create("Player");
    // Kept inactive until the route is filled, as the player takes its place on point 0 once it is
    // active.
    g->SetActive(false);
    auto* player = g->AddComponent<PlayerCharacter>();
    std::vector<CountingProp*> props;
    for (Vector3 at : {Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(2, 0, 1)}) {
        Waypoint point;
        GameObject* marker = GameObject::Create("Marker");
        marker->transform()->SetPosition(at);
        marker->transform()->SetEulerAngles({0, at.x > 0 ? 90.0f : 0.0f, 0});
        point.node = marker;
        props.push_back(marker->AddComponent<CountingProp>());
        point.triggerable = props.back();
        player->entryRoute.waypoints.push_back(point);
    }
    g->SetActive(true);
    Frame();
    EXPECT_TRUE(ApproxEqual(g->transform()->position(), {0, 0, 0}, 1e-5f));
    player->StartCoroutine(player->CRMoveRoute());
    EXPECT_EQ(props[0]->triggers, 0) << "the ride starts from point 1";
    // No frame has run since the coroutine was started: it runs up to its first yield inside
    // StartCoroutine, and point 1 fires there.
    EXPECT_EQ(props[1]->triggers, 1);
    Seconds(3);
    EXPECT_EQ(props[2]->triggers, 1);
    EXPECT_TRUE(ApproxEqual(g->transform()->position(), {2, 0, 1}, 1e-4f)) << "steered onto the last point";
    EXPECT_TRUE(RideTurn::Matches(g->transform()->rotation(), EulerToQuat({0, 90, 0})));
    EXPECT_EQ(Route::RotationMax(true), 24);
    EXPECT_EQ(Route::RotationMax(false), 28);
    EXPECT_TRUE(ApproxEqual(player->entryRoute.WaypointForard(2), {1, 0, 0}, 1e-5f));

    Quaternion facing = g->transform()->rotation();
    player->StopAllCoroutines();
    player->RotateViewEdge(0.5f, 0.5f);
    EXPECT_EQ(g->transform()->rotation(), facing) << "inside the edge nothing changes";
    player->RotateViewEdge(0, 0.5f);
    EXPECT_TRUE(Faces(g->transform(), {0, 0, 0}));
    // Back to 90 degrees first; otherwise the player would already face 0 and the second edge
    // would pass without turning anything.
    g->transform()->SetRotation(facing);
    player->RotateViewEdge(0.5f, 1.5f);
    EXPECT_TRUE(Faces(g->transform(), {0, 0, 0}));
}

}  // namespace
