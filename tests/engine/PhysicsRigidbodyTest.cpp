/*
 * Checks how rigid bodies move when Physics::Step advances them: free fall, resting on the ground
 * plane, forces, drag, kinematic bodies and the fields read from JSON. Tests build a body with
 * MakeBody, add colliders to it or its children, advance time with Steps and compare the transform
 * and velocity with hand-worked numbers. Gravity and ground height are static in Physics, so the
 * fixture resets them around each test. The last test goes through Engine::Run instead, to show
 * that the frame loop also drives the steps.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serial/ObjectIO.h"

using namespace engine;
using namespace enginetest;

namespace {
// Fifty steps make one second, so Steps(25) is half a second of falling.
constexpr float FIXED_DT = 0.02f;

class PhysicsRigidbody : public EngineTest {
protected:
    // Some tests change the static gravity and ground height. Resetting on both sides keeps a test
    // from inheriting them and from passing them on.
    PhysicsRigidbody() { Physics::ResetSettings(); }
    ~PhysicsRigidbody() override { Physics::ResetSettings(); }

    // The body comes back without a collider. A test that wants a shape adds it before the first
    // step.
    static Rigidbody* MakeBody(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->AddComponent<Rigidbody>();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Physics::Step(FIXED_DT);
    }
    // This is the height of the transform's origin, not of the collider's lowest point, so a unit
    // box at rest on y = 0 reads 0.5.
    static float Height(const Component* c) { return c->transform()->position().y; }
};
}  // namespace

TEST_F(PhysicsRigidbody, FallsUnderGravityAndRestsWithItsColliderOnTheGround) {
    Rigidbody* body = MakeBody("crate", {3, 5, 0});
    body->gameObject()->AddComponent<BoxCollider>();
    // Uneven sizes and a rotation about three axes mean the lowest corner can't be guessed from
    // half the height, so the resting position has to come from the real bounds.
    Rigidbody* tilted = MakeBody("tilted crate", {-3.3f, 5.1f, 0.7f});
    tilted->transform()->SetEulerAngles({20, 30, 10});
    tilted->gameObject()->AddComponent<BoxCollider>()->size = {0.7f, 1.3f, 0.9f};

    // Semi-implicit Euler: after n steps the drop is g dt^2 n(n+1)/2.
    Steps(25);
    // With n = 25 the drop is 9.81 * 0.0004 * 325 = 1.2753, leaving the box near 3.72, still well
    // above the ground.
    EXPECT_NEAR(Height(body), 5.0f - 9.81f * FIXED_DT * FIXED_DT * 25 * 26 / 2, 1e-4f);
    EXPECT_NEAR(body->velocity.y, -9.81f * FIXED_DT * 25, 1e-4f);

    // The 4.5 units down to contact take about 48 steps, so after 125 in all both crates have long
    // landed.
    Steps(100);
    EXPECT_NEAR(Height(body), 0.5f, 1e-5f);  // the box's bottom face is on y = 0
    EXPECT_EQ(body->velocity, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(body->transform()->position().x, 3.0f);

    // The resting height of the tilted crate depends on its rotation, so the check is on the
    // lowest point of its world bounds.
    EXPECT_NEAR(tilted->gameObject()->GetComponent<BoxCollider>()->bounds().min.y, 0.0f, 1e-5f);

    // Resting is still: rounding in the bounds does not nudge the transforms.
    Vector3 rested = body->transform()->position(), tiltedRest = tilted->transform()->position();
    // The comparisons after this are exact, so even a drift of one rounding step per frame would
    // fail.
    Steps(50);
    EXPECT_EQ(body->transform()->position(), rested);
    EXPECT_EQ(tilted->transform()->position(), tiltedRest);
}

TEST_F(PhysicsRigidbody, WhatTouchesTheGround) {
    // Each case dresses a bare body through build, and restingHeight is where its transform must
    // end, not its collider.
    struct GroundCase {
        const char* name;
        void (*build)(Rigidbody&);
        float ground;
        float restingHeight;
    };
    for (const GroundCase& c : std::initializer_list<GroundCase>{
             {"no collider: the position", [](Rigidbody&) {}, 0.0f, 0.0f},
             {"a raised ground", [](Rigidbody&) {}, 1.5f, 1.5f},
             {"a scaled sphere", [](Rigidbody& b) {
                  // The sphere's radius of 0.5 doubles with the scale, so the centre rests at 1.
                  b.gameObject()->AddComponent<SphereCollider>();
                  b.transform()->SetLocalScale({2, 2, 2});
              }, 0.0f, 1.0f},
             {"a collider on a child", [](Rigidbody& b) {
                  // The box hangs 1 below the body and reaches another 0.5 down, so the body stops
                  // at 1.5.
                  GameObject* foot = GameObject::Create("foot", b.transform());
                  foot->transform()->SetLocalPosition({0, -1, 0});
                  foot->AddComponent<BoxCollider>();
              }, 0.0f, 1.5f},
             {"a trigger does not stand on the ground", [](Rigidbody& b) {
                  // Were the trigger counted, the body would stop at 0.5. It sinks until its own
                  // position is on the ground, as with no collider at all.
                  b.gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
              }, 0.0f, 0.0f},
             {"a disabled collider does not either", [](Rigidbody& b) {
                  b.gameObject()->AddComponent<BoxCollider>()->SetEnabled(false);
              }, 0.0f, 0.0f},
             {"a child with its own body is not part of this one", [](Rigidbody& b) {
                  GameObject* other = GameObject::Create("other", b.transform());
                  other->transform()->SetLocalPosition({0, -1, 0});
                  // Kinematic keeps the child from falling by itself. If its box counted for the
                  // parent, the parent would rest at 1.5 as in the foot case.
                  other->AddComponent<Rigidbody>()->isKinematic = true;
                  other->AddComponent<BoxCollider>();
              }, 0.0f, 0.0f},
         }) {
        SCOPED_TRACE(c.name);
        Physics::groundHeight = c.ground;
        Rigidbody* body = MakeBody("item", {0, 6, 0});
        c.build(*body);
        // Falling 6 units takes about 55 steps, so 150 leave ample time to settle in each case.
        Steps(150);
        EXPECT_NEAR(Height(body), c.restingHeight, 1e-4f);
        // Removed at once so that the next case starts without this body in the world.
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsRigidbody, KinematicBodiesStayWhereTheirTransformPutsThem) {
    Rigidbody* body = MakeBody("gun", {0, 2, 0});
    body->isKinematic = true;
    // An impulse would normally change the velocity straight away; the zero velocity below shows
    // that a kinematic body ignores it.
    body->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(50);
    EXPECT_FLOAT_EQ(Height(body), 2.0f);
    EXPECT_EQ(body->velocity, Vector3(0, 0, 0));

    // A carried item follows its holder, then falls from where it was once dropped.
    GameObject* hand = GameObject::Create("hand");
    // The hand is still at the origin here, so the body keeps an offset of (0, 2, 0) and moving
    // the hand to (4, 1, 0) carries it to (4, 3, 0).
    body->transform()->SetParent(hand->transform());
    hand->transform()->SetPosition({4, 1, 0});
    Steps(10);
    EXPECT_TRUE(ApproxEqual(body->transform()->position(), {4, 3, 0}));
    // Letting go must keep the world position. Had the local offset been kept instead, the body
    // would land at x = 0 and not at x = 4.
    body->transform()->SetParent(nullptr);
    body->isKinematic = false;
    Steps(100);
    EXPECT_TRUE(ApproxEqual(body->transform()->position(), {4, 0, 0}, 1e-4f));
}

TEST_F(PhysicsRigidbody, CollidersAndHitsNameTheNearestBodyAbove) {
    Rigidbody* cart = MakeBody("cart", {0, 0, 5});
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    auto* wheelCollider = wheel->AddComponent<SphereCollider>();
    GameObject* crate = GameObject::Create("crate", wheel->transform());
    crate->transform()->SetLocalPosition({0, 3, 0});
    // The crate sits below the cart in the hierarchy but has its own body, so the search for its
    // collider's body must stop here and not go on up to the cart.
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
    auto* crateCollider = crate->AddComponent<BoxCollider>();
    auto* loose = GameObject::Create("wall")->AddComponent<BoxCollider>();

    EXPECT_EQ(wheelCollider->attachedRigidbody(), cart);
    EXPECT_EQ(crateCollider->attachedRigidbody(), crateBody);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // At height 3 the ray passes over the wheel and the wall and meets the crate, which stands at
    // (0, 3, 5).
    ASSERT_TRUE(Physics::Raycast(Ray({0, 3, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.rigidbody(), crateBody);
}

TEST_F(PhysicsRigidbody, OnlyLiveBodiesMove) {
    Rigidbody* disabled = MakeBody("disabled", {0, 5, 0});
    disabled->SetEnabled(false);
    Rigidbody* inactive = MakeBody("inactive", {0, 5, 0});
    inactive->gameObject()->SetActive(false);
    Rigidbody* destroyed = MakeBody("destroyed", {0, 5, 0});
    // Destroy is given one frame to take effect before stepping. The destroyed pointer is not read
    // again after this.
    Destroy(destroyed->gameObject());
    Frames(1);
    Steps(10);
    EXPECT_FLOAT_EQ(Height(disabled), 5.0f);
    EXPECT_FLOAT_EQ(Height(inactive), 5.0f);

    // Enabling must be enough to bring the body back; a single step already lowers it by about
    // 0.004.
    disabled->SetEnabled(true);
    Steps(1);
    EXPECT_LT(Height(disabled), 5.0f);
}

TEST_F(PhysicsRigidbody, ForcesDragAndGravitySettings) {
    Rigidbody* body = MakeBody("probe", {0, 10, 0});
    body->mass = 2;
    // With gravity off, each velocity below comes from the forces alone.
    body->useGravity = false;

    body->AddForce({4, 0, 0}, ForceMode::Impulse);  // divided by the mass, at once
    EXPECT_TRUE(ApproxEqual(body->velocity, {2, 0, 0}));
    // This mode ignores the mass of 2, so the full 1 arrives in z.
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_TRUE(ApproxEqual(body->velocity, {2, 0, 1}));

    // A continuous force acts over the next step only.
    body->velocity = Vector3(0, 0, 0);
    body->AddForce({0, 100, 0}, ForceMode::Force);
    Steps(1);
    // Force is divided by the mass and spread over the step: 100 / 2 * 0.02 = 1.
    EXPECT_NEAR(body->velocity.y, 100.0f / 2 * FIXED_DT, 1e-5f);
    // Acceleration skips the mass, so -1 * 0.02 takes the velocity from 1 to 0.98.
    body->AddForce({0, -1, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(body->velocity.y, (50.0f - 1.0f) * FIXED_DT, 1e-5f);
    // No force was added before this step, so an unchanged velocity proves that the earlier ones
    // were cleared once used.
    Steps(1);
    EXPECT_NEAR(body->velocity.y, (50.0f - 1.0f) * FIXED_DT, 1e-5f);

    // Drag slows a body down; a changed gravity pulls where it says.
    body->drag = 5;
    body->velocity = Vector3(10, 0, 0);
    Steps(10);
    // The bounds are loose on purpose: the body must lose over 5% of its speed without stopping or
    // turning round, whatever the exact drag formula.
    EXPECT_LT(body->velocity.x, 10.0f * 0.95f);
    EXPECT_GT(body->velocity.x, 0.0f);
    body->drag = 0;
    body->velocity = Vector3(0, 0, 0);
    body->useGravity = true;
    Physics::gravity = Vector3(1, 0, 0);
    Steps(1);
    EXPECT_TRUE(ApproxEqual(body->velocity, {FIXED_DT, 0, 0}));

    // Nothing moves on a zero or broken step.
    Vector3 before = body->transform()->position();
    // The body still moves at 0.02 along x here, so a step that was let through would shift it.
    Physics::Step(0.0f);
    Physics::Step(-1.0f);
    Physics::Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(body->transform()->position(), before);
}

TEST_F(PhysicsRigidbody, LoadsUnityFieldsAndRejectsANonPositiveMass) {
    Json node = Json::parse(R"({"name": "item", "components": [
        {"type": "Rigidbody", "mass": 0, "drag": 0.5, "useGravity": false, "isKinematic": true}]})");
    LogCapture log;
    GameObject* item = ObjectIO::ReadObject(node, "item.json", {});
    ASSERT_NE(item, nullptr);
    auto* body = item->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(log.Contains("item.json"));
    EXPECT_TRUE(log.Contains("components[0].mass: 0 is not positive"));
    // The rejected mass falls back to 1 while the fields beside it still load, so one bad value
    // does not cost the whole component.
    EXPECT_FLOAT_EQ(body->mass, 1.0f);
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    // Given a component, Instantiate returns the matching component of the copy.
    auto* copy = Instantiate(body);
    EXPECT_FLOAT_EQ(copy->drag, 0.5f);
    EXPECT_TRUE(copy->isKinematic);
}

// Built without the fixture because it makes its own Engine. The local variable named engine does
// not get in the way of engine::, since a name before :: is looked up among namespaces and types
// only.
TEST(PhysicsFrameLoop, TheEngineStepsBodiesInItsFixedSteps) {
    engine::Engine engine;
    engine::GameObject* g = engine::GameObject::Create("crate");
    g->transform()->SetPosition({0, 5, 0});
    g->AddComponent<engine::Rigidbody>();
    // Thirty frames of 1/60 s are half a second, enough for several fixed steps of falling. The
    // 300 that follow add five seconds for it to land.
    engine.Run(30, 1.0 / 60.0);
    EXPECT_LT(g->transform()->position().y, 5.0f);
    engine.Run(300, 1.0 / 60.0);
    EXPECT_NEAR(g->transform()->position().y, 0.0f, 1e-4f) << "comes to rest on the ground";
}
