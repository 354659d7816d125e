/*
 * Checks the ray casts against spheres, boxes, capsules and planes, and the end points derived
 * from capsule collider settings. Each shape is wrapped in a common call signature and run through
 * a table of named rays with a hand-worked distance and surface normal, or no hit. Across the
 * solid shapes one rule repeats: a ray that starts inside gets no hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Geometry.h"

using namespace engine;

namespace {
using Cast = std::function<std::optional<float>(const Ray&, Vector3*)>;

struct HitCase {
    std::string name;
    Ray ray;
    std::optional<float> distance;  // nullopt: no hit expected
    // Compared only when a hit is expected; rows without one leave it at zero.
    Vector3 normal{0, 0, 0};
};

void CheckCases(const Cast& cast, const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 normal(0, 0, 0);
        std::optional<float> hit = cast(c.ray, &normal);
        // A failed assertion returns from this helper only. The remaining rows of the table are
        // skipped, but the calling test carries on.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(*hit, *c.distance, 1e-4f);
        EXPECT_TRUE(ApproxEqual(normal, c.normal, 1e-4f))
            << normal.x << ", " << normal.y << ", " << normal.z;
    }
}

// Fills the fields directly, because the Ray constructor would normalise the direction.
Ray RawRay(Vector3 origin, Vector3 direction) {
    Ray ray;
    ray.origin = origin;
    ray.direction = direction;  // not normalised: the casts must cope
    return ray;
}
}  // namespace

TEST(Geometry, RayNormalisesAndWalks) {
    Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_TRUE(ApproxEqual(ray.direction, {0, 0, 1}));
    // The direction given had length 5, yet a step of 2 moves 2 units, from z = 3 to z = 5.
    EXPECT_TRUE(ApproxEqual(ray.GetPoint(2), {1, 2, 5}));
}

TEST(Geometry, Sphere) {
    Cast cast = [](const Ray& r, Vector3* n) { return RaycastSphere(r, {0, 0, 0}, 1.0f, n); };
    // Off centre at x = 0.6 the surface is at y = sqrt(1 - 0.36) = 0.8, so the distance is 5 - 0.8
    // = 4.2. A ray that only touches the sphere counts as a hit; one that starts on the surface or
    // inside does not.
    CheckCases(cast, {
                         {"head on", Ray({-5, 0, 0}, {1, 0, 0}), 4.0f, {-1, 0, 0}},
                         {"off centre", Ray({0.6f, 5, 0}, {0, -1, 0}), 4.2f, {0.6f, 0.8f, 0}},
                         {"grazing", Ray({-5, 1, 0}, {1, 0, 0}), 5.0f, {0, 1, 0}},
                         {"just past the edge", Ray({-5, 1.001f, 0}, {1, 0, 0}), std::nullopt},
                         {"sphere behind", Ray({5, 0, 0}, {1, 0, 0}), std::nullopt},
                         {"origin inside", Ray({0.5f, 0, 0}, {1, 0, 0}), std::nullopt},
                         {"origin on surface", Ray({-1, 0, 0}, {1, 0, 0}), std::nullopt},
                     });
    Vector3 n;
    // The distance is in world units whatever the length of the direction: 4 here, not 4 / 3.
    auto scaled = RaycastSphere(RawRay({-5, 0, 0}, {3, 0, 0}), {0, 0, 0}, 1.0f, &n);
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(*scaled, 4.0f, 1e-5f);
    // A zero direction and, below, a zero radius give no hit. Both calls leave out the normal,
    // which is optional.
    EXPECT_FALSE(RaycastSphere(RawRay({-5, 0, 0}, {0, 0, 0}), {0, 0, 0}, 1.0f));
    EXPECT_FALSE(RaycastSphere(Ray({-5, 0, 0}, {1, 0, 0}), {0, 0, 0}, 0.0f));
}

TEST(Geometry, AxisAlignedBox) {
    Cast cast = [](const Ray& r, Vector3* n) {
        // The box is given by its centre and half extents, so it spans x -1 to 3, y -1 to 1 and z
        // -0.5 to 0.5.
        return RaycastBox(r, {1, 0, 0}, {2, 1, 0.5f}, Quaternion(1, 0, 0, 0), n);
    };
    // The diagonal ray covers 2 units in x while dropping 0.2 in y, so its distance is 2 *
    // sqrt(1.01).
    CheckCases(cast, {
                         {"from -x", Ray({-5, 0, 0}, {1, 0, 0}), 4.0f, {-1, 0, 0}},
                         {"from +y", Ray({2, 4, 0.2f}, {0, -1, 0}), 3.0f, {0, 1, 0}},
                         {"from -z", Ray({0, 0, -3}, {0, 0, 1}), 2.5f, {0, 0, -1}},
                         {"diagonal onto +x", Ray({5, 0.5f, 0}, {-1, -0.1f, 0}), 2.0f * std::sqrt(1.01f), {1, 0, 0}},
                         {"grazing the top face", Ray({-5, 1, 0}, {1, 0, 0}), 4.0f, {-1, 0, 0}},
                         {"above the top face", Ray({-5, 1.01f, 0}, {1, 0, 0}), std::nullopt},
                         {"box behind", Ray({5, 0, 0}, {1, 0, 0}), std::nullopt},
                         {"origin inside", Ray({0, 0, 0}, {1, 0, 0}), std::nullopt},
                     });
}

TEST(Geometry, RotatedBox) {
    // Turned 90 degrees about y: the long local x axis now lies along world z.
    Cast quarterTurn = [](const Ray& r, Vector3* n) {
        // After the turn the box reaches 0.5 along world x and 2 along world z, which gives
        // distances of 5 - 0.5 and 5 - 2.
        return RaycastBox(r, {0, 0, 0}, {2, 1, 0.5f}, EulerToQuat({0, 90, 0}), n);
    };
    CheckCases(quarterTurn, {
                                {"short side from -x", Ray({-5, 0, 0}, {1, 0, 0}), 4.5f, {-1, 0, 0}},
                                {"long side from -z", Ray({0, 0, -5}, {0, 0, 1}), 3.0f, {0, 0, -1}},
                            });

    Cast thirty = [](const Ray& r, Vector3* n) {
        return RaycastBox(r, {0, 0, 0}, {1, 1, 1}, EulerToQuat({0, 30, 0}), n);
    };
    // Along z the slanted face lies 1 / cos 30, about 1.155, from the centre, so the hit is at
    // about 3.845. The normal must come back in world space, turned with the box.
    CheckCases(thirty, {{"slanted face", Ray({0, 0, -5}, {0, 0, 1}), 5.0f - 1.0f / std::cos(glm::radians(30.0f)),
                         {-0.5f, 0, -std::sqrt(3.0f) / 2}}});

    // A cube turned 45 degrees is a diamond |x| + |z| <= sqrt(2) seen from above: these rays
    // would miss, or start inside, the unturned cube.
    Cast diamond = [](const Ray& r, Vector3* n) {
        return RaycastBox(r, {0, 0, 0}, {1, 1, 1}, EulerToQuat({0, 45, 0}), n);
    };
    const float root2 = std::sqrt(2.0f);
    // At z = 1.2 the diamond's edge is at x = -(1.414 - 1.2) = -0.214, about 4.786 from the start.
    // At z = 1.5 the ray is past the corner at 1.414 and misses.
    CheckCases(diamond, {
                            {"beside the unturned cube", Ray({-5, 0, 1.2f}, {1, 0, 0}), 5.0f - (root2 - 1.2f),
                             {-1 / root2, 0, 1 / root2}},
                            {"inside the unturned cube only", Ray({0.9f, 0, 0.9f}, {-1, 0, 0}), 0.9f - (root2 - 0.9f),
                             {1 / root2, 0, 1 / root2}},
                            {"past the corner", Ray({-5, 0, 1.5f}, {1, 0, 0}), std::nullopt},
                            {"origin inside", Ray({0, 0.5f, 1.2f}, {0, 0, 1}), std::nullopt},
                        });
}

TEST(Geometry, Capsule) {
    // Segment (0,-1,0)..(0,1,0), radius 0.5: total height 3.
    Cast cast = [](const Ray& r, Vector3* n) { return RaycastCapsule(r, {0, -1, 0}, {0, 1, 0}, 0.5f, n); };
    // The cap centre is at y = 1, so a ray at y = 1.3 meets the cap sqrt(0.25 - 0.09) = 0.4 from
    // the axis: distance 4.6, normal (-0.8, 0.6, 0). The ray parallel to the axis at x = 0.3 hits
    // at y = 1.4 by the same triangle.
    CheckCases(cast, {
                         {"side", Ray({-5, 0.5f, 0}, {1, 0, 0}), 4.5f, {-1, 0, 0}},
                         {"top cap along the axis", Ray({0, 5, 0}, {0, -1, 0}), 3.5f, {0, 1, 0}},
                         {"bottom cap along the axis", Ray({0, -5, 0}, {0, 1, 0}), 3.5f, {0, -1, 0}},
                         {"top cap from the side", Ray({-5, 1.3f, 0}, {1, 0, 0}), 4.6f, {-0.8f, 0.6f, 0}},
                         {"parallel to the axis, within the radius", Ray({0.3f, 5, 0}, {0, -1, 0}), 3.6f,
                          {0.6f, 0.8f, 0}},
                         {"grazing the side", Ray({-5, 0, 0.5f}, {1, 0, 0}), 5.0f, {0, 0, 1}},
                         {"parallel to the axis, outside", Ray({0.6f, 5, 0}, {0, -1, 0}), std::nullopt},
                         {"over the top", Ray({-5, 1.6f, 0}, {1, 0, 0}), std::nullopt},
                         {"pointing away", Ray({-5, 0, 0}, {-1, 0, 0}), std::nullopt},
                         {"origin inside the middle", Ray({0.2f, 0, 0}, {1, 0, 0}), std::nullopt},
                         {"origin inside a cap", Ray({0, 1.4f, 0}, {0, 1, 0}), std::nullopt},
                     });

    Cast tilted = [](const Ray& r, Vector3* n) { return RaycastCapsule(r, {-1, -1, 0}, {1, 1, 0}, 0.5f, n); };
    // End on, the ray travels from (5, 5) towards the end point at (1, 1) and stops one radius
    // short of it.
    CheckCases(tilted, {
                           {"across the middle", Ray({0, 0, -5}, {0, 0, 1}), 4.5f, {0, 0, -1}},
                           {"end on", Ray({5, 5, 0}, {-1, -1, 0}), 5.0f * std::sqrt(2.0f) - std::sqrt(2.0f) - 0.5f,
                            {1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0}},
                       });

    // With equal end points the segment has no direction, so the side of the capsule drops out and
    // only the cap is left to hit.
    Cast sphere = [](const Ray& r, Vector3* n) { return RaycastCapsule(r, {0, 2, 0}, {0, 2, 0}, 1.0f, n); };
    CheckCases(sphere, {{"equal end points act as a sphere", Ray({-5, 2, 0}, {1, 0, 0}), 4.0f, {-1, 0, 0}}});
}

TEST(Geometry, Plane) {
    Cast ground = [](const Ray& r, Vector3* n) { return RaycastPlane(r, {0, 1, 0}, {0, 0, 0}, n); };
    // The plane can be hit from both sides, and the normal is turned to face the side the ray came
    // from. A ray that starts on the plane gets no hit.
    CheckCases(ground, {
                           {"from above", Ray({3, 5, 1}, {0, -1, 0}), 5.0f, {0, 1, 0}},
                           {"slanted", Ray({0, 2, 0}, {1, -1, 0}), 2.0f * std::sqrt(2.0f), {0, 1, 0}},
                           {"from below faces down", Ray({0, -2, 0}, {0, 1, 0}), 2.0f, {0, -1, 0}},
                           {"parallel", Ray({0, 1, 0}, {1, 0, 0}), std::nullopt},
                           {"pointing away", Ray({0, 1, 0}, {0, 1, 0}), std::nullopt},
                           {"origin on the plane", Ray({0, 0, 0}, {0, -1, 0}), std::nullopt},
                       });
    // An unnormalised, tilted normal through an offset point: the plane x + z = 2.
    Cast wall = [](const Ray& r, Vector3* n) { return RaycastPlane(r, {3, 0, 3}, {1, 5, 1}, n); };
    const float half = 1 / std::sqrt(2.0f);
    // The ray meets x + z = 2 at x = 2. The given normal points away from the origin, so it comes
    // back normalised and reversed.
    CheckCases(wall, {{"tilted wall", Ray({0, 0, 0}, {1, 0, 0}), 2.0f, {-half, 0, -half}}});
}

TEST(Geometry, CapsuleEndPointsFollowUnityColliderFields) {
    // The end points are the centres of the caps, half the height less the radius from the centre:
    // 3 / 2 - 0.5 = 1. Direction 2 is the z axis, so z runs from 2 to 4.
    auto [a, b] = CapsuleEndPoints({1, 2, 3}, 0.5f, 3.0f, 2);
    EXPECT_TRUE(ApproxEqual(a, {1, 2, 2}));
    EXPECT_TRUE(ApproxEqual(b, {1, 2, 4}));

    // Here 1 / 2 - 1 is negative and is held at 0, so both points fall on the centre and the
    // capsule acts as a sphere.
    auto [c, d] = CapsuleEndPoints({0, 0, 0}, 1.0f, 1.0f, 0);  // shorter than its diameter
    EXPECT_TRUE(ApproxEqual(c, {0, 0, 0}));
    EXPECT_TRUE(ApproxEqual(d, {0, 0, 0}));

    LogCapture log;
    // A direction that names no axis is logged and treated as y, which puts the upper point at 2 /
    // 2 - 0.5 = 0.5.
    auto [e, f] = CapsuleEndPoints({0, 0, 0}, 0.5f, 2.0f, 7);
    EXPECT_TRUE(ApproxEqual(f, {0, 0.5f, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("direction 7"));
}
