/*
 * Checks ray casts against box, sphere and capsule colliders: the exact hit on each shape, which
 * colliders a cast considers, and how colliders load, clone and go away. Most tests place objects
 * with Make, cast along an axis and compare the distance or the name of the nearest object.
 * Queries are expected to see changes to transforms, fields, layers and enabled state at once,
 * without a frame in between; only Destroy waits for the end of the frame. Physics settings and
 * layer names are static, so the fixture restores them around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CameraMath.h"
#include "engine/serial/ObjectIO.h"

using namespace engine;
using namespace enginetest;

namespace {
class PhysicsRaycast : public EngineTest {
protected:
    PhysicsRaycast() { Restore(); }
    ~PhysicsRaycast() override { Restore(); }
    // Run on both sides of a test, so a test may change a static setting such as
    // queriesHitTriggers and leave it changed.
    static void Restore() {
        Physics::ResetSettings();
        LayerMask::ResetLayerNames();
    }

    // Returns the new collider rather than its object; callers reach the object through
    // gameObject() or transform(). The collider is live as soon as this returns, with no frame
    // needed.
    template <class T>
    static T* Make(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->AddComponent<T>();
    }
    // Name of the object the nearest hit belongs to, "" for no hit.
    static std::string NearestName(const Ray& ray, float maxDistance = Physics::INFINITE_DISTANCE,
                                   uint32_t mask = Physics::DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask, triggers)) return "";
        return hit.collider->name();
    }
};

// One pose of one collider and the hit expected from one ray. The distance runs from the ray's
// origin to the surface, and the normal is in world space; it stays zero and unchecked when no hit
// is expected.
struct ShapeCase {
    std::string name;
    // Poses the object and adds its collider.
    std::function<Collider*(GameObject*)> build;
    Ray ray;
    std::optional<float> distance;  // nullopt: no hit expected
    Vector3 normal{0, 0, 0};
};

// Wraps a set-up function for one collider type into the common form the table stores. The wrapper
// keeps its own copy of setUp because it is called long after this function has returned.
template <class T>
std::function<Collider*(GameObject*)> Shape(std::function<void(T&, Transform&)> setUp) {
    return [setUp](GameObject* object) {
        T* collider = object->AddComponent<T>();
        setUp(*collider, *object->transform());
        return collider;
    };
}

// Both shared rays start 5 units from the origin, so a unit shape there, reaching 0.5 towards the
// ray, is hit at 4.5.
const Ray FROM_LEFT({-5, 0, 0}, {1, 0, 0});
const Ray FROM_ABOVE({0, 5, 0}, {0, -1, 0});
}  // namespace

TEST_F(PhysicsRaycast, EachShapeHonoursCentreSizeRotationAndScale) {
    using B = BoxCollider;
    using S = SphereCollider;
    using C = CapsuleCollider;
    // Each expected distance is the ray's start to the near surface. A sphere scaled by (1, -3, 2)
    // uses the largest factor without its sign: radius 0.5 * 3 = 1.5, hit at 5 - 1.5 = 3.5. A
    // default capsule has radius 0.5 and height 2, so its top is at y 1 and is hit from above at
    // 4; scaled by 3 along its axis it reaches y 3 and is hit at 2. With height 0.5, less than its
    // width of 1, only a sphere of radius 0.5 remains.
    std::vector<ShapeCase> cases = {
        {"unit box", Shape<B>([](B&, Transform&) {}), FROM_LEFT, 4.5f, {-1, 0, 0}},
        {"box above the ray", Shape<B>([](B&, Transform& t) { t.SetPosition({0, 0.6f, 0}); }), FROM_LEFT, std::nullopt},
        {"box centre and size", Shape<B>([](B& b, Transform& t) {
             // The box spans z 4 to 6 and is centred at y 1, where the ray runs, so the near face
             // is 4 away from z 0.
             t.SetPosition({0, 0, 5});
             b.center = {0, 1, 0};
             b.size = {2, 2, 2};
         }), Ray({0, 1, 0}, {0, 0, 1}), 4.0f, {0, 0, -1}},
        {"box scaled on x", Shape<B>([](B&, Transform& t) { t.SetLocalScale({2, 1, 1}); }), FROM_LEFT, 4.0f,
         {-1, 0, 0}},
        {"box with negative scale", Shape<B>([](B&, Transform& t) { t.SetLocalScale({-2, 1, 1}); }), FROM_LEFT, 4.0f,
         {-1, 0, 0}},
        {"long box turned upright", Shape<B>([](B& b, Transform& t) {
             // The turn about z stands the 4-unit side upright, so the top is at y 2 and the ray
             // from y 5 travels 3.
             b.size = {4, 1, 1};
             t.SetEulerAngles({0, 0, 90});
         }), FROM_ABOVE, 3.0f, {0, 1, 0}},
        {"box under a scaled parent", Shape<B>([](B&, Transform& t) {
             GameObject* parent = GameObject::Create("parent");
             parent->transform()->SetLocalScale({3, 3, 3});
             // Passing false keeps the local scale at 1, so the box takes on the parent's scale of
             // 3. Its centre lands at z 3 with half a depth of 1.5, which puts the near face at
             // 1.5, and 5 + 1.5 = 6.5.
             t.SetParent(parent->transform(), false);
             t.SetLocalPosition({0, 0, 1});
         }), Ray({0, 0, -5}, {0, 0, 1}), 6.5f, {0, 0, -1}},
        {"box under a turned parent", Shape<B>([](B& b, Transform& t) {
             GameObject* parent = GameObject::Create("parent");
             parent->transform()->SetEulerAngles({0, 90, 0});  // local +z becomes world +x
             t.SetParent(parent->transform(), false);
             t.SetLocalPosition({0, 0, 2});
             // The long z side is turned along world x with the rest: centre at x 2, half length
             // 1.5, near face at 0.5, so the distance is 5.5.
             b.size = {1, 1, 3};
         }), FROM_LEFT, 5.5f, {-1, 0, 0}},
        {"unit sphere", Shape<S>([](S&, Transform&) {}), FROM_LEFT, 4.5f, {-1, 0, 0}},
        {"sphere past its radius", Shape<S>([](S&, Transform&) {}), Ray({-5, 0.51f, 0}, {1, 0, 0}), std::nullopt},
        {"sphere takes the largest scale", Shape<S>([](S&, Transform& t) { t.SetLocalScale({1, -3, 2}); }), FROM_LEFT,
         3.5f, {-1, 0, 0}},
        {"sphere centre is scaled", Shape<S>([](S& s, Transform& t) {
             // Scale applies to the offset and the radius alike: the centre rises to y 4 and the
             // radius becomes 1, hence 5 - 1 = 4.
             s.center = {0, 2, 0};
             t.SetLocalScale({2, 2, 2});
         }), Ray({-5, 4, 0}, {1, 0, 0}), 4.0f, {-1, 0, 0}},
        {"upright capsule, side", Shape<C>([](C&, Transform&) {}), FROM_LEFT, 4.5f, {-1, 0, 0}},
        {"upright capsule, top", Shape<C>([](C&, Transform&) {}), FROM_ABOVE, 4.0f, {0, 1, 0}},
        {"capsule along x", Shape<C>([](C& c, Transform&) { c.direction = 0; }), FROM_LEFT, 4.0f, {-1, 0, 0}},
        {"capsule along z, scaled", Shape<C>([](C& c, Transform& t) {
             // Half of the scaled height is 3, so the near cap ends at z -3 and the ray from z -10
             // travels 7.
             c.direction = 2;
             t.SetLocalScale({2, 1, 3});  // radius 0.5 * 2, height 2 * 3
         }), Ray({0, 0, -10}, {0, 0, 1}), 7.0f, {0, 0, -1}},
        {"capsule along z, scaled, side", Shape<C>([](C& c, Transform& t) {
             // From the side only the radius counts. It takes the larger of the two scales across
             // the axis, 2 on x, giving radius 1 and distance 4; the 3 on z affects the height
             // alone.
             c.direction = 2;
             t.SetLocalScale({2, 1, 3});
         }), FROM_LEFT, 4.0f, {-1, 0, 0}},
        {"capsule stretched on its axis", Shape<C>([](C&, Transform& t) { t.SetLocalScale({1, 3, 1}); }), FROM_ABOVE,
         2.0f, {0, 1, 0}},
        {"capsule shorter than its width is a sphere", Shape<C>([](C& c, Transform&) { c.height = 0.5f; }), FROM_ABOVE,
         4.5f, {0, 1, 0}},
        {"capsule laid down by rotation", Shape<C>([](C&, Transform& t) { t.SetEulerAngles({0, 0, 90}); }), FROM_LEFT,
         4.0f, {-1, 0, 0}},
        {"capsule beside the ray", Shape<C>([](C&, Transform& t) { t.SetPosition({0, 0, 0.6f}); }), FROM_LEFT,
         std::nullopt},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create("target");
        Collider* collider = c.build(object);
        RaycastHit hit;
        bool found = Physics::Raycast(c.ray, hit);
        // Has to end the test on a mismatch, because the block below reads c.distance, which is
        // empty when no hit was expected.
        ASSERT_EQ(found, c.distance.has_value());
        if (found) {
            EXPECT_NEAR(hit.distance, *c.distance, 1e-4f);
            EXPECT_TRUE(ApproxEqual(hit.normal, c.normal, 1e-4f))
                << hit.normal.x << ", " << hit.normal.y << ", " << hit.normal.z;
            EXPECT_TRUE(ApproxEqual(hit.point, c.ray.GetPoint(*c.distance), 1e-4f));
            EXPECT_EQ(hit.collider.Get(), collider);
            EXPECT_EQ(hit.transform(), object->transform());
            // The bounds the broad phase tests must hold what the exact shape test finds.
            Bounds b = collider->bounds();
            Vector3 p = hit.point;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, b.min - 1e-4f)) &&
                        glm::all(glm::lessThanEqual(p, b.max + 1e-4f)));
        }
        // Two cases put the target under a parent, so the topmost object is destroyed and the
        // target goes with it. It has to happen immediately: no frame runs between cases, and a
        // target left standing could be hit by the next case's ray.
        GameObject* root = object->parent() ? object->parent() : object;
        DestroyImmediate(root);
    }
}

TEST_F(PhysicsRaycast, BoundsAreTheWorldBoxOfTheShape) {
    auto* box = Make<BoxCollider>("box", {1, 2, 3});
    // Turned 90 degrees about y, the 2-unit side lies along z, so the world extents become 0.5,
    // 0.5 and 1 while the centre stays put.
    box->size = {2, 1, 1};
    box->transform()->SetEulerAngles({0, 90, 0});
    Bounds b = box->bounds();
    EXPECT_TRUE(ApproxEqual(b.Center(), {1, 2, 3}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(b.Extents(), {0.5f, 0.5f, 1}, 1e-5f));

    auto* capsule = Make<CapsuleCollider>("capsule", {0, 0, 0});
    // Along x the default capsule measures its height of 2 on x and twice its radius, 1, on the
    // other two axes.
    capsule->direction = 0;
    EXPECT_TRUE(ApproxEqual(capsule->bounds().Size(), {2, 1, 1}, 1e-5f));

    // As in Unity, a collider that is off has empty bounds.
    capsule->SetEnabled(false);
    EXPECT_TRUE(ApproxEqual(capsule->bounds().Size(), {0, 0, 0}));
}

TEST_F(PhysicsRaycast, FollowsChangesToTransformsAndShapeFields) {
    GameObject* parent = GameObject::Create("parent");
    auto* sphere = GameObject::Create("sphere", parent->transform())->AddComponent<SphereCollider>();
    Ray ray({-10, 0, 0}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Fields are written directly, with no setter to announce the change, so the query has to read
    // the current radius: 10 - 2 = 8.
    sphere->radius = 2;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);

    // The centre moves to x 3 and the near side to x 1, which is 11 from the ray's start.
    sphere->transform()->SetLocalPosition({3, 0, 0});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);

    // Moving only the parent lifts the sphere 5 units, well clear of a ray at y 0 for a radius of
    // 2.
    parent->transform()->SetPosition({0, 5, 0});
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    // The parent's scale halves both the child's offset, 3 to 1.5, and its radius, 2 to 1.
    parent->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(Physics::Raycast(Ray({-10, 5, 0}, {1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 10.5f, 1e-4f);  // centre at x 1.5, radius 1
}

TEST_F(PhysicsRaycast, NearestHitWinsAndRaycastAllSortsByDistance) {
    // Made far to near, so the answer cannot come from creation order.
    Make<SphereCollider>("far", {8, 0, 0});
    Make<BoxCollider>("middle", {5, 0, 0});
    Make<CapsuleCollider>("near", {2, 0, 0});
    Ray ray({0, 0, 0}, {1, 0, 0});

    EXPECT_EQ(NearestName(ray), "near");
    // The capsule's near side is at x 1.5, so a reach of 1.4 falls just short and 1.6 just gets
    // there.
    EXPECT_EQ(NearestName(ray, 1.4f), "");
    EXPECT_EQ(NearestName(ray, 1.6f), "near");

    std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "near");
    EXPECT_EQ(all[1].collider->name(), "middle");
    EXPECT_EQ(all[2].collider->name(), "far");
    EXPECT_NEAR(all[1].distance, 4.5f, 1e-4f);
    // The far sphere begins at x 7.5, beyond the limit of 6, which leaves the other two.
    EXPECT_EQ(Physics::RaycastAll(ray, 6.0f).size(), 2u);

    // A ray that starts inside a collider does not hit it, but hits what lies beyond.
    EXPECT_EQ(NearestName(Ray({5, 0, 0}, {1, 0, 0})), "far");
}

TEST_F(PhysicsRaycast, OverloadsAndDegenerateRays) {
    auto* box = Make<BoxCollider>("box", {0, 0, 5});
    RaycastHit hit;
    // Distances are in world units, not multiples of the direction's length: a direction 10 long
    // must still report 4.5, not 0.45.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 10), hit, 100.0f));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // the direction is normalised
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1)));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 4.0f));
    // The limit is inclusive, since the box's near face is exactly 4.5 away.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.5f));
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1)).size(), 1u);

    // Setting the fields one by one bypasses the constructor, so the cast has to normalise the
    // direction itself; otherwise the distance would come out as 1.5.
    Ray raw;
    raw.origin = {0, 0, 0};
    raw.direction = {0, 0, 3};  // assigned, not normalised
    ASSERT_TRUE(Physics::Raycast(raw, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 4.5f}, 1e-4f));

    // A zero direction cannot be normalised, so such a ray hits nothing in either query instead of
    // producing invalid distances. A negative limit likewise finds nothing.
    raw.direction = {0, 0, 0};
    EXPECT_FALSE(Physics::Raycast(raw, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), -1.0f));
    EXPECT_TRUE(Physics::RaycastAll(raw).empty());

    // The single-collider cast ignores layers but not the distance limit.
    box->gameObject()->SetLayer(2);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));
}

TEST_F(PhysicsRaycast, LayerMasksPickWhatTheRaySees) {
    LayerMask::SetLayerName(10, "Visible");
    // Along the ray, nearest first: Ignore Raycast, Visible, Default.
    Make<SphereCollider>("ignored", {2, 0, 0})->gameObject()->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Make<SphereCollider>("visible", {4, 0, 0})->gameObject()->SetLayer(10);
    // Keeps layer 0, the one named Default, because no layer is set.
    Make<SphereCollider>("default", {6, 0, 0});
    Ray ray({0, 0, 0}, {1, 0, 0});

    struct MaskCase {
        const char* name;
        uint32_t mask;
        const char* expected;
    };
    for (const MaskCase& c : std::vector<MaskCase>{
             {"default layers skip Ignore Raycast", Physics::DefaultRaycastLayers, "visible"},
             {"all layers", Physics::AllLayers, "ignored"},
             {"Ignore Raycast asked for by name", LayerMask::GetMask({"Ignore Raycast"}), "ignored"},
             {"Visible only", LayerMask::GetMask({"Visible"}), "visible"},
             {"Default only", LayerMask::GetMask({"Default"}), "default"},
             {"Default and Visible", LayerMask::GetMask({"Default", "Visible"}), "visible"},
             {"empty mask", 0, ""},
         }) {
        SCOPED_TRACE(c.name);
        // The mask filters before the nearest hit is chosen, so a nearer collider on an excluded
        // layer does not block the ray: the default mask passes the one at x 2 and reports the one
        // at x 4.
        EXPECT_EQ(NearestName(ray, Physics::INFINITE_DISTANCE, c.mask), c.expected);
    }

    // The layer is read at cast time, so moving an object to another layer takes effect at once.
    World::Current().Find("visible")->SetLayer(0);
    EXPECT_EQ(NearestName(ray, Physics::INFINITE_DISTANCE, LayerMask::GetMask({"Visible"})), "");
    // Two hits now, since the moved sphere shares layer 0 with the one at x 6.
    EXPECT_EQ(Physics::RaycastAll(ray, Physics::INFINITE_DISTANCE, LayerMask::GetMask({"Default"})).size(), 2u);
}

TEST_F(PhysicsRaycast, TriggersAreHitUnlessIgnored) {
    Make<SphereCollider>("trigger", {2, 0, 0})->isTrigger = true;
    Make<SphereCollider>("solid", {4, 0, 0});
    Ray ray({0, 0, 0}, {1, 0, 0});
    auto Cast = [&](QueryTriggerInteraction q) {
        return NearestName(ray, Physics::INFINITE_DISTANCE, Physics::DefaultRaycastLayers, q);
    };
    EXPECT_EQ(Cast(QueryTriggerInteraction::UseGlobal), "trigger");
    EXPECT_EQ(Cast(QueryTriggerInteraction::Ignore), "solid");
    EXPECT_EQ(Cast(QueryTriggerInteraction::Collide), "trigger");
    EXPECT_EQ(
        Physics::RaycastAll(ray, Physics::INFINITE_DISTANCE, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
        1u);

    // Only UseGlobal follows this switch; an explicit Collide still hits triggers. The fixture
    // turns it back on for later tests.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Cast(QueryTriggerInteraction::UseGlobal), "solid");
    EXPECT_EQ(Cast(QueryTriggerInteraction::Collide), "trigger");
}

TEST_F(PhysicsRaycast, OnlyLiveCollidersAreHit) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("target", parent->transform());
    auto* box = object->AddComponent<BoxCollider>();
    Ray ray({-5, 0, 0}, {1, 0, 0});
    ASSERT_EQ(NearestName(ray), "target");

    box->SetEnabled(false);
    EXPECT_EQ(NearestName(ray), "");
    RaycastHit hit;
    // The single-collider cast respects the enabled state as well, even though it skips the layer
    // check.
    EXPECT_FALSE(box->Raycast(ray, hit, 100.0f));
    box->SetEnabled(true);
    EXPECT_EQ(NearestName(ray), "target");

    object->SetActive(false);
    EXPECT_EQ(NearestName(ray), "");
    object->SetActive(true);
    // The child's own active flag stays on here, so this shows that an inactive ancestor is enough
    // to take its collider out of queries.
    parent->SetActive(false);
    EXPECT_EQ(NearestName(ray), "");
    parent->SetActive(true);
    EXPECT_EQ(NearestName(ray), "target");

    // A collider added to an inactive object waits for its activation.
    GameObject* later = GameObject::Create("later");
    later->SetActive(false);
    // Placed between the ray's start and the target, so it must become the nearest hit the moment
    // it is live; until then the target has to show through.
    later->transform()->SetPosition({-3, 0, 0});
    later->AddComponent<SphereCollider>();
    EXPECT_EQ(NearestName(ray), "target");
    later->SetActive(true);
    EXPECT_EQ(NearestName(ray), "later");
}

TEST_F(PhysicsRaycast, LiveSetStaysRightThroughEnableChangesInAnyOrder) {
    std::vector<SphereCollider*> spheres;
    // Centres at x 2, 4, up to 12, in creation order along the ray. They share one name, so hits
    // are told apart by pointer.
    for (int i = 0; i < 6; ++i) spheres.push_back(Make<SphereCollider>("sphere", {2.0f * float(i + 1), 0, 0}));
    Ray ray({0, 0, 0}, {1, 0, 0});
    // Lists the indices of the spheres hit. RaycastAll sorts by distance and the spheres stand in
    // index order, so a correct result is ascending, with no index missing or repeated.
    auto LiveHits = [&] {
        std::vector<int> hit;
        for (const RaycastHit& h : Physics::RaycastAll(ray))
            for (int i = 0; i < 6; ++i)
                if (h.collider == spheres[i]) hit.push_back(i);
        return hit;
    };
    // Leaving from the front, the back and the middle moves other colliders' slots about.
    spheres[0]->SetEnabled(false);
    spheres[5]->SetEnabled(false);
    spheres[2]->SetEnabled(false);
    EXPECT_EQ(LiveHits(), (std::vector<int>{1, 3, 4}));
    spheres[0]->SetEnabled(true);
    spheres[4]->SetEnabled(false);
    spheres[1]->SetEnabled(false);
    EXPECT_EQ(LiveHits(), (std::vector<int>{0, 3}));
    // Spheres 0 and 3 are already on at this point, so enabling them again must not add them
    // twice. A second entry for 3 would survive the single disable below, and one for 0 would
    // repeat it in the list.
    for (SphereCollider* s : spheres) s->SetEnabled(true);
    spheres[3]->SetEnabled(false);
    EXPECT_EQ(LiveHits(), (std::vector<int>{0, 1, 2, 4, 5}));
}

TEST_F(PhysicsRaycast, DestroyedCollidersAreGoneAfterTheFrame) {
    auto* box = Make<BoxCollider>("box", {0, 0, 0});
    auto* sphere = Make<SphereCollider>("sphere", {3, 0, 0});
    Ray ray({-5, 0, 0}, {1, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), box);

    Destroy(box);
    EXPECT_EQ(NearestName(ray), "box");  // still there until the end of the frame
    Frames(1);
    EXPECT_EQ(NearestName(ray), "sphere");
    // The hit was filled before the destroy and not since. Its collider is a checked reference, so
    // it turns empty rather than dangling, and transform() answers null.
    EXPECT_FALSE(hit.collider);  // a kept hit no longer names the destroyed collider
    EXPECT_EQ(hit.transform(), nullptr);

    // Destroying the whole object takes its collider along, after the same wait for the end of the
    // frame.
    Destroy(sphere->gameObject());
    Frames(1);
    EXPECT_EQ(NearestName(ray), "");
    EXPECT_TRUE(Physics::RaycastAll(ray).empty());
}

TEST_F(PhysicsRaycast, ScreenTapThroughTheCameraHitsTheColliderUnderIt) {
    auto* body = Make<CapsuleCollider>("body", {2, 1, 6});
    auto* head = Make<SphereCollider>("head", {-1.5f, 2.2f, 4});
    CameraParams camera;
    camera.position = {0, 1.6f, -4};
    // The camera looks along +z and slightly down, so neither target is at the screen's centre and
    // the conversion has to be right off-axis too.
    camera.rotation = LookRotation(Vector3(0, 1, 5) - camera.position);
    camera.screenSize = {1080, 1920};

    for (Collider* target : std::vector<Collider*>{body, head}) {
        SCOPED_TRACE(target->name());
        // A round trip: the target's centre is projected to the screen, and the ray built from
        // that pixel must pass back through it. Converting to Vector2 drops the depth, which a tap
        // does not have.
        Vector3 screen = WorldToScreenPoint(camera, target->transform()->position());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ScreenPointToRay(camera, Vector2(screen)), hit, 100.0f));
        EXPECT_EQ(hit.collider.Get(), target);
    }
    // A tap beside them, and one within reach only of a longer ray.
    EXPECT_FALSE(Physics::Raycast(ScreenPointToRay(camera, {50, 50}), 100.0f));
    Vector3 screen = WorldToScreenPoint(camera, body->transform()->position());
    // The body's centre is about 10.2 units from the camera, the length of (2, -0.6, 10), so a ray
    // of 5 ends well before it.
    EXPECT_FALSE(Physics::Raycast(ScreenPointToRay(camera, Vector2(screen)), 5.0f));
}

TEST_F(PhysicsRaycast, CollidersLoadAndCloneWithUnityFieldNames) {
    Json node = Json::parse(R"({
        "name": "prop", "transform": {"position": [0, 0, 4]},
        "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true},
            {"type": "SphereCollider", "radius": 3, "enabled": false},
            {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 7}
        ]})");
    LogCapture log;
    // A bad field value does not fail the load: the capsule's direction of 7 is logged with its
    // path and file name, and the object is still built with direction 1.
    GameObject* prop = ObjectIO::ReadObject(node, "prop.json", {});
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(log.Contains("components[2].direction: 7 is not"));
    EXPECT_TRUE(log.Contains("prop.json"));

    GameObject* clone = Instantiate(prop);
    clone->transform()->SetPosition({100, 0, 0});  // out of the way of the cast below
    // The clone must match the original in every field checked, including the disabled sphere and
    // the replaced direction.
    for (GameObject* g : {prop, clone}) {
        auto* box = g->GetComponent<BoxCollider>();
        auto* sphere = g->GetComponent<SphereCollider>();
        auto* capsule = g->GetComponent<CapsuleCollider>();
        ASSERT_TRUE(box && sphere && capsule);
        EXPECT_TRUE(ApproxEqual(box->center, {0, 1, 0}));
        EXPECT_TRUE(ApproxEqual(box->size, {2, 2, 2}));
        EXPECT_TRUE(box->isTrigger);
        EXPECT_FALSE(sphere->enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 3.0f);
        EXPECT_FLOAT_EQ(capsule->height, 3.0f);
        EXPECT_EQ(capsule->direction, 1);
    }
    // The disabled sphere (radius 3) would be nearest; the trigger box is what the ray meets.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, -5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider.Get(), prop->GetComponent<BoxCollider>());
    // The box is centred at z 4 with a depth of 2, so its near face is at z 3, 8 from the start.
    // The capsule's surface at this height is at z 3.75, behind that face.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
}
