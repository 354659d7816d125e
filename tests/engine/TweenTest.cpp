// TweenManager: timing, loops, callbacks, kills, handles, time scale and dead targets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Counts the callbacks of one tween.
struct Calls {
    int start = 0, update = 0, complete = 0, kill = 0;
    // The lambdas keep the address of this object, so it must stay in place and outlive the
    // tween's last callback. The tween is taken by reference, so a named handle is needed, and the
    // same chain is handed back.
    Tween& Watch(Tween& t) {
        return t.OnStart([this] { ++start; })
            .OnUpdate([this] { ++update; })
            .OnComplete([this] { ++complete; })
            .OnKill([this] { ++kill; });
    }
};

class TweenTest : public ::testing::Test {
protected:
    // The clock is global state, so it is reset both before and after each test; otherwise a time
    // scale set by one test would carry over into the next.
    TweenTest() { Time::Reset(); }
    ~TweenTest() override { Time::Reset(); }
    // Passes one step as both scaled and unscaled time, bypassing the engine clock and its time
    // scale.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
    }
    // A frame on the engine clock, so the time scale applies.
    void ClockFrames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Must come before the update, which reads the deltas that this call sets.
            Time::BeginFrame(dt);
            tweens.Update(Time::deltaTime(), Time::unscaledDeltaTime());
        }
    }
    // Linear easing keeps expected values proportional to the time played, which makes them easy
    // to work out by hand.
    Tween Linear(float* value, float to, float duration) {
        return Tweens::To(value, to, duration).SetEase(Ease::Linear);
    }

    World world;
    TweenManager tweens;
};
}  // namespace

TEST_F(TweenTest, EndsExactlyOnTheFrameTheClockReachesTheDuration) {
    // 50 x 0.02f sums to a hair under 1 s in floating point; it must still end on frame 50.
    struct Row {
        float dt;
        int frames;
    };
    // The last row doesn't divide the duration: three frames reach 0.9 s and the fourth 1.2 s, so
    // it also checks that overshooting is clamped to the target.
    for (Row row : {Row{1 / 60.0f, 60}, Row{0.02f, 50}, Row{0.1f, 10}, Row{0.25f, 4}, Row{0.3f, 4}}) {
        SCOPED_TRACE(row.dt);
        Transform* t = GameObject::Create("mover")->transform();
        Calls calls;
        Tween tween = Tweens::Move(t, Vector3(10, -4, 2), 1.0f).SetEase(Ease::Linear);
        calls.Watch(tween);
        Frames(row.frames - 1, row.dt);
        // One frame before the end the target must not have been reached, which catches a rounding
        // allowance generous enough to finish a frame early.
        EXPECT_NE(t->position(), Vector3(10, -4, 2));
        EXPECT_EQ(calls.complete, 0);
        EXPECT_TRUE(tween.IsActive());
        Frames(1, row.dt);
        EXPECT_EQ(t->position(), Vector3(10, -4, 2));
        EXPECT_EQ(calls.complete, 1);
        EXPECT_EQ(calls.kill, 1);
        EXPECT_EQ(calls.start, 1);
        // OnUpdate also fires on the frame that completes, so its count equals the number of
        // frames.
        EXPECT_EQ(calls.update, row.frames);
        EXPECT_FALSE(tween.IsActive());
        // Further frames must not fire the callbacks of a finished tween again.
        Frames(3, row.dt);
        EXPECT_EQ(calls.complete, 1);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float v = 0;
    Tweens::To(&v, 1, 1.0f);
    Frames(2, 0.25f);
    // OutQuad is 1 - (1 - x)^2, so at half time it gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndItsRemainderCountsAsPlayTime) {
    float v = 2;
    Calls calls;
    Tween tween = Linear(&v, 6, 1.0f).SetDelay(0.6f);
    calls.Watch(tween);
    Frames(2, 0.25f);  // 0.5 s: still waiting
    EXPECT_EQ(v, 2);
    EXPECT_EQ(calls.start, 0);
    Frames(1, 0.25f);  // 0.75 s: 0.15 s played
    EXPECT_EQ(calls.start, 1);
    EXPECT_NEAR(v, 2 + 4 * 0.15f, 1e-5f);
    // Elapsed counts play time only; the 0.6 s of delay is left out.
    EXPECT_NEAR(tween.Elapsed(), 0.15f, 1e-5f);
    Frames(3, 0.25f);  // 1.5 s: 0.9 s played
    EXPECT_EQ(calls.complete, 0);
    // Play ends at 0.6 + 1 = 1.6 s, between the frames at 1.5 s and 1.75 s.
    Frames(1, 0.25f);
    EXPECT_EQ(v, 6);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Row {
        LoopType type;
        int loops;
        std::vector<float> expected;  // value after each 0.5 s, 0 -> 1 over 1 s, linear
        int completeFrame;            // frame (1-based) OnComplete fires on
    };
    // On an inner loop boundary Restart already shows the next loop's 0, while the final loop
    // stops on its end value 1. Yoyo ends on 0 after an even number of loops and on 1 after an odd
    // one. Incremental starts each loop where the last ended, so three loops reach 3. A loop count
    // of 0 plays once, just like 1.
    const Row rows[] = {
        {LoopType::Restart, 3, {0.5f, 0, 0.5f, 0, 0.5f, 1, 1}, 6},
        {LoopType::Yoyo, 2, {0.5f, 1, 0.5f, 0, 0}, 4},
        {LoopType::Yoyo, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}, 6},
        {LoopType::Incremental, 3, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3}, 6},
        {LoopType::Restart, 1, {0.5f, 1}, 2},
        {LoopType::Restart, 0, {0.5f, 1}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << int(row.type) << " loops " << row.loops);
        float v = 0;
        Calls calls;
        Tween tween = Linear(&v, 1, 1.0f).SetLoops(row.loops, row.type);
        calls.Watch(tween);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            Frames(1, 0.5f);
            EXPECT_NEAR(v, row.expected[i], 1e-5f) << "after frame " << i + 1;
            // Expects 0 before the completing frame and 1 from then on, so firing early, late or
            // twice all fail. The rows with an extra entry also step past the end.
            EXPECT_EQ(calls.complete, int(i + 1) >= row.completeFrame ? 1 : 0) << "after frame " << i + 1;
        }
        // OnStart belongs to the whole tween, not to each loop.
        EXPECT_EQ(calls.start, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
    float v = 0;
    Calls calls;
    Tween tween = Linear(&v, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    calls.Watch(tween);
    Frames(41, 0.25f);  // 10.25 s: 20.5 loops, going forward again
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    // An endless tween has no end to jump to, so this call has to leave it running.
    tween.Complete();
    EXPECT_TRUE(tween.IsActive());
    // By default the duration covers all loops, hence infinity here; passing false asks for a
    // single loop.
    EXPECT_EQ(tween.Duration(), INFINITY);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
    // Kill(complete) cannot complete it either: killed, OnKill only.
    tween.Kill(true);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(calls.kill, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    float v = 0;
    Calls calls;
    Tween tween = Tweens::To(&v, 5, 0.0f);
    calls.Watch(tween);
    bool fired = false;
    // A delayed call of zero length follows the same rule: it waits for the next step and isn't
    // run on the spot.
    Tweens::DelayedCall(0, [&] { fired = true; });
    Tweens::To(&v, 5, -1.0f);  // a negative duration counts as zero
    EXPECT_EQ(v, 0);  // nothing happens before the first step
    Frames(1, 0.0f);  // even a zero-length frame
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(fired);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.update, 1);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.kill, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetAndIdFiresNoCompletionUnlessAsked) {
    // Never read as numbers; their addresses are the keys to kill by.
    int a = 0, b = 0;  // targets
    float va = 0, va2 = 0, vb = 0, vc = 0;
    Calls ca, ca2, cb, cc;
    // SetTarget replaces the default target, the float's address. The id "menu" is shared with a
    // tween of another target, so killing by target and killing by id pick different sets.
    Tween ta = Linear(&va, 1, 1.0f).SetTarget(&a).SetId("menu");
    Tween ta2 = Linear(&va2, 1, 1.0f).SetTarget(&a);
    Tween tb = Linear(&vb, 1, 1.0f).SetTarget(&b).SetId(7);
    Tween tc = Linear(&vc, 1, 1.0f).SetId("menu");
    ca.Watch(ta);
    ca2.Watch(ta2);
    cb.Watch(tb);
    cc.Watch(tc);
    Frames(1, 0.25f);
    EXPECT_TRUE(tweens.IsTweening(&a));
    EXPECT_TRUE(tweens.IsTweening(&vc));  // a float tween's default target is the float

    // Returns how many tweens were killed: both with target a, whatever their ids.
    EXPECT_EQ(tweens.Kill(&a), 2);
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_EQ(ca.kill, 1);
    EXPECT_EQ(ca.complete, 0);
    EXPECT_EQ(tweens.KillById("menu"), 1);  // ta is gone already: only tc
    // The second argument asks for completion first, so the value jumps from 0.25 to 1 and
    // OnComplete fires before the tween is gone.
    EXPECT_EQ(tweens.KillById(7, true), 1);
    EXPECT_EQ(vb, 1);  // completed: sent to its end
    EXPECT_EQ(cb.complete, 1);
    EXPECT_EQ(cb.kill, 1);

    // Two more seconds would have finished any survivor, so values still at 0.25 prove that the
    // kills took effect.
    Frames(8, 0.25f);
    EXPECT_EQ(va, 0.25f);
    EXPECT_EQ(va2, 0.25f);
    EXPECT_EQ(vc, 0.25f);
    for (Calls* c : {&ca, &ca2, &cc}) {
        EXPECT_EQ(c->update, 1);
        EXPECT_EQ(c->complete, 0);
        EXPECT_EQ(c->kill, 1);
    }
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllAndCompleteBeforeTheFirstStep) {
    float v = 0, w = 0;
    Calls calls;
    // The delay of 5 s is still pending when Complete is called, so completing has to skip it as
    // well as the play time.
    Tween tween = Linear(&v, 3, 1.0f).SetDelay(5);
    calls.Watch(tween);
    Linear(&w, 3, 1.0f);
    tween.Complete();  // never stepped: starts, ends, in that order
    EXPECT_EQ(v, 3);
    EXPECT_EQ(calls.start, 1);
    EXPECT_EQ(calls.complete, 1);
    // Counts just the tween on w; the one completed above is no longer active.
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, StaleHandlesAreInertEvenWhenTheirSlotIsReused) {
    float v = 0, w = 0;
    Tween old = Linear(&v, 1, 0.1f);
    Frames(1, 0.1f);
    ASSERT_FALSE(old.IsActive());
    Frames(1, 0.1f);  // recycles the slot
    Tween fresh = Linear(&w, 1, 1.0f);
    // None of these may reach the new tween in the reused slot. Each setter on a dead handle still
    // returns a handle, so the chain can go on, and the callback reports a failure should it ever
    // run.
    old.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([] { ADD_FAILURE(); }).Pause();
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Elapsed(), 0);
    EXPECT_EQ(old.Duration(), 0);
    EXPECT_TRUE(fresh.IsPlaying());
    // A default-constructed handle refers to no tween and has to accept the same calls without
    // effect.
    Tween none;
    none.SetId(3).Kill(true);
    EXPECT_FALSE(none.IsActive());
    Frames(10, 0.1f);
    // Arriving on time after ten frames of 0.1 s shows that no delay, extra loop or pause leaked
    // in through the old handle.
    EXPECT_EQ(w, 1);
}

TEST_F(TweenTest, PauseFreezesTheClock) {
    float v = 0;
    Tween tween = Linear(&v, 1, 1.0f);
    Frames(1, 0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // These 2.5 s would be enough to finish the tween if the paused clock still ran.
    Frames(10, 0.25f);
    EXPECT_EQ(v, 0.25f);
    tween.Play();
    Frames(1, 0.25f);
    // Play resumes from 0.25 s, so one more frame makes 0.5; the paused time isn't caught up.
    EXPECT_EQ(v, 0.5f);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    Time::SetTimeScale(0);
    float scaled = 0, unscaled = 0;
    Linear(&scaled, 1, 0.5f);
    // SetUpdate(true) makes the tween use the unscaled delta, the second argument of Update.
    Linear(&unscaled, 1, 0.5f).SetUpdate(true);
    bool realCall = false, gameCall = false;
    // Delayed calls run on real time unless the last argument is false, which puts them on the
    // scaled clock.
    Tweens::DelayedCall(0.3f, [&] { realCall = true; });
    Tweens::DelayedCall(0.3f, [&] { gameCall = true; }, false);
    ClockFrames(5, 0.1f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    Time::SetTimeScale(2);
    // Two frames of 0.1 s at scale 2 pass the 0.3 s of the waiting call and bring the 0.5 s tween
    // to 0.4 / 0.5 = 0.8.
    ClockFrames(2, 0.1f);  // 0.4 s of game time
    EXPECT_TRUE(gameCall);
    EXPECT_NEAR(scaled, 0.8f, 1e-5f);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = go->transform();
    int writes = 0;
    Calls move, value, viaRef;
    Tween m = Tweens::Move(t, Vector3(5, 0, 0), 1.0f);
    // The target isn't what this tween writes to: it ties the tween's life to the transform. Once
    // as a raw pointer and once as a Ref, both forms must notice the destruction.
    Tween v = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f, t);
    Tween r = Tweens::To([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f, Ref<Transform>(t));
    // A paused tween doesn't play, yet it has to be dropped as well when its target dies.
    Tween paused = Tweens::Scale(t, 2.0f, 1.0f);
    move.Watch(m);
    value.Watch(v);
    viaRef.Watch(r);
    paused.Pause();
    Frames(1, 0.1f);
    EXPECT_EQ(writes, 2);
    DestroyImmediate(go);
    Frames(3, 0.1f);
    // No setter runs after the destruction: still the one write from each of the two value tweens.
    EXPECT_EQ(writes, 2);
    for (Calls* c : {&move, &value, &viaRef}) {
        EXPECT_EQ(c->update, 1);
        EXPECT_EQ(c->complete, 0);
        // OnKill stays silent too, unlike an explicit kill while the target is alive.
        EXPECT_EQ(c->kill, 0);
    }
    EXPECT_FALSE(paused.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Completing or killing a tween on a dead target is silent too.
    GameObject* other = GameObject::Create("other");
    Calls late;
    Tween l = Tweens::Move(other->transform(), Vector3(1), 1.0f);
    late.Watch(l);
    DestroyImmediate(other);
    l.Kill(true);
    EXPECT_EQ(late.complete + late.kill + late.update, 0);
}

TEST_F(TweenTest, TweensStartedOrKilledDuringUpdate) {
    float a = 0, b = 0, c = 0, d = 0;
    Calls cb;
    // Declared out here so that the callback can store the new handle and it stays valid for the
    // checks below.
    Tween tb;
    // Created before the tween that kills it, so it is stepped first and reaches 0.25 within the
    // same pass.
    Tween tc = Linear(&c, 1, 1.0f);
    Linear(&a, 1, 0.25f).OnComplete([&] {
        tb = Linear(&b, 1, 1.0f);
        cb.Watch(tb);
        tc.Kill();
    });
    Tween self = Linear(&d, 1, 1.0f);
    // The lambda captures the handle variable by reference and so can end its own tween from
    // inside the step.
    self.OnUpdate([&] { self.Kill(); });
    Frames(1, 0.25f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(cb.start, 0);  // started during the pass: waits for the next frame
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0.25f);  // stepped before the callback killed it
    EXPECT_EQ(d, 0.25f);  // wrote, then killed itself
    EXPECT_FALSE(self.IsActive());
    Frames(1, 0.25f);
    // The tween started in the callback takes its first step here, with this frame's 0.25 s and
    // nothing from the frame that created it.
    EXPECT_EQ(cb.start, 1);
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.25f);
    EXPECT_EQ(d, 0.25f);
    // An Update from inside a callback is refused.
    LogCapture log;
    // The value is at 1 and goes back to 0; the step of 0.25 s exceeds the duration, so the nested
    // call happens on the very next frame.
    Linear(&a, 0, 0.1f).OnComplete([&] { tweens.Update(1, 1); });
    Frames(1, 0.25f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TweenTest, RelativeFromSpeedBasedAndCustomCurve) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition(Vector3(2, 0, 0));
    Tweens::Move(t, Vector3(1, 1, 0), 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(4, 0.25f);
    // Relative adds the given vector to the start: (2, 0, 0) + (1, 1, 0).
    EXPECT_EQ(t->position(), Vector3(3, 1, 0));

    // From: the scale jumps to 0 at once and tweens back to where it was.
    t->SetLocalScale(Vector3(2));
    // From swaps the ends when it is called: the given 0 becomes the start and the current scale
    // of 2 the end. This is why the scale has changed before any frame runs.
    Tweens::Scale(t, 0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t->localScale(), Vector3(0));
    Frames(2, 0.25f);
    EXPECT_EQ(t->localScale(), Vector3(1));
    Frames(2, 0.25f);
    EXPECT_EQ(t->localScale(), Vector3(2));

    // Speed 4 over a distance of 6: 1.5 s.
    Tween fast = Tweens::Move(t, Vector3(3, 1, 6), 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    // The distance is measured from where the object stands when the tween starts, so until then
    // the duration reads 0.
    EXPECT_EQ(fast.Duration(), 0);  // not known before the start
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(fast.Duration(), 1.5f);
    // 0.5 s at speed 4 covers 2 of the 6 units along z.
    EXPECT_TRUE(ApproxEqual(t->position(), Vector3(3, 1, 2)));
    Frames(2, 0.5f);
    EXPECT_EQ(t->position(), Vector3(3, 1, 6));

    float v = 0;
    Tweens::To(&v, 1, 1.0f).SetEase([](float x) { return x * x * x; });
    Frames(1, 0.5f);
    // The custom function gets 0.5 and returns its cube, 0.125.
    EXPECT_FLOAT_EQ(v, 0.125f);
}

TEST_F(TweenTest, MisusedSettingsAreLoggedAndIgnored) {
    LogCapture log;
    float v = 0;
    Tween tween = Linear(&v, 1, 1.0f);
    // Neither setting fits a tween that isn't a path: one warning each.
    tween.SetPathClosed().SetLookAt(0.1f);
    // A delayed call has no start value to swap, which gives the third warning.
    Tweens::DelayedCall(1, [] {}).From();
    Frames(1, 0.5f);
    // The tween has been stepped, so its start and end are fixed; the call adds the fourth warning
    // and 0.5 stays as it is.
    tween.SetRelative();  // too late
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_EQ(v, 0.5f);
    // A null target gives one error and an inert handle instead of a crash.
    Tween none = Tweens::Move(nullptr, Vector3(1), 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A plain TEST without the fixture, whose own manager would keep Current from being null.
TEST(TweenManagerCurrent, NewestManagerIsCurrentUntilDestroyed) {
    EXPECT_EQ(TweenManager::Current(), nullptr);
    {
        TweenManager outer;
        EXPECT_EQ(TweenManager::Current(), &outer);
        {
            TweenManager inner;
            EXPECT_EQ(TweenManager::Current(), &inner);
        }
        // Destroying the inner manager makes the one before it current again.
        EXPECT_EQ(TweenManager::Current(), &outer);
    }
    LogCapture log;
    float v = 0;
    // With no manager at all, starting a tween logs an error and returns an inactive handle.
    EXPECT_FALSE(Tweens::To(&v, 1, 1.0f).IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
