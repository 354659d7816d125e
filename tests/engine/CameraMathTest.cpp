/*
 * Checks the engine's math types and camera functions against hand-worked values, against their
 * own inverses and against geometric properties such as unit length or winding. The first group
 * pins the angle, quaternion, interpolation and colour rules. The second builds on the same
 * rotations to test rays, projections and matrices. The camera tests start from a few builder
 * functions that return a fresh parameter set, so a test can change its copy without affecting the
 * others. Comparisons carry tolerances wherever float rounding is expected, and exact equality
 * marks results that must land on the target itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/CameraMath.h"

using namespace engine;

namespace {
std::string Str(Vector3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Same rotation, allowing for q and -q.
bool SameRotation(Quaternion a, Quaternion b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

// Compares spelled angles axis by axis, not rotations: (120, 0, 0) and (60, 180, 180) turn things
// alike yet differ here. Going through DeltaAngle lets 359.999 match 0, which a plain subtraction
// would reject.
bool SameAngles(Vector3 a, Vector3 b) {
    return std::abs(DeltaAngle(a.x, b.x)) < 1e-2f && std::abs(DeltaAngle(a.y, b.y)) < 1e-2f &&
           std::abs(DeltaAngle(a.z, b.z)) < 1e-2f;
}

// The test inside is written as a negated "in range" so that a NaN angle fails too, since every
// comparison with NaN is false.
bool InRange(Vector3 degrees) {
    for (int i = 0; i < 3; ++i)
        if (!(degrees[i] >= 0.0f && degrees[i] < 360.0f)) return false;
    return true;
}
}  // namespace

// ---- MathTypes --------------------------------------------------------------------------

TEST(MathTypes, EulerAnglesTurnTheAxesLikeUnity) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The cosine of 30 degrees, about 0.866. In the fourth case the pitch turns (0, 0, 1) into (0,
    // -0.5, 0.866), then the 90 degree yaw carries the z part onto x.
    const float c30 = std::sqrt(3.0f) / 2;
    // The single-axis rows fix the sign of each turn. The combined rows fix the order: roll about
    // z first, then pitch about x, then yaw about y. Swapping any two of these breaks at least one
    // row.
    std::vector<Case> cases = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},        // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},       // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},        // roll
        {{30, 90, 0}, {0, 0, 1}, {c30, -0.5f, 0}},  // pitch down, then yaw right
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},      // x before y: the other order gives (0,1,0)
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},       // z first: rolled up, then yaw leaves it
    };
    for (const Case& c : cases) {
        Vector3 got = EulerToQuat(c.euler) * c.input;
        EXPECT_TRUE(ApproxEqual(got, c.expected, 1e-5f)) << Str(c.euler) << " gave " << Str(got);
    }
}

TEST(MathTypes, QuatToEulerRoundTrips) {
    // Already in the form Unity reports: each angle in [0, 360), pitch within [0, 90) or (270, 360).
    std::vector<Vector3> canonical = {{0, 0, 0},     {10, 20, 30},   {45, 135, 225}, {300, 10, 350},
                                      {89, 359, 1},  {271, 180, 90}, {0, 270, 0},    {15, 0, 180}};
    for (Vector3 e : canonical) {
        Vector3 back = QuatToEuler(EulerToQuat(e));
        EXPECT_TRUE(SameAngles(back, e)) << Str(e) << " came back " << Str(back);
    }
    // Other spellings of a rotation come back as the same rotation, in range.
    std::vector<Vector3> other = {{120, 0, 0}, {-30, 400, -10}, {90, 30, 40}, {-90, 10, 20}, {180, 180, 180}};
    // These inputs are not in the reported form, so comparing angles would fail on correct
    // results: (-30, 400, -10) comes back as (330, 40, 350). Range and rotation are checked
    // separately instead.
    for (Vector3 e : other) {
        Vector3 back = QuatToEuler(EulerToQuat(e));
        EXPECT_TRUE(InRange(back)) << Str(back);
        EXPECT_TRUE(SameRotation(EulerToQuat(back), EulerToQuat(e))) << Str(e) << " came back " << Str(back);
    }
    // Unity reports Euler(120, 0, 0) as (60, 180, 180).
    EXPECT_TRUE(SameAngles(QuatToEuler(EulerToQuat({120, 0, 0})), {60, 180, 180}));
    // Straight down: roll folds into yaw.
    Vector3 down = QuatToEuler(EulerToQuat({90, 30, 40}));
    // Checked without wraparound, so a roll of 359.999 would fail here although SameAngles would
    // accept it.
    EXPECT_NEAR(down.z, 0.0f, 1e-3f);
    // At pitch 90 only yaw minus roll affects the rotation, so 30 - 40 = -10 is reported as a yaw
    // of 350.
    EXPECT_TRUE(SameAngles(down, {90, 350, 0})) << Str(down);
}

TEST(MathTypes, LookRotation) {
    EXPECT_TRUE(SameAngles(QuatToEuler(LookRotation({3, 0, 0})), {0, 90, 0}));
    // Looking along +z with up along +x is a pure roll: 270 degrees about z carries +y onto +x.
    EXPECT_TRUE(SameAngles(QuatToEuler(LookRotation({0, 0, 1}, {1, 0, 0})), {0, 0, 270}));
    // A zero forward has no direction to normalize, and the result must be the identity. The
    // quaternion constructor takes w first.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), Quaternion(1, 0, 0, 0)));

    struct Case {
        Vector3 forward, up;
    };
    // The last two rows look straight along the up vector, where no right axis follows from the
    // inputs. They skip the up check below and must still give a unit quaternion with the correct
    // forward.
    std::vector<Case> cases = {{{1, -2, 3}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 0}, {0, 0, 1}},
                               {{0, 1, 0}, {0, 1, 0}}, {{0, -5, 0}, {0, 1, 0}}};
    for (const Case& c : cases) {
        Quaternion q = LookRotation(c.forward, c.up);
        SCOPED_TRACE(Str(c.forward));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(ApproxEqual(q * Vector3(0, 0, 1), glm::normalize(c.forward), 1e-5f));
        if (glm::length(glm::cross(c.forward, c.up)) > 1e-3f) {
            // Up stays as close to the requested one as it can: right is level with it.
            EXPECT_NEAR(glm::dot(q * Vector3(1, 0, 0), c.up), 0.0f, 1e-5f);
            EXPECT_GT(glm::dot(q * Vector3(0, 1, 0), c.up), 0.0f);
        }
    }
}

TEST(MathTypes, ScalarHelpers) {
    // The result is the signed shortest turn from the first angle to the second, so crossing 0
    // gives 20 and not -340.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    // An exact half turn is ambiguous and must come out as +180, never -180. The next line reaches
    // the same value after removing a full turn from 540.
    EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(DeltaAngle(0, 540), 180);
    EXPECT_FLOAT_EQ(DeltaAngle(-720, 90), 90);
    // The result is start plus a share of the shortest turn, 350 + 20 * 0.5, and is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2), 90);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
    // The raw fraction is (25 - 20) / (10 - 20) = -0.5, clamped to 0. A descending range is valid
    // input.
    EXPECT_FLOAT_EQ(InverseLerp(20, 10, 25), 0);
    // Equal ends would divide by zero, so the defined answer is 0.
    EXPECT_FLOAT_EQ(InverseLerp(5, 5, 7), 0);
    EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Clamp01(-1), 0);
    // Wraps into the range from below as well; std::fmod would keep the sign and return -10.
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    // The tolerance scales with the values: a gap of 0.5 passes at a million, while 0.001 is too
    // much near 1.
    EXPECT_TRUE(Approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(MathTypes, StepsTowardATargetNeverOvershoot) {
    EXPECT_TRUE(ApproxEqual(MoveTowards(Vector3(0), Vector3(0, 0, 10), 3), {0, 0, 3}));
    // Only 0.5 remains and the step is 3, so the target itself must be returned, with no rounding
    // left over.
    EXPECT_EQ(MoveTowards(Vector3(1, 2, 3), Vector3(1, 2, 3.5f), 3), Vector3(1, 2, 3.5f));
    // With no distance to cover, normalizing the difference would produce NaN, which fails this
    // equality.
    EXPECT_EQ(MoveTowards(Vector3(1), Vector3(1), 0), Vector3(1));

    Quaternion quarter = EulerToQuat({0, 90, 0});
    Quaternion step = RotateTowards(Quaternion(1, 0, 0, 0), quarter, 30);
    EXPECT_NEAR(QuatToEuler(step).y, 30, 1e-3);
    // 60 degrees remain and the step allows 90, so the result is exactly the target.
    EXPECT_EQ(RotateTowards(step, quarter, 90), quarter);
    // The same orientation written with the opposite sign is still a quarter turn away.
    EXPECT_NEAR(QuatToEuler(RotateTowards(Quaternion(1, 0, 0, 0), -quarter, 30)).y, 30, 1e-3);
    EXPECT_EQ(RotateTowards(quarter, quarter, 0), quarter);
}

TEST(MathTypes, ColorFromHex) {
    EXPECT_EQ(Color::FromHex("#B0B0B0"), (Color{176 / 255.0f, 176 / 255.0f, 176 / 255.0f, 1}));
    EXPECT_EQ(Color::FromHex("#ff000080"), (Color{1, 0, 0, 128 / 255.0f}));
    // Covers a missing hash, wrong digit counts and digits that are not hexadecimal. The capture
    // is made anew for each string, so the error count belongs to that one parse.
    for (std::string bad : {"B0B0B0", "#B0B0B", "#GG0000", "#B0B0B0B", ""}) {
        LogCapture log;
        EXPECT_EQ(Color::FromHex(bad), Color{}) << bad;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
        EXPECT_TRUE(log.Contains("'" + bad + "'")) << bad;
    }
}

TEST(MathTypes, ColorLerpAndTolerance) {
    Color black{0, 0, 0, 1}, clear{1, 1, 1, 0};
    EXPECT_EQ(Color::Lerp(black, clear, 0.25f), (Color{0.25f, 0.25f, 0.25f, 0.75f}));
    EXPECT_EQ(Color::Lerp(black, clear, -1), black);
    // Equality on colours is itself tolerant: a difference of 0.000001 still matches and 0.01 does
    // not. Wider tolerances go through ApproxEquals.
    EXPECT_EQ((Color{0.5f, 0.5f, 0.5f, 1}), (Color{0.500001f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE((Color{0.5f, 0.5f, 0.5f, 1}) == (Color{0.51f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE((Color{0.5f, 0.5f, 0.5f, 1}).ApproxEquals({0.51f, 0.5f, 0.5f, 1}, 0.02f));
}

// ---- CameraMath -------------------------------------------------------------------------

namespace {
// The base every other builder starts from. The field of view stays at its default, and the edge
// ray test expects that to be 60 degrees vertical.
CameraParams Perspective() {
    CameraParams c;
    c.position = {1, 2, 3};
    c.rotation = EulerToQuat({20, 30, 0});
    c.screenSize = {800, 600};
    return c;
}

// The size is half the view's height, so at 800 x 600 the view reaches 4 units up and 4 * 4 / 3,
// about 5.33, to the side.
CameraParams Orthographic() {
    CameraParams c = Perspective();
    c.orthographic = true;
    c.orthographicSize = 4;
    return c;
}

CameraParams OffsetViewport() {
    CameraParams c = Perspective();
    c.viewportRect = {0.5f, 0.25f, 0.5f, 0.5f};  // pixels (400, 150) .. (800, 450)
    return c;
}

Vector3 Forward(const CameraParams& c) { return c.rotation * Vector3(0, 0, 1); }
Vector3 Right(const CameraParams& c) { return c.rotation * Vector3(1, 0, 0); }
Vector3 Up(const CameraParams& c) { return c.rotation * Vector3(0, 1, 0); }

struct NamedCamera {
    std::string name;
    CameraParams camera;
};
std::vector<NamedCamera> Cameras() {
    return {{"perspective", Perspective()}, {"orthographic", Orthographic()}, {"offset viewport", OffsetViewport()}};
}

// Rounding can push the dot product of two equal directions just past 1, where acos returns NaN;
// the clamp prevents that.
float AngleDegrees(Vector3 a, Vector3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
}  // namespace

TEST(CameraMath, CentreRayIsTheForwardAxisFromTheNearPlane) {
    for (const NamedCamera& n : Cameras()) {
        SCOPED_TRACE(n.name);
        const CameraParams& c = n.camera;
        // The rectangle holds left, bottom, width and height in x, y, z, w. For the offset
        // viewport the centre is therefore (600, 300), not the screen's (400, 300).
        Vector4 rect = PixelRect(c);
        Ray ray = ScreenPointToRay(c, {rect.x + rect.z / 2, rect.y + rect.w / 2});
        EXPECT_TRUE(ApproxEqual(ray.direction, Forward(c), 1e-5f)) << Str(ray.direction);
        EXPECT_TRUE(ApproxEqual(ray.origin, c.position + Forward(c) * c.nearClip, 1e-5f)) << Str(ray.origin);
    }
}

TEST(CameraMath, EdgeRaysSpanTheFieldOfView) {
    CameraParams c = Perspective();
    float hfov = VerticalToHorizontalFov(c.fieldOfView, 800.0f / 600.0f);
    EXPECT_NEAR(AngleDegrees(ScreenPointToRay(c, {400, 600}).direction, Forward(c)), 30.0f, 1e-3f);
    EXPECT_NEAR(AngleDegrees(ScreenPointToRay(c, {800, 300}).direction, Forward(c)), hfov / 2, 1e-3f);

    // Bottom left: left of and below the forward axis by the half angles.
    Vector3 local = glm::conjugate(c.rotation) * ScreenPointToRay(c, {0, 0}).direction;
    // Dividing by z cancels the ray's normalization and leaves the tangent of the half angle,
    // which can be compared directly.
    EXPECT_NEAR(local.x / local.z, -std::tan(glm::radians(hfov / 2)), 1e-5f);
    EXPECT_NEAR(local.y / local.z, -std::tan(glm::radians(30.0f)), 1e-5f);

    // An orthographic camera's rays are parallel, starting orthographicSize above the centre.
    CameraParams o = Orthographic();
    Ray top = ScreenPointToRay(o, {400, 600});
    EXPECT_TRUE(ApproxEqual(top.direction, Forward(o), 1e-5f));
    EXPECT_TRUE(ApproxEqual(top.origin, o.position + Up(o) * 4.0f + Forward(o) * o.nearClip, 1e-4f));
    Ray right = ScreenPointToRay(o, {800, 300});
    EXPECT_TRUE(ApproxEqual(right.origin, o.position + Right(o) * (4.0f * 4 / 3) + Forward(o) * o.nearClip, 1e-4f));
}

TEST(CameraMath, ScreenAndWorldRoundTrip) {
    std::vector<Vector3> points = {{400, 300, 10}, {0, 0, 0.3f}, {800, 600, 500}, {123.5f, 456.25f, 7}, {620, 200, -5}};
    for (const NamedCamera& n : Cameras()) {
        const CameraParams& c = n.camera;
        Vector4 rect = PixelRect(c);
        for (Vector3 p : points) {
            SCOPED_TRACE(n.name + " " + Str(p));
            Vector3 world = ScreenToWorldPoint(c, p);
            // Depth is measured along the forward axis, not along the ray.
            EXPECT_NEAR(glm::dot(world - c.position, Forward(c)), p.z, 1e-3f);
            Vector3 viewport = WorldToViewportPoint(c, world);
            // Pixels outside the viewport are valid input: for the offset camera, (0, 0) maps to
            // (0 - 400) / 400 = -1 and (0 - 150) / 300 = -0.5.
            Vector3 expected((p.x - rect.x) / rect.z, (p.y - rect.y) / rect.w, p.z);
            EXPECT_TRUE(ApproxEqual(viewport, expected, 1e-3f)) << Str(viewport);
            // The tolerance is looser than for viewport coordinates because scaling by up to 800
            // pixels magnifies the same rounding error.
            EXPECT_TRUE(ApproxEqual(WorldToScreenPoint(c, world), p, 2e-2f)) << Str(WorldToScreenPoint(c, world));
            EXPECT_TRUE(ApproxEqual(ViewportToWorldPoint(c, expected), world, 1e-3f));
        }
    }
}

TEST(CameraMath, ViewportRectOffsetsScreenPixels) {
    CameraParams c = OffsetViewport();
    Vector4 rect = PixelRect(c);
    EXPECT_TRUE(ApproxEqual(Vector3(rect), {400, 150, 400}));
    EXPECT_FLOAT_EQ(rect.w, 300);
    EXPECT_FLOAT_EQ(EffectiveAspect(c), 400.0f / 300.0f);

    Vector3 ahead = c.position + Forward(c) * 10.0f;
    EXPECT_TRUE(ApproxEqual(WorldToScreenPoint(c, ahead), {600, 300, 10}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(WorldToViewportPoint(c, ahead), {0.5f, 0.5f, 10}, 1e-5f));
    EXPECT_TRUE(ApproxEqual(ScreenToWorldPoint(c, {400, 150, 1}), ViewportToWorldPoint(c, {0, 0, 1}), 1e-5f));

    // A set aspect overrides the rectangle's.
    c.aspect = 2;
    EXPECT_FLOAT_EQ(EffectiveAspect(c), 2);
    // The rectangle is still 400 x 300, but its right edge must now span the field of view of
    // aspect 2.
    EXPECT_NEAR(AngleDegrees(ScreenPointToRay(c, {800, 300}).direction, Forward(c)),
                VerticalToHorizontalFov(60, 2) / 2, 1e-3f);

    // Rectangles running off the screen are clipped to it.
    c.viewportRect = {0.75f, -0.5f, 0.5f, 1};
    // Horizontally 0.75 to 1.25 is cut to 0.75 to 1, pixels 600 to 800. Vertically -0.5 to 0.5 is
    // cut to 0 to 0.5, pixels 0 to 300.
    Vector4 clipped = PixelRect(c);
    EXPECT_TRUE(ApproxEqual(Vector3(clipped), {600, 0, 200}));
    EXPECT_FLOAT_EQ(clipped.w, 300);
}

TEST(CameraMath, MatricesFollowGlConventions) {
    // Camera looking along world +x: its right is world -z.
    CameraParams c;
    c.position = {-2, 0, 0};
    c.rotation = EulerToQuat({0, 90, 0});
    c.screenSize = {640, 480};
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        c.orthographic = orthographic;
        Matrix4x4 viewProjection = ProjectionMatrix(c) * ViewMatrix(c);
        auto ndc = [&](Vector3 world) {
            Vector4 clip = viewProjection * Vector4(world, 1);
            EXPECT_GT(clip.w, 0.0f) << "in front of the camera means positive w";
            return Vector3(clip) / clip.w;
        };
        // GL clip space puts the near plane at -1 and the far plane at +1, for both projections.
        EXPECT_NEAR(ndc(c.position + Forward(c) * c.nearClip).z, -1.0f, 1e-4f);
        EXPECT_NEAR(ndc(c.position + Forward(c) * c.farClip).z, 1.0f, 1e-4f);
        EXPECT_LT(ndc(c.position + Forward(c) * 5.0f).z, ndc(c.position + Forward(c) * 6.0f).z);
        // Not mirrored: right is right and up is up.
        Vector3 ahead = c.position + Forward(c) * 5.0f;
        EXPECT_GT(ndc(ahead + Vector3(0, 0, -1)).x, 0.0f);
        EXPECT_GT(ndc(ahead + Vector3(0, 1, 0)).y, 0.0f);

        // A triangle facing the camera, wound so that its outward normal is cross(v2-v0, v1-v0),
        // is counter-clockwise on screen: front facing for glFrontFace(GL_CCW).
        Vector3 v0(3, 0, 0), v1(3, 1, 0), v2(3, 0, 1);
        Vector3 outward = glm::cross(v2 - v0, v1 - v0);
        // An assertion that stops the test, because the winding check below means nothing unless
        // the triangle faces the camera. Here the normal is (-1, 0, 0) against a view along +x.
        ASSERT_LT(glm::dot(outward, Forward(c)), 0.0f);
        Vector3 a = ndc(v0), b = ndc(v1), d = ndc(v2);
        // Twice the signed area, positive when a, b, d run counter-clockwise with y up. On screen
        // v1 lies above v0 and v2 to its left, since world +z is the camera's left.
        float signedArea = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
        EXPECT_GT(signedArea, 0.0f);
    }
}

TEST(CameraMath, FieldOfViewConversions) {
    EXPECT_NEAR(VerticalToHorizontalFov(60, 1), 60, 1e-4f);
    // The tangent of the half angle scales with the aspect: tan(45) * 2 = 2, which gives about
    // 126.87 degrees rather than a doubled 180.
    EXPECT_NEAR(VerticalToHorizontalFov(90, 2), glm::degrees(2 * std::atan(2.0f)), 1e-4f);
    EXPECT_NEAR(HorizontalToVerticalFov(90, 2), glm::degrees(2 * std::atan(0.5f)), 1e-4f);
    for (float aspect : {0.5f, 4.0f / 3, 16.0f / 9, 3.0f})
        EXPECT_NEAR(HorizontalToVerticalFov(VerticalToHorizontalFov(60, aspect), aspect), 60, 1e-3f) << aspect;
    // A zero aspect must behave as a square one, leaving the angle unchanged.
    EXPECT_NEAR(VerticalToHorizontalFov(60, 0), 60, 1e-4f);
}

TEST(CameraMath, BadParametersStayFinite) {
    std::vector<NamedCamera> cases;
    // Each case spoils a valid camera in one respect, so a failure points to a single cause.
    // Changes are made to a local copy before it is stored.
    auto add = [&](std::string name, auto change) {
        CameraParams c = Perspective();
        change(c);
        cases.push_back({std::move(name), c});
    };
    add("no screen yet", [](CameraParams& c) { c.screenSize = {0, 0}; });
    add("zero fov", [](CameraParams& c) { c.fieldOfView = 0; });
    add("fov 180", [](CameraParams& c) { c.fieldOfView = 180; });
    add("zero near", [](CameraParams& c) { c.nearClip = 0; });
    add("far before near", [](CameraParams& c) { c.farClip = 0.1f; });
    add("nan fov", [](CameraParams& c) { c.fieldOfView = std::nanf(""); });
    add("zero rotation", [](CameraParams& c) { c.rotation = Quaternion(0, 0, 0, 0); });
    add("zero ortho size", [](CameraParams& c) {
        c.orthographic = true;
        c.orthographicSize = 0;
    });
    add("empty viewport", [](CameraParams& c) { c.viewportRect = {0.5f, 0.5f, 0, 0}; });
    // Generic over the vector type, so the same check serves matrix columns, ray parts and points.
    auto finite = [](auto v) {
        for (int i = 0; i < v.length(); ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    };
    for (const NamedCamera& n : cases) {
        SCOPED_TRACE(n.name);
        Matrix4x4 m = ProjectionMatrix(n.camera) * ViewMatrix(n.camera);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(finite(m[i]));
        Ray ray = ScreenPointToRay(n.camera, {10, 20});
        EXPECT_TRUE(finite(ray.origin) && finite(ray.direction));
        EXPECT_TRUE(finite(WorldToScreenPoint(n.camera, {0, 0, 0})));
        // The camera's own position has zero depth, so a perspective divide there would be a
        // division by zero.
        EXPECT_TRUE(finite(WorldToScreenPoint(n.camera, n.camera.position)));
        EXPECT_TRUE(finite(ScreenToWorldPoint(n.camera, {10, 20, 5})));
    }
}
