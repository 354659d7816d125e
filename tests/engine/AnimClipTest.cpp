/*
 * Checks animation clips on their way from JSON to sampled poses. Clips loaded through Resources
 * must come out with defaults filled in and with keys and events sorted, or be refused with a
 * message that says where the file is wrong. Tracks built in code then show how values between,
 * before and after the keys are found, and a last test writes a clip through an Archive and reads
 * it back.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/serial/Resources.h"

using namespace engine;
using namespace enginetest;

namespace {
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so the limit allows about 0.16 degrees.
bool SameRotation(Quaternion a, Quaternion b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }
}  // namespace

class AnimClip : public EngineTest {
protected:
    // Cached clips must go before the object registry does at exit.
    ~AnimClip() override { Resources::UnloadAll(); }
};

TEST_F(AnimClip, LoadsFieldsWithNameAndLengthFromTheFileWhenAbsent) {
    const AnimationClip* jump = Resources::Load<AnimationClip>("Anim/Jump");
    ASSERT_NE(jump, nullptr);
    // Jump has no name or length of its own, so both are derived; Idle below has a name, and it
    // wins over the file name.
    EXPECT_EQ(jump->name(), "Jump") << "the file name";
    EXPECT_FLOAT_EQ(jump->length(), 1.0f) << "the last key";
    EXPECT_FALSE(jump->loop());
    ASSERT_EQ(jump->tracks().size(), 3u);
    EXPECT_EQ(jump->tracks()[2].bone(), "Hips/Spine");
    EXPECT_TRUE(jump->tracks()[0].hasPosition());
    EXPECT_FALSE(jump->tracks()[0].hasRotation());
    EXPECT_EQ(jump->tracks()[0].PositionAt(0.5f), Vector3(0, 2, 0)) << "keys written out of order are sorted";

    const AnimationClip* idle = Resources::Load<AnimationClip>("Anim/Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->name(), "Breathing");
    EXPECT_TRUE(idle->loop());

    const AnimationClip* talk = Resources::Load<AnimationClip>("Anim/Talk");
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(talk->events().size(), 4u);
    // Callers may rely on this order, whatever the order in the file.
    EXPECT_EQ(talk->events()[0].functionName, "SetVolume") << "events are sorted by time";
    EXPECT_FLOAT_EQ(talk->events()[0].floatParameter, 0.75f);
    EXPECT_EQ(talk->events()[1].stringParameter, "hello");
    EXPECT_EQ(talk->events()[3].intParameter, 3);
}

TEST_F(AnimClip, BrokenFilesLogWhereAndLoadNothing) {
    struct Case {
        const char* path;
        const char* where;
    };
    // Most messages start with the JSON path of the faulty element, with indices counted from 0,
    // so "rotation[1]" is the second key.
    const Case cases[] = {
        {"Anim/Broken/NoBone", "$.tracks[0]: a track needs \"bone\""},
        {"Anim/Broken/KeyWithoutValue", "$.tracks[0].rotation[1]: a key needs"},
        {"Anim/Broken/EventWithoutFunction", "$.events[0]: an event needs"},
        {"Anim/Broken/WrongType", "$.tracks[0].scale[0].value: expected an array of 3 numbers"},
        {"Anim/Broken/Overflow", "malformed JSON"},  // a number past a double
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the message of one file from satisfying the check of
        // the next.
        LogCapture log;
        EXPECT_EQ(Resources::Load<AnimationClip>(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.where)) << c.path << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_F(AnimClip, WarnsOfAnEventOutsideTheClip) {
    LogCapture log;
    // Such an event is only worth a warning; the clip still loads.
    ASSERT_NE(Resources::Load<AnimationClip>("Anim/LateEvent"), nullptr);
    EXPECT_TRUE(log.Contains("event 'Cue' at 1.5 s lies outside the clip"));
}

TEST_F(AnimClip, TrackInterpolatesLinearlySlerpsAndClamps) {
    BoneTrack track("Hips");
    track.AddPositionKey(1, {0, 2, 0});
    track.AddPositionKey(0, {0, 0, 0});
    // Keys are kept in time order, and equal times keep the order they were added in. The curve
    // therefore runs up to (0, 2, 0) and jumps to (5, 5, 5) at 1 s.
    track.AddPositionKey(1, {5, 5, 5});  // same time: a step after the first
    track.AddRotationKey(0, {0, 0, 0});
    track.AddRotationKey(1, {90, 90, 0});

    EXPECT_EQ(track.PositionAt(-1), Vector3(0, 0, 0)) << "held before the first key";
    // A quarter of the way from y 0 to y 2 is 0.5.
    EXPECT_TRUE(ApproxEqual(track.PositionAt(0.25f), {0, 0.5f, 0}));
    EXPECT_EQ(track.PositionAt(1), Vector3(5, 5, 5));
    EXPECT_EQ(track.PositionAt(7), Vector3(5, 5, 5)) << "held after the last key";

    Quaternion half = glm::slerp(EulerToQuat({0, 0, 0}), EulerToQuat({90, 90, 0}), 0.5f);
    EXPECT_TRUE(SameRotation(track.RotationAt(0.5f), half)) << "quaternions are slerped";
    // Averaging the angles would give (45, 45, 0), a different rotation, so a switch to Euler
    // interpolation fails here.
    EXPECT_FALSE(SameRotation(track.RotationAt(0.5f), EulerToQuat({45, 45, 0}))) << "not the Euler angles";
    EXPECT_TRUE(SameRotation(track.RotationAt(2), EulerToQuat({90, 90, 0})));
    EXPECT_FLOAT_EQ(track.lastKeyTime(), 1);
}

TEST_F(AnimClip, WrittenClipReadsBackTheSame) {
    AnimationClip made("Wave", 2, true);
    made.Track("Arm.R").AddRotationKey(0.5f, {0, 0, 90});
    // Asking for the same bone again returns the track made above, so one track holds both curves.
    made.Track("Arm.R").AddScaleKey(0, {1, 2, 1});
    // The later event is added first, to see that the clip read back has them in time order.
    made.AddEvent({1.5f, "StartTalking", "hi"});
    made.AddEvent({0.5f, "Blink"});
    Json json;
    Archive writer = Archive::Writer(json);
    made.Serialize(writer);
    EXPECT_FALSE(json["tracks"][0].contains("position")) << "empty curves are left out";

    AnimationClip back;
    Archive reader = Archive::Reader(json, "written");
    back.Serialize(reader);
    // Resources::Load takes no part here, so the step that follows reading is called by hand.
    back.OnLoaded();
    EXPECT_EQ(back.name(), "Wave");
    EXPECT_FLOAT_EQ(back.length(), 2);
    EXPECT_TRUE(back.loop());
    ASSERT_EQ(back.tracks().size(), 1u);
    // The only rotation key is at 0.5 s, and its value is held from there on.
    EXPECT_TRUE(SameRotation(back.tracks()[0].RotationAt(1), EulerToQuat({0, 0, 90})));
    EXPECT_EQ(back.tracks()[0].ScaleAt(0), Vector3(1, 2, 1));
    ASSERT_EQ(back.events().size(), 2u);
    EXPECT_EQ(back.events()[0].functionName, "Blink");
    EXPECT_EQ(back.events()[1].stringParameter, "hi");
}
