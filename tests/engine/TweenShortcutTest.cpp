// The shortcuts: transform moves, rotations and scales, colours, paths, shakes and punches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Runs each tween shortcut against real transforms or captured variables, advances time by hand
// and compares what was written. The shortcuts take no manager argument: they find the current
// one, so the fixture must hold a live TweenManager while a test starts tweens. A test builds its
// objects through the fixture, starts tweens, steps frames and reads back positions, rotations or
// scales. Orientations are compared through a tolerant helper that treats a quaternion and its
// negation as the same rotation. Many end values are compared without tolerance, so a finished
// tween has to land on its target and not merely near it.
bool SameRotation(Quaternion a, Quaternion b, float tolerance = 1e-4f) {
    // The dot product of unit quaternions is the cosine of half the angle between them, and abs
    // folds q and -q together since both mean one orientation. With the default 1e-4 the limit is
    // 0.9999, which lets rotations about 1.6 degrees apart pass.
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1 - tolerance;
}

class TweenShortcut : public ::testing::Test {
protected:
    void Frames(int n, float dt) {
        // Scaled and unscaled time get the same step, so the time scale plays no part in these
        // tests.
        for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
    }
    Transform* Make(Vector3 position = Vector3(0), Transform* parent = nullptr) {
        Transform* t = GameObject::Create("t", parent)->transform();
        t->SetLocalPosition(position);
        return t;
    }

    // Declared before the manager, so it is constructed first and destroyed last; the manager with
    // its tweens goes away while the world still exists.
    World world;
    TweenManager tweens;
};
}  // namespace

TEST_F(TweenShortcut, MovesInWorldAndLocalSpaceAndAxesCompose) {
    Transform* parent = Make(Vector3(10, 0, 0));
    Transform* world = Make(Vector3(0), parent);
    Transform* local = Make(Vector3(0), parent);
    Transform* axes = Make(Vector3(1, 1, 1));
    // The target is in world space: with the parent at x = 10, reaching 12 means the local x has
    // to become 2.
    Tweens::Move(world, Vector3(12, 0, 0), 1.0f);
    Tweens::LocalMove(local, Vector3(0, 3, 0), 1.0f);
    Tweens::MoveX(axes, 4, 1.0f);
    // The Y tween ends after 0.5 s while X and Z run on to 1 s. Each of the three may write only
    // its own axis; one that wrote the whole vector would undo the others' progress. The transform
    // has no parent, so the local Z tween and the world checks agree.
    Tweens::MoveY(axes, -2, 0.5f).SetEase(Ease::InBack);
    Tweens::LocalMoveZ(axes, 7, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(world));
    // A tween is registered under the transform it moves, so tweening a child doesn't mark its
    // parent as busy.
    EXPECT_FALSE(tweens.IsTweening(parent));
    Frames(4, 0.25f);
    EXPECT_TRUE(ApproxEqual(world->localPosition(), Vector3(2, 0, 0)));
    EXPECT_TRUE(ApproxEqual(world->position(), Vector3(12, 0, 0)));
    EXPECT_EQ(local->localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(axes->position(), Vector3(4, -2, 7));
    EXPECT_FALSE(tweens.IsTweening(world));
}

TEST_F(TweenShortcut, RotationsTakeTheirWayToTheOrientation) {
    Transform* fast = Make();
    Transform* spin = Make();
    Transform* quat = Make();
    Transform* child = Make(Vector3(0), Make());
    // Turning the parent by 90 degrees makes the child's world and local rotations differ, so the
    // last check can tell which of them the world tween aimed at.
    child->parent()->SetLocalEulerAngles(Vector3(0, 90, 0));
    // Linear easing makes a quarter of the time a quarter of the angle, which the checks after the
    // first frame rely on.
    Tweens::Rotate(fast, Vector3(0, 270, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::LocalRotate(spin, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::LocalRotateQuaternion(quat, EulerToQuat(Vector3(90, 0, 0)), 1.0f);
    Tweens::RotateQuaternion(child, EulerToQuat(Vector3(0, 180, 0)), 1.0f);
    Frames(1, 0.25f);
    // Fast: the short way round to 270 is -90, so a quarter of the way is -22.5.
    EXPECT_TRUE(SameRotation(fast->rotation(), EulerToQuat(Vector3(0, -22.5f, 0))));
    // Beyond 360: the angle itself is interpolated, a quarter of 720.
    EXPECT_TRUE(SameRotation(spin->localRotation(), EulerToQuat(Vector3(0, 180, 0))));
    Frames(3, 0.25f);
    EXPECT_TRUE(SameRotation(fast->rotation(), EulerToQuat(Vector3(0, 270, 0))));
    // 720 degrees is two full turns, so the end is the identity; glm's constructor takes w first.
    EXPECT_TRUE(SameRotation(spin->localRotation(), Quaternion(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(quat->localRotation(), EulerToQuat(Vector3(90, 0, 0))));
    EXPECT_TRUE(SameRotation(child->rotation(), EulerToQuat(Vector3(0, 180, 0))));
    // World 180 under a parent turned by 90 leaves 90 in local space.
    EXPECT_TRUE(SameRotation(child->localRotation(), EulerToQuat(Vector3(0, 90, 0))));
}

TEST_F(TweenShortcut, LookAtWithAVerticalAxisOnlyTurnsAboutY) {
    Transform* free = Make();
    Transform* upright = Make();
    Vector3 point(5, 5, 0);  // to the right and above
    // Without a constraint the forward axis tilts up to the point itself, along (5, 5, 0)
    // normalised.
    Tweens::LookAt(free, point, 0.5f);
    // The Y constraint drops the height difference: the direction (5, 5, 0) flattens to (5, 0, 0),
    // so forward ends on +x and the up axis stays vertical.
    Tweens::LookAt(upright, point, 0.5f, AxisConstraint::Y);
    Frames(2, 0.25f);
    EXPECT_TRUE(ApproxEqual(free->forward(), glm::normalize(point), 1e-4f));
    EXPECT_TRUE(ApproxEqual(upright->forward(), Vector3(1, 0, 0), 1e-4f));
    EXPECT_TRUE(ApproxEqual(upright->up(), Vector3(0, 1, 0), 1e-4f));
}

TEST_F(TweenShortcut, ScalesUniformAndPerAxis) {
    Transform* a = Make();
    Transform* b = Make();
    // A bounce leaves and revisits the target on its way, yet the last step must write exactly 0.9
    // on all three axes, as the comparison has no tolerance.
    Tweens::Scale(a, 0.9f, 0.5f).SetEase(Ease::OutBounce);
    Tweens::Scale(b, Vector3(1, 2, 3), 0.5f);
    Frames(2, 0.25f);
    EXPECT_EQ(a->localScale(), Vector3(0.9f));
    EXPECT_EQ(b->localScale(), Vector3(1, 2, 3));
}

TEST_F(TweenShortcut, ColourAndFadeThroughAGetterSetterPair) {
    Color color{1, 0, 0, 1};
    // Both lambdas capture the local colour by reference, so it has to outlive the tweens that use
    // them.
    auto get = [&] { return color; };
    auto set = [&](Color c) { color = c; };
    Tweens::ToColor(get, set, Color{0, 0, 1, 0.5f}, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    // Halfway, red has gone from 1 to 0.5, blue from 0 to 0.5 and alpha from 1 to 0.75.
    EXPECT_TRUE(color.ApproxEquals(Color{0.5f, 0, 0.5f, 0.75f}, 1e-5f));
    Frames(2, 0.25f);
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.b, 1.0f);
    EXPECT_EQ(color.a, 0.5f);

    // Fade owns the alpha only: a colour change made meanwhile survives.
    Tweens::Fade(get, set, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    // Changed from outside while the alpha is halfway from 0.5 to 0. The fade has to read the
    // current colour at each step and replace just its alpha; writing back a colour remembered
    // from the start would reset green to 0.
    color.g = 1;
    Frames(2, 0.25f);
    EXPECT_EQ(color.a, 0.0f);
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.b, 1.0f);
}

TEST_F(TweenShortcut, FloatAndVectorValueTweens) {
    float f = 1;
    Vector3 v(0);
    // Only its address matters: it serves as the target under which the float tween can be looked
    // up.
    int owner = 0;
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f, &owner);
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(1, 2, 3), 0.5f);
    EXPECT_TRUE(tweens.IsTweening(&owner));
    Frames(2, 0.25f);
    EXPECT_EQ(f, 3.0f);
    EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST_F(TweenShortcut, SpeedBasedPathPassesItsWaypoints) {
    // A 2 x 1 rectangle walked at 2 units per second, starting at the origin.
    Transform* t = Make();
    std::vector<Vector3> waypoints{{2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
    // SetSpeedBased turns the 2.0f from seconds into units per second; the real duration then
    // follows from the length of the path.
    Tween path = Tweens::Path(t, waypoints, 2.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1, 0.5f);
    // Read after the first frame, since a speed-based tween knows its duration only once it has
    // started. 5 units at 2 per second make 2.5 s.
    EXPECT_FLOAT_EQ(path.Duration(), 2.5f);  // 2 + 1 + 2 = 5 units
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(1, 0, 0)));
    Frames(1, 0.5f);
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(2, 0, 0)));
    Frames(1, 0.5f);
    // 1.5 s at speed 2 is 3 units: the side of 2 plus the side of 1, which is the second corner.
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(2, 0, 1)));
    Frames(2, 0.5f);
    EXPECT_EQ(t->position(), Vector3(0, 0, 1));
    EXPECT_FALSE(path.IsActive());
}

TEST_F(TweenShortcut, ClosedLoopingPathReturnsToStartAndLooksAhead) {
    Transform* t = Make(Vector3(0, 1, 0));
    // Together with the start these are the corners of a square with sides of 4. Closing the path
    // adds the fourth side back to the start, which makes 16 units, or 4 s a lap at speed 4.
    std::vector<Vector3> waypoints{{4, 1, 0}, {4, 1, 4}, {0, 1, 4}};
    Tween path = Tweens::Path(t, waypoints, 4.0f)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .SetPathClosed()
                     .SetLoops(-1, LoopType::Restart)
                     .SetLookAt(0.1f);
    Frames(1, 0.5f);  // halfway along the first side, heading +x
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(2, 1, 0)));
    EXPECT_TRUE(ApproxEqual(t->forward(), Vector3(1, 0, 0), 1e-4f));
    Frames(2, 0.5f);  // 1.5 s: halfway along the second side, heading +z
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(4, 1, 2)));
    EXPECT_TRUE(ApproxEqual(t->forward(), Vector3(0, 0, 1), 1e-4f));
    Frames(5, 0.5f);  // 4 s: one lap of 16 units
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(0, 1, 0)));
    Frames(3, 0.5f);  // 5.5 s: second lap, the same place as at 1.5 s
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(4, 1, 2)));
    EXPECT_TRUE(path.IsActive());

    // A closed path that plays once ends exactly on the start.
    Transform* once = Make(Vector3(3, 0, 3));
    // The start isn't one of the waypoints, so ending on it exactly shows that the closing segment
    // was added to the curve.
    Tweens::Path(once, waypoints, 1.0f, PathType::CatmullRom).SetPathClosed();
    Frames(2, 0.5f);
    EXPECT_EQ(once->position(), Vector3(3, 0, 3));
}

TEST_F(TweenShortcut, RelativePathIsOffsetFromTheStart) {
    Transform* t = Make(Vector3(10, 0, 0));
    // Both offsets count from the start, not from each other: the second ends at (10, 2, 2), where
    // chaining them would give (10, 4, 2). Both legs are 2 long, so half the time is the first
    // corner.
    std::vector<Vector3> offsets{{0, 2, 0}, {0, 2, 2}};
    Tweens::Path(t, offsets, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(10, 2, 0)));
    Frames(2, 0.25f);
    EXPECT_EQ(t->position(), Vector3(10, 2, 2));
}

TEST_F(TweenShortcut, ShakeStaysWithinStrengthAndEndsAtTheStart) {
    // A fixed seed gives the same shakes on every run, which the thresholds below need to be
    // repeatable.
    Random::InitState(42);
    struct Row {
        Vector3 strength;
        bool fadeOut;
    };
    // The third row shakes a single axis: the limit for x and z is then just the 1e-5 tolerance,
    // so any leak into them fails.
    for (Row row : {Row{Vector3(0.5f), true}, Row{Vector3(0.5f), false}, Row{Vector3(0, 2, 0), true}}) {
        SCOPED_TRACE(testing::Message() << row.strength.x << "," << row.strength.y << " fade " << row.fadeOut);
        Vector3 start(1, 2, 3);
        Transform* t = Make(start);
        Tween shake = Tweens::ShakePosition(t, 0.5f, row.strength, 30, 90, false, row.fadeOut);
        float early = 0, late = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            Frames(1, 1 / 60.0f);
            Vector3 offset = t->localPosition() - start;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_LE(std::abs(offset[axis]), row.strength[axis] + 1e-5f) << "frame " << frame;
            float size = glm::length(offset);
            // The first and last ten of the 30 frames are measured apart, so the fade shows as a
            // smaller late peak.
            if (frame <= 10) early = std::max(early, size);
            if (frame > 20) late = std::max(late, size);
        }
        EXPECT_FALSE(shake.IsActive());
        // Whatever the last random offset was, the end must restore the start exactly, with or
        // without fading.
        EXPECT_EQ(t->localPosition(), start);
        float strength = glm::length(row.strength);
        // For a strength of 0.5 on each axis the length is about 0.87, so some early offset has to
        // exceed 0.26.
        EXPECT_GT(early, 0.3f * strength);  // it does shake
        if (row.fadeOut) {
            EXPECT_LT(late, 0.5f * early);
        }
    }
}

TEST_F(TweenShortcut, PunchSwingsOutAndReturnsToTheStartScale) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        Transform* t = Make();
        t->SetLocalScale(Vector3(2));
        Tweens::PunchScale(t, Vector3(0.5f, 0, 0), 1.0f, 10, elasticity);
        // Both extremes begin at the start scale, so lowest stays exactly 2 unless a swing really
        // goes below it.
        float highest = 2, lowest = 2;
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1, 0.01f);
            Vector3 s = t->localScale();
            // The punch is zero on y, so that axis may not move at all, not even by rounding.
            EXPECT_EQ(s.y, 2.0f);
            highest = std::max(highest, s.x);
            lowest = std::min(lowest, s.x);
        }
        EXPECT_EQ(t->localScale(), Vector3(2));
        // The peak is 2 + 0.5. Frames of 0.01 s have to sample it within 1e-4, so one of them must
        // fall practically on the top of the swing.
        EXPECT_NEAR(highest, 2.5f, 1e-4f);  // the first swing is the full punch
        if (elasticity == 0) {
            EXPECT_EQ(lowest, 2.0f);  // never past the start the other way
        } else {
            // With full elasticity the swing back passes the start by more than 0.3 of the 0.5
            // punch.
            EXPECT_LT(lowest, 1.7f);
        }
    }
}
