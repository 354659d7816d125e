// The pure parts of the tweening library: ease functions and path geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {
// The Flash eases are left out because they need not end at 1: with two flashes they are back at 0
// when time is up.
constexpr Ease ALL_EASES[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc, Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,      Ease::InOutBack, Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,
};

// Samples 1001 evenly spaced points, both ends included. Starting from 1 does no harm, since the
// value at time 0 is already lower.
float Lowest(Ease ease) {
    float low = 1;
    for (int i = 0; i <= 1000; ++i) low = std::min(low, Evaluate(ease, i / 1000.0f));
    return low;
}
float Highest(Ease ease) {
    float high = 0;
    for (int i = 0; i <= 1000; ++i) high = std::max(high, Evaluate(ease, i / 1000.0f));
    return high;
}
}  // namespace

TEST(TweenEase, KnownPoints) {
    struct Row {
        Ease ease;
        float t, expected;
    };
    // The values follow from the usual formulas. InBack at 0.5 with the default overshoot of
    // 1.70158 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack mirrors it to
    // 1.0876975. OutBounce first touches 1 at 1 / 2.75, the end of its first arc.
    const Row rows[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Evaluate(row.ease, row.t), row.expected, 1e-5f) << "ease " << int(row.ease) << " at " << row.t;
}

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneAndClamps) {
    for (Ease ease : ALL_EASES) {
        SCOPED_TRACE(int(ease));
        // Compared exactly, not within a tolerance: a plain 2^(10 * (t - 1)), for example, gives
        // about 0.001 at time 0 instead of 0.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN fails both t < 0 and t > 1, so it slips through a clamp written that way. It has to
        // count as the start.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
    }
}

TEST(TweenEase, InOutEasesPassTheMiddleAtHalfTime) {
    // Named by hand, without InOutElastic, so a new in-out ease is only covered once it is added
    // here.
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                      Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f) << int(ease);
}

// The In forms dip below 0 near the start and the Out forms pass 1 near the end, each staying
// within the other bound. In the last check, InBack at 0.3 gives about -0.162 with overshoot 3 and
// about -0.080 with the default.
TEST(TweenEase, OvershootingEasesLeaveTheRangeOnTheRightSide) {
    EXPECT_LT(Lowest(Ease::InBack), -0.05f);
    EXPECT_GT(Highest(Ease::OutBack), 1.05f);
    EXPECT_LT(Lowest(Ease::InElastic), -0.05f);
    EXPECT_GT(Highest(Ease::OutElastic), 1.05f);
    EXPECT_GE(Lowest(Ease::OutBack), 0.0f);
    EXPECT_LE(Highest(Ease::InBack), 1.0f);
    // The bounces touch 1 between hops but never pass it.
    EXPECT_LE(Highest(Ease::OutBounce), 1.0f);
    EXPECT_GE(Lowest(Ease::InBounce), 0.0f);
    // A bigger overshoot dips further.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.0f), Evaluate(Ease::InBack, 0.3f));
}

TEST(TweenEase, FlashCountsHalfWaves) {
    struct Row {
        Ease ease;
        float t, flashes, expected;
    };
    // Time multiplied by the count gives the position in half waves, odd ones rising and even ones
    // falling. With 2, time 0.25 is half way up, 0.5 is the top and 1 is back at 0; with 3 the end
    // is a top again. The default count ends 0.70158 into the falling half, at about 0.298.
    const Row rows[] = {
        {Ease::Flash, 0.25f, 2, 0.5f},     {Ease::Flash, 0.5f, 2, 1.0f},   {Ease::Flash, 1.0f, 2, 0.0f},
        {Ease::Flash, 1.0f, 3, 1.0f},      {Ease::Flash, 1.0f, 1, 1.0f},   {Ease::InFlash, 0.25f, 2, 0.125f},
        {Ease::OutFlash, 0.25f, 2, 0.875f}, {Ease::InOutFlash, 0.5f, 2, 1.0f},
        // The shared default count (1.70158) ends part of the way back.
        {Ease::Flash, 1.0f, DEFAULT_OVERSHOOT, 2 - DEFAULT_OVERSHOOT},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Evaluate(row.ease, row.t, row.flashes), row.expected, 1e-5f)
            << "ease " << int(row.ease) << " at " << row.t << " with " << row.flashes;
    EXPECT_EQ(Evaluate(Ease::Flash, 0), 0.0f);
}

TEST(TweenPathGeometry, StraightPathIsWalkedByLength) {
    // Segments of length 1 and 3: a quarter of the way is the first knot's neighbour.
    std::vector<Vector3> knots{{0, 0, 0}, {1, 0, 0}, {1, 3, 0}};
    // Measure fills this with running lengths, and PointAt needs them, so Measure comes first.
    std::vector<float> lengths;
    PathShape shape;
    EXPECT_FLOAT_EQ(TweenPath::Measure(knots, shape, lengths), 4.0f);
    EXPECT_EQ(TweenPath::PointAt(knots, lengths, shape, 0.25f), Vector3(1, 0, 0));
    EXPECT_TRUE(ApproxEqual(TweenPath::PointAt(knots, lengths, shape, 0.125f), Vector3(0.5f, 0, 0)));
    // 0.625 of the total 4 is 2.5: the first segment uses up 1, and the other 1.5 lies along the
    // second.
    EXPECT_TRUE(ApproxEqual(TweenPath::PointAt(knots, lengths, shape, 0.625f), Vector3(1, 1.5f, 0)));
    EXPECT_EQ(TweenPath::PointAt(knots, lengths, shape, 1.0f), Vector3(1, 3, 0));
    EXPECT_EQ(TweenPath::PointAt(knots, lengths, shape, -1.0f), Vector3(0, 0, 0));
}

TEST(TweenPathGeometry, RepeatedAndSinglePointsAreSafe) {
    std::vector<float> lengths;
    PathShape shape;
    // The total length is 0 here, so a share of it cannot be found by dividing.
    std::vector<Vector3> same{{2, 2, 2}, {2, 2, 2}};
    EXPECT_EQ(TweenPath::Measure(same, shape, lengths), 0.0f);
    EXPECT_EQ(TweenPath::PointAt(same, lengths, shape, 0.5f), Vector3(2, 2, 2));
    // A repeated knot in the middle adds a zero-length segment that must be stepped over.
    std::vector<Vector3> knots{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    TweenPath::Measure(knots, shape, lengths);
    // Half of the total 2 is 1, which lies in the second segment; the empty first one adds
    // nothing.
    EXPECT_TRUE(ApproxEqual(TweenPath::PointAt(knots, lengths, shape, 0.5f), Vector3(1, 0, 0)));
}

TEST(TweenPathGeometry, CatmullRomPassesThroughEveryKnot) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        std::vector<Vector3> knots{{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 1, 2}};
        // A closed path repeats its first knot at the end, which gives the closing stretch a
        // segment of its own.
        if (closed) knots.push_back(knots[0]);
        // With 10 steps per segment, knot i is found at lengths[i * 10]: knot 2 at index 20, and
        // the last knot of the closed path at index 40.
        PathShape shape{PathType::CatmullRom, 10, closed};
        std::vector<float> lengths;
        float total = TweenPath::Measure(knots, shape, lengths);
        // The curve bows outward, so it is longer than the polyline through the knots.
        float polyline = 0;
        for (size_t i = 1; i < knots.size(); ++i) polyline += glm::length(knots[i] - knots[i - 1]);
        EXPECT_GT(total, polyline);
        for (size_t i = 0; i < knots.size(); ++i) {
            // Turns the length at the knot into a share of the whole, which PointAt has to turn
            // back into the knot itself.
            float u = lengths[i * 10] / total;
            EXPECT_TRUE(ApproxEqual(TweenPath::PointAt(knots, lengths, shape, u), knots[i], 1e-4f)) << "knot " << i;
        }
    }
}
