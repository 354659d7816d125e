/*
 * Runs an Animator on a small skeleton and compares bones, normalised time and received events
 * with values worked out by hand. A state names a clip; Play or a cross-fade picks the state, each
 * engine frame moves its time on and poses the bones, and events crossed on the way call methods
 * registered for the components on the same object. Frames(n) advances n/60 s, which turns every
 * frame count below into a time. A bone that the playing clip does not animate goes back to its
 * rest pose. Because clips are cached in Resources, the fixture unloads them when it is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"

using namespace engine;
using namespace enginetest;

namespace {
// What the events of the fixture clips called, in order.
class Talker : public Component {
public:
    std::vector<std::string> calls;
    void StartTalking(const std::string& line) { calls.push_back("talk " + line); }
    void SetVolume(float volume) { calls.push_back(fmt::format("volume {}", volume)); }
    void CountTo(int n) { calls.push_back(fmt::format("count {}", n)); }
    void Cue(int n) { calls.push_back(fmt::format("cue {}", n)); }
    void Footstep() { calls.push_back("step"); }
};
// Ties the function name in a clip's event to a method. The method's parameter type decides which
// of the event's values it gets: the text for StartTalking, the float for SetVolume, the integer
// for CountTo and Cue, and nothing for Footstep.
REGISTER_ANIMATION_EVENT(Talker, StartTalking);
REGISTER_ANIMATION_EVENT(Talker, SetVolume);
REGISTER_ANIMATION_EVENT(Talker, CountTo);
REGISTER_ANIMATION_EVENT(Talker, Cue);
REGISTER_ANIMATION_EVENT(Talker, Footstep);

// A second receiver of one of the same events, on the same object.
class Subtitles : public Component {
public:
    std::vector<std::string> lines;
    void Show(std::string_view line) { lines.emplace_back(line); }
};
// The registration runs as a side effect of initialising this constant, which nothing reads. The
// event name is given separately from the method, so "StartTalking" can reach a method called
// Show.
[[maybe_unused]] const bool SUBTITLES_REGISTERED =
    AnimationEvents::Register<Subtitles>("StartTalking", &Subtitles::Show);

// The absolute dot product is the cosine of half the angle, and q and -q count as equal. Rounding
// can push it just above 1, where acos gives NaN, so it is capped.
float DegreesBetween(Quaternion a, Quaternion b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

::testing::AssertionResult Near(Quaternion actual, Vector3 eulerDegrees) {
    float off = DegreesBetween(actual, EulerToQuat(eulerDegrees));
    if (off < 0.05f) return ::testing::AssertionSuccess();
    // Euler angles are worked out only for the failure message; the comparison itself stays on
    // quaternions.
    Vector3 e = QuatToEuler(actual);
    return ::testing::AssertionFailure() << "rotation (" << e.x << ", " << e.y << ", " << e.z << ") is " << off
                                         << " degrees off";
}

::testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
    if (ApproxEqual(actual, expected, 1e-4f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
}  // namespace

// A mannequin at rest (identity poses, Hips at (0, 1, 0)) with an Animator and a Talker on its
// root:  Mannequin / Hips / {Spine / Spine.002 / Head / Head_end, Arm.L / Finger.L, Arm.R / Finger.R}
class AnimTest : public EngineTest {
protected:
    // Bones are made from parent to child, since Bone needs the parent's transform.
    AnimTest() {
        root = GameObject::Create("Mannequin");
        Transform* hips = Bone("Hips", root->transform());
        hips->SetLocalPosition({0, 1, 0});
        Transform* spine = Bone("Spine", hips);
        Transform* head = Bone("Head", Bone("Spine.002", spine));
        Bone("Head_end", head);
        Bone("Finger.L", Bone("Arm.L", hips));
        Bone("Finger.R", Bone("Arm.R", hips));
        talker = root->AddComponent<Talker>();
        animator = root->AddComponent<Animator>();
        // Each entry is a state name and a clip path, then optionally a speed and a loop flag that
        // overrides the clip's own. Talk and TalkOnce share one clip and differ only in that flag.
        // The order matters: Idle comes first and so is the state used when no default is named.
        animator->states = {
            {"Idle", "Anim/Idle"},   {"Jump", "Anim/Jump"},   {"PoseA", "Anim/PoseA"}, {"PoseB", "Anim/PoseB"},
            {"PoseC", "Anim/PoseC"}, {"Talk", "Anim/Talk"},   {"TalkOnce", "Anim/Talk", 1, false},
            {"Cue", "Anim/Cue"},     {"Step", "Anim/Step"},
        };
    }
    // Cached clips must go before the object registry does at exit.
    ~AnimTest() override { Resources::UnloadAll(); }
    static Transform* Bone(const char* name, Transform* parent) {
        return GameObject::Create(name, parent)->transform();
    }
    // The path starts below the root, so it begins with "Hips", not "Mannequin".
    Transform* Find(const char* path) const { return root->transform()->Find(path); }
    Vector3 Hips() const { return Find("Hips")->localPosition(); }
    Quaternion ArmR() const { return Find("Hips/Arm.R")->localRotation(); }
    Quaternion Head() const { return Find("Hips/Spine/Spine.002/Head")->localRotation(); }

    GameObject* root;
    Talker* talker;
    Animator* animator;
};

// ---- playback -----------------------------------------------------------------------------

class AnimPlayback : public AnimTest {};

TEST_F(AnimPlayback, KeyedBonesReachTheKeyValuesAtTheKeyTimes) {
    animator->Play("Jump");
    // 15 frames are 0.25 s, and the Hips climb from y 1 to y 2 in the first 0.5 s.
    Frames(15);
    EXPECT_TRUE(Near(Hips(), {0, 1.5f, 0})) << "half-way between the keys at 0 and 0.5 s";
    Frames(15);
    EXPECT_TRUE(Near(Hips(), {0, 2, 0}));
    EXPECT_TRUE(Near(ArmR(), {0, 0, 90}));
    EXPECT_TRUE(Near(Find("Hips/Spine")->localScale(), {1.5f, 1.5f, 1.5f})) << "bound by its path";
    Frames(30);
    EXPECT_TRUE(Near(Hips(), {0, 1.5f, 0}));
    EXPECT_TRUE(Near(ArmR(), {0, 0, 90})) << "held after its last key";
    EXPECT_TRUE(Near(Find("Hips/Spine")->localScale(), {2, 2, 2}));
}

TEST_F(AnimPlayback, LoopWrapsAndOneShotHoldsItsLastPose) {
    animator->Play("Idle");
    // 75 frames are 1.25 s of a 1 s clip. The normalised time keeps counting loops, while the pose
    // is taken at the fraction 0.25.
    Frames(75);
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.25f, 1e-4f);
    EXPECT_TRUE(Near(Find("Hips/Spine/Spine.002")->localRotation(), {10, 0, 0})) << "a quarter into the second loop";

    animator->Play("Jump");
    Frames(90);
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.5f, 1e-4f) << "normalised time runs on past the end";
    EXPECT_TRUE(Near(Hips(), {0, 1.5f, 0})) << "the pose at 1 s";
    EXPECT_TRUE(animator->IsInState("Jump"));
}

TEST_F(AnimPlayback, PlayWithANormalizedTimeJumpsThereWithoutOneItGoesOn) {
    animator->Play("Jump", 0, 0.5f);
    // Play only sets the state and its time. Advancing by zero poses the bones without moving the
    // time, so the middle can be checked exactly.
    animator->Advance(0);
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 0.5f);
    EXPECT_TRUE(Near(Hips(), {0, 2, 0})) << "posed at the middle";
    // 6 frames are 0.1 s, a tenth of this 1 s clip.
    Frames(6);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.6f, 1e-4f);

    animator->Play("Jump");
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.6f, 1e-4f) << "already playing: goes on";
    // Layer -1 is accepted like layer 0. What differs from the call above is the third argument:
    // left out, a state that is already playing is not disturbed.
    animator->Play("Jump", -1, 0);
    EXPECT_EQ(animator->GetNormalizedTime(), 0) << "an explicit time restarts it";
    animator->Play("Jump", 0, 0.5f);
    animator->Play("Idle");
    EXPECT_EQ(animator->GetNormalizedTime(), 0) << "another state starts from its beginning";
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimPlayback, StartsTheDefaultStateOrTheFirst) {
    // Nobody has called Play, so the animator has to choose a state by itself.
    Frames(30);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "no default state named: the first";
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-4f);

    animator->defaultState = "Jump";
    // Starts the animator over, which makes it take up the new default state; until then Idle
    // would go on playing.
    animator->Rebind();
    EXPECT_TRUE(Near(Find("Hips/Spine/Spine.002")->localRotation(), {0, 0, 0})) << "rebinding puts bones back to rest";
    Frames(30);
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_TRUE(Near(Hips(), {0, 2, 0}));
}

TEST_F(AnimPlayback, FrozenByTimeScaleSpeedOrDisabling) {
    // Three separate ways to stop the animator, each of which must hold time, pose and events
    // alike.
    const std::pair<const char*, std::function<void(Animator*)>> freezes[] = {
        {"time scale 0", [](Animator*) { Time::SetTimeScale(0); }},
        {"speed 0", [](Animator* a) { a->speed = 0; }},
        {"disabled", [](Animator* a) { a->SetEnabled(false); }},
    };
    for (const auto& [what, freeze] : freezes) {
        // The explicit time 0 makes each round start alike; without it Talk would go on from where
        // the previous round stopped.
        animator->Play("Talk", 0, 0);
        // 9 frames are 0.15 s, past the volume event at 0.1 s and short of the talk event at 0.25
        // s, so exactly one call is expected.
        Frames(9);
        ASSERT_EQ(talker->calls.size(), 1u) << what;
        float time = animator->GetNormalizedTime();
        Quaternion head = Head();
        freeze(animator);
        // 30 frames are 0.5 s, a whole loop of Talk. An animator that still ran would pass its
        // events and add 1 to the normalised time.
        Frames(30);
        EXPECT_EQ(animator->GetNormalizedTime(), time) << what;
        EXPECT_EQ(Head(), head) << what;
        EXPECT_EQ(talker->calls.size(), 1u) << what << ": no events while frozen";
        // All three are put back whichever one was used, so that the next round starts unfrozen.
        Time::SetTimeScale(1);
        animator->speed = 1;
        animator->SetEnabled(true);
        talker->calls.clear();
    }
}

TEST_F(AnimPlayback, SpeedsMultiply) {
    animator->states[0].speed = 2;  // Idle
    animator->speed = 0.5f;
    Time::SetTimeScale(2);
    // The state's speed was changed after the list was filled, so the animator is started over to
    // play with it.
    animator->Rebind();
    Frames(6);
    // 2 x 0.5 x 2 gives a total speed of 2, and 6 frames of 1/60 s then cover 0.2 s of a 1 s clip.
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.2f, 1e-4f);
}

TEST_F(AnimPlayback, BonesResolveByNamePathOrRootAndAMissingOneIsReported) {
    auto clip = std::make_unique<AnimationClip>("Procedural", 1, false);
    // An empty bone name means the object that carries the Animator.
    clip->Track("").AddPositionKey(0, {4, 0, 0});
    clip->Track("Finger.R").AddPositionKey(0, {0, 0, 1});           // depth-first by name
    clip->Track("Spine.002/Head/Head_end").AddScaleKey(0, {3, 3, 3});  // a path starting deeper down
    clip->Track("Tail").AddPositionKey(0, {1, 1, 1});
    // Puts the clip in the cache under a path, so a state can name it like one loaded from a file.
    // The cache takes ownership.
    Resources::Add("Anim/Procedural", std::move(clip));
    animator->states = {{"Pose", "Anim/Procedural"}};
    LogCapture log;
    animator->Rebind();
    animator->Advance(0);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(Find("Hips/Arm.R/Finger.R")->localPosition(), Vector3(0, 0, 1));
    EXPECT_EQ(Find("Hips/Spine/Spine.002/Head/Head_end")->localScale(), Vector3(3, 3, 3));
    // The missing bone costs only its own track; the three checks above show that the others still
    // move.
    EXPECT_TRUE(log.Contains("clip 'Anim/Procedural' animates 'Tail', which is not below it"));
}

TEST_F(AnimPlayback, UnknownStatesAndLayersAreReportedAndIgnored) {
    animator->Play("Jump");
    LogCapture log;
    animator->Play("Swim");
    animator->CrossFade("Swim", 0.2f);
    // Only the layer is wrong here. The state exists, yet Jump must go on playing.
    animator->Play("Idle", 1);
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->HasState("Swim"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("Play of unknown state 'Swim'"));
    EXPECT_TRUE(log.Contains("only layer 0 exists"));
}

TEST_F(AnimPlayback, ClipLengthsByStateOrClipName) {
    // This state's clip cannot be loaded, so it has neither a length nor a place in the list of
    // clips.
    animator->states.push_back({"Lost", "Anim/DoesNotExist"});
    animator->Rebind();
    struct Case {
        const char* name;
        std::optional<float> length;
    };
    // "Idle" is a state and "Breathing" the name of the clip it plays, so both find the same
    // length. No value, rather than 0, means that nothing was found.
    const Case cases[] = {
        {"Idle", 1.0f}, {"Breathing", 1.0f}, {"PoseB", 2.0f},
        {"Step", 0.1f}, {"Lost", std::nullopt},  {"Swim", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(animator->GetClipLength(c.name), c.length) << c.name;

    std::vector<std::string> names;
    // The clips come in the order of the states that use them.
    for (AnimationClip* clip : animator->runtimeClips()) names.push_back(clip->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Breathing", "Jump", "PoseA", "PoseB", "PoseC", "Talk", "Cue", "Step"}))
        << "Talk is used by two states and listed once";
}

// ---- cross-fades --------------------------------------------------------------------------

class AnimCrossFade : public AnimTest {};

TEST_F(AnimCrossFade, HalfWayBlendsThePosesAndTheNewStateTakesOver) {
    // PoseA: Hips y 1, arm 0, head 40 degrees. PoseB (2 s long): Hips y 3, arm 90, head not animated.
    const std::pair<const char*, std::function<void(Animator*, int)>> fades[] = {
        {"CrossFade, half of PoseA's 1 s",
         [](Animator* a, int frame) {
             // The duration is a fraction of the state being left. PoseA lasts 1 s, so 0.5 means
             // 0.5 s, or 30 frames.
             if (frame == 0) a->CrossFade("PoseB", 0.5f);
         }},
        {"CrossFadeInFixedTime 0.5 s",
         [](Animator* a, int frame) {
             // Here the duration is in seconds, whatever the length of the clip.
             if (frame == 0) a->CrossFadeInFixedTime("PoseB", 0.5f);
         }},
        {"CrossFade every frame", [](Animator* a, int) { a->CrossFade("PoseB", 0.5f); }},
    };
    for (const auto& [what, fade] : fades) {
        // From the second round on the animator is still in PoseB, so each round goes back to the
        // start of PoseA.
        animator->Play("PoseA", 0, 0);
        Frames(3);
        for (int frame = 0; frame < 15; ++frame) {
            // The third way asks again on every frame. A request for the state already fading in
            // must leave the fade alone; if it began anew each time, the fade would never get
            // half-way.
            fade(animator, frame);
            Frames(1);
        }
        // After 15 of 30 frames both poses weigh one half: y is (1 + 3) / 2 = 2 and the arm is at
        // 90 / 2 = 45 degrees. The head blends from 40 degrees toward its rest pose, as PoseB has
        // no track for it.
        EXPECT_TRUE(Near(Hips(), {0, 2, 0})) << what;
        EXPECT_TRUE(Near(ArmR(), {0, 0, 45})) << what;
        EXPECT_TRUE(Near(Head(), {0, 20, 0})) << what << ": half-way back to rest";
        EXPECT_TRUE(animator->IsInTransition()) << what;
        // Until the fade ends, the state being left is still the current one.
        EXPECT_EQ(animator->GetCurrentStateName(), "PoseA") << what;
        EXPECT_EQ(animator->GetNextStateName(), "PoseB") << what;

        // 15 + 16 = 31 frames, one past the end of the fade. PoseB has been running since the fade
        // began, so its time is 31/60 s of its 2 s.
        Frames(16);
        EXPECT_FALSE(animator->IsInTransition()) << what;
        EXPECT_TRUE(animator->IsInState("PoseB")) << what;
        EXPECT_NEAR(animator->GetNormalizedTime(), 31.0f / 60 / 2, 1e-3f) << what << ": it played during the fade";
        EXPECT_TRUE(Near(Hips(), {0, 3, 0})) << what;
        EXPECT_TRUE(Near(Head(), {0, 0, 0})) << what;
    }
}

TEST_F(AnimCrossFade, InterruptingFadesOnFromThePoseShown) {
    animator->Play("PoseA");
    Frames(1);
    animator->CrossFadeInFixedTime("PoseB", 0.5f);
    Frames(15);
    ASSERT_TRUE(Near(Hips(), {0, 2, 0}));
    // Interrupts the fade half-way, with the Hips at y 2. The new fade has to start from that
    // blended pose; starting from PoseB's own y 3 would make the bone jump.
    animator->CrossFadeInFixedTime("PoseC", 0.5f);
    Frames(1);
    EXPECT_TRUE(Near(Hips(), {0, 2 - 3.0f / 30, 0})) << "one frame of thirty from y 2 toward y -1";
    // PoseB counts as the current state although it had only faded in half-way.
    EXPECT_EQ(animator->GetCurrentStateName(), "PoseB");
    EXPECT_EQ(animator->GetNextStateName(), "PoseC");
    Frames(30);
    EXPECT_TRUE(animator->IsInState("PoseC"));
    EXPECT_TRUE(Near(Hips(), {0, -1, 0}));
    EXPECT_TRUE(Near(ArmR(), {0, 0, 0})) << "PoseC does not animate the arm: back to rest";
}

TEST_F(AnimCrossFade, PlayCancelsAFadeAndAZeroDurationSwitchesAtOnce) {
    animator->Play("PoseA");
    Frames(1);
    animator->CrossFadeInFixedTime("PoseB", 0.5f);
    Frames(5);
    // The switch is immediate: one frame later the pose is PoseC's alone, with nothing left of the
    // blend.
    animator->Play("PoseC");
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(Near(Hips(), {0, -1, 0}));

    animator->CrossFade("PoseB", 0);
    // Checked without running a frame, since a fade of no length must be complete when the call
    // returns.
    EXPECT_TRUE(animator->IsInState("PoseB"));
    EXPECT_FALSE(animator->IsInTransition());
}

// ---- events -------------------------------------------------------------------------------

class AnimEvents : public AnimTest {};

TEST_F(AnimEvents, FireOncePerCrossingOnEveryLoopWithTheirArgument) {
    Subtitles* subtitles = root->AddComponent<Subtitles>();
    LogCapture log;
    animator->Play("Talk");  // 0.5 s loop: volume at 0.1, talk at 0.25, an unreceived one at 0.3, count at 0.4
    // 60 frames are 1 s, two loops, so each event is crossed twice.
    Frames(60);
    EXPECT_EQ(talker->calls, (std::vector<std::string>{"volume 0.75", "talk hello", "count 3", "volume 0.75",
                                                       "talk hello", "count 3"}));
    EXPECT_EQ(subtitles->lines, (std::vector<std::string>{"hello", "hello"})) << "every receiver on the object";
    // The unreceived event is crossed in both loops, yet one warning is enough.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "an event nobody receives is reported once";
    EXPECT_TRUE(log.Contains("animation event 'Nobody' has no receiver"));
}

TEST_F(AnimEvents, OneShotFiresEachOnceIncludingItsStartAndEnd) {
    animator->Play("Cue");  // one-shot, 1 s: cue 0 at 0 s, cue 1 at 1 s
    // 120 frames are 2 s. The event at 0 s fires although no time before it was crossed, and the
    // one at 1 s fires once although the clip then holds its end for another second.
    Frames(120);
    EXPECT_EQ(talker->calls, (std::vector<std::string>{"cue 0", "cue 1"}));

    talker->calls.clear();
    animator->Play("TalkOnce");  // Talk with its loop turned off by the state
    // The shared clip loops by itself; with the state's flag off, its events come once in 2 s
    // instead of four times.
    Frames(120);
    EXPECT_EQ(talker->calls, (std::vector<std::string>{"volume 0.75", "talk hello", "count 3"}));
}

TEST_F(AnimEvents, ALongFrameFiresEveryCrossingItSpans) {
    animator->Play("Step");  // 0.1 s loop, a step at 0.05
    // One frame of 0.3 s crosses the step at 0.05, 0.15 and 0.25 s. Looking only at where the
    // frame ends would lose the earlier ones.
    engine.Run(1, 0.3);
    EXPECT_EQ(talker->calls.size(), 3u);
}

TEST_F(AnimEvents, NoneFromTheStateFadingOut) {
    animator->Play("Talk");
    Frames(12);  // 0.2 s: the volume event has fired
    ASSERT_EQ(talker->calls, (std::vector<std::string>{"volume 0.75"}));
    animator->CrossFadeInFixedTime("PoseB", 0.5f);  // Talk runs on to 0.7 s while it fades out
    // 40 frames outlast the 30-frame fade. Talk passes its talk, count and next volume events
    // while fading out, and none of them may reach the receiver.
    Frames(40);
    EXPECT_EQ(talker->calls.size(), 1u);

    animator->CrossFadeInFixedTime("Talk", 0.5f);  // the state fading in does send its events
    // 18 frames are 0.3 s, so Talk, started again from 0, passes volume and talk but not count at
    // 0.4 s. The fade takes 30 frames, so these calls come while it is still under way.
    Frames(18);
    EXPECT_EQ(talker->calls, (std::vector<std::string>{"volume 0.75", "volume 0.75", "talk hello"}));
}

// ---- files --------------------------------------------------------------------------------

class AnimSerial : public AnimTest {};

TEST_F(AnimSerial, AnimatorFromASceneNodeAndItsClone) {
    // The animator's speed of 2 and the state's 0.5 cancel out, so Jump plays at normal speed and
    // 75 frames bring it to 1.25.
    Json node = Json::parse(R"({
        "name": "Dancer",
        "components": [{"type": "Animator", "defaultState": "Jump", "speed": 2,
                        "states": [{"name": "Idle", "clip": "Anim/Idle"},
                                   {"name": "Jump", "clip": "Anim/Jump", "speed": 0.5, "loop": true}]}],
        "children": [{"name": "Hips", "transform": {"position": [0, 1, 0]}}]
    })");
    GameObject* dancer = ObjectIO::ReadObject(node, "inline", {});
    ASSERT_NE(dancer, nullptr);
    Animator* loaded = dancer->GetComponent<Animator>();
    ASSERT_NE(loaded, nullptr);
    Frames(75);
    EXPECT_TRUE(loaded->IsInState("Jump"));
    EXPECT_NEAR(loaded->GetNormalizedTime(), 1.25f, 1e-4f);
    EXPECT_TRUE(Near(dancer->transform()->Find("Hips")->localPosition(), {0, 1.5f, 0}))
        << "the state's loop flag wraps the one-shot clip";

    // Cloning a component copies its whole object and returns the matching component of the copy.
    Animator* clone = Instantiate(loaded);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->defaultState, "Jump");
    EXPECT_EQ(clone->speed, 2);
    ASSERT_EQ(clone->states.size(), 2u);
    EXPECT_EQ(clone->states[1].speed, 0.5f);
    EXPECT_EQ(clone->states[1].loop, std::optional<bool>(true));
    // An unset flag has to stay unset in the copy, because it means that the clip's own loop
    // setting applies; false would turn Idle into a one-shot.
    EXPECT_EQ(clone->states[0].loop, std::nullopt);
}
