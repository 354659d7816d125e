/*
 * Exercises coroutines hosted on components: when they start, wait, resume, fail and stop.
 * StartCoroutine runs a routine up to its first wait, and later steps come from the frame loop, so
 * expected counts are one for the start plus one per frame. Small routines report through pointers
 * to the test's locals, which must outlive them. Routines end by finishing, by throwing, by being
 * stopped through their host, or when the object whose member they are goes away; several tests
 * finish by checking RunningCount() for leftovers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;
using namespace enginetest;

namespace {
class Host : public Component {};

// Counts before waiting, so the counter already reads 1 when StartCoroutine returns. It never
// finishes by itself.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

// Writes the frame number on resuming; a wait that never ends leaves the caller's initial value in
// place.
Routine MarkAfter(float seconds, bool realTime, int64_t* frameDone) {
    if (realTime) co_await RealSeconds{seconds};
    else co_await Seconds{seconds};
    *frameDone = Time::frameCount();
}

// Waits once first, so the exception comes out of the frame loop and not out of StartCoroutine.
Routine Throws(bool* reached) {
    co_await NextFrame{};
    throw std::runtime_error("boom");
    *reached = true;
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child begins");
    co_await Seconds{0.1f};
    log->push_back("child ends");
}

// Takes the child by value and moves it into the await. The child does not begin until then, which
// is why "parent begins" is logged first.
Routine Parent(std::vector<std::string>* log, Routine child) {
    log->push_back("parent begins");
    co_await std::move(child);
    log->push_back("parent resumes");
}
}  // namespace

class Routines : public EngineTest {
protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(Routines, StartRunsToFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartCoroutine(CountFrames(&n));
    EXPECT_EQ(n, 1) << "runs synchronously up to the first wait";
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(Routines, GameAndRealSecondsUnderTimeScale) {
    struct Case {
        float timeScale;
        bool realTime;
        int64_t expectedFrame;  // -1: never within 120 frames
    } cases[] = {
        {1.0f, false, 30}, {1.0f, true, 30}, {0.5f, false, 60}, {0.0f, false, -1}, {0.0f, true, 30},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the frame count afresh, so the recorded frame can be
        // compared directly.
        Engine fresh;
        Host* h = GameObject::Create("h")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int64_t done = -1;
        // Half a second is 30 frames at full speed and 60 at half speed. At scale zero game time
        // stands still, while real seconds still advance by the step passed to Run.
        h->StartCoroutine(MarkAfter(0.5f, c.realTime, &done));
        fresh.Run(120, DT);
        EXPECT_EQ(done, c.expectedFrame) << "scale " << c.timeScale << " real " << c.realTime;
    }
}

TEST_F(Routines, StopAllStopsOnlyTheOwnersRoutines) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    Coroutine c = host->StartCoroutine(CountFrames(&mine));
    other->StartCoroutine(CountFrames(&theirs));
    // The handle belongs to a routine of another host, so this call must have no effect.
    other->StopCoroutine(c);
    Frames(1);
    EXPECT_EQ(mine, 2) << "another owner cannot stop it";
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(mine, 2);
    // One at the start, one in the first frame and two after the other host's routines were
    // stopped.
    EXPECT_EQ(theirs, 4);
    EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItButDisablingDoesNot) {
    int n = 0;
    host->StartCoroutine(CountFrames(&n));
    host->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(n, 2);
    host->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(n, 2);
    host->gameObject()->SetActive(true);
    int m = 0;
    host->StartCoroutine(CountFrames(&m));
    // Destroy is deferred, so the routine takes its step in the coming frame, raising m from 1 to
    // 2, before the object goes.
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(m, 2) << "ran once more in the frame of the Destroy call, then stopped";
    EXPECT_EQ(engine.world().routines().RunningCount(), 0u);
}

TEST_F(Routines, ThrowingEndsItAndItsAwaiterAndTheFrameGoesOn) {
    LogCapture log;
    bool reached = false;
    std::vector<std::string> lines;
    host->StartCoroutine(Parent(&lines, Throws(&reached)));
    int n = 0;
    host->StartCoroutine(CountFrames(&n));
    Frames(3);
    EXPECT_FALSE(reached);
    // The parent has no handler, so it ends with the child and never logs "parent resumes".
    EXPECT_EQ(lines, (std::vector<std::string>{"parent begins"}));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(n, 4);
    // The one left is the counter, which was not disturbed by the failure beside it.
    EXPECT_EQ(engine.world().routines().RunningCount(), 1u);
}

TEST_F(Routines, AwaitingAChildResumesTheParentInTheFrameTheChildEnds) {
    std::vector<std::string> lines;
    Coroutine parent = host->StartCoroutine(Parent(&lines, Child(&lines)));
    EXPECT_EQ(lines, (std::vector<std::string>{"parent begins", "child begins"}));
    // 5 frames are 0.083 s, short of the child's 0.1 s, so nothing new may be logged yet.
    Frames(5);
    EXPECT_EQ(lines.size(), 2u);
    Frames(2);  // 0.1 s at 60 fps ends on frame 6
    EXPECT_EQ(lines, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
    EXPECT_FALSE(parent.IsRunning());
}

TEST_F(Routines, StoppingTheParentStopsItsChild) {
    std::vector<std::string> lines;
    Coroutine parent = host->StartCoroutine(Parent(&lines, Child(&lines)));
    host->StopCoroutine(parent);
    // 10 frames are 0.167 s, long enough for the child to have logged its end had it survived.
    Frames(10);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(engine.world().routines().RunningCount(), 0u);
}

TEST_F(Routines, WaitUntilAndAsyncOperation) {
    bool flag = false;
    bool resumed = false;
    auto state = std::make_shared<AsyncOperationState>();
    // The operation and its copy in the routine share this state, so completing the state is seen
    // by the waiting routine.
    AsyncOperation op(state);
    bool opDone = false;
    host->StartCoroutine([](bool* flag, bool* resumed) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        *resumed = true;
    }(&flag, &resumed));
    host->StartCoroutine([](AsyncOperation op, bool* done) -> Routine {
        co_await op;
        *done = true;
    }(op, &opDone));
    Frames(3);
    EXPECT_FALSE(resumed);
    flag = true;
    AsyncOperation::Complete(*state);
    Frames(1);
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(opDone);
}

TEST_F(Routines, AThrowingPredicateEndsItsRoutineAndLaterRoutinesStillClearUp) {
    LogCapture log;
    host->StartCoroutine([]() -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }};
    }());
    Frames(2);
    EXPECT_TRUE(log.Contains("bad predicate"));
    EXPECT_EQ(engine.world().routines().RunningCount(), 0u);
    auto alive = std::make_shared<int>(0);
    // The parameter lives in the routine's frame, so the use count stays at 2 until that frame is
    // freed.
    host->StartCoroutine([](std::shared_ptr<int> keep) -> Routine { co_await NextFrame{}; }(alive));
    Frames(2);
    EXPECT_EQ(alive.use_count(), 1) << "the finished routine's frame was freed";
}

namespace {
// A rig whose ride is hosted on a long-lived manager, as the game's rides are.
class Rig : public Component {
public:
    int steps = 0;
    // Runs on the rig's own data, so its life is tied to the rig even when another component hosts
    // it.
    Routine CRMoveRoute() {
        for (;;) {
            ++steps;  // touches the rig: must not run once the rig is gone
            co_await NextFrame{};
        }
    }
};
}  // namespace

TEST_F(Routines, AMemberRoutineHostedElsewhereStopsWithItsOwnObject) {
    struct Case {
        const char* what;
        void (*act)(Rig*);
        bool stops;
    };
    // The last two cases leave the ride running: disabling does not stop routines, and the rig's
    // StopAllCoroutines covers only those the rig hosts, while this ride is on another host.
    const Case cases[] = {
        {"its object destroyed", [](Rig* r) { Destroy(r->gameObject()); }, true},
        {"its object destroyed at once", [](Rig* r) { DestroyImmediate(r->gameObject()); }, true},
        {"the component destroyed", [](Rig* r) { Destroy(r); }, true},
        {"its object deactivated", [](Rig* r) { r->gameObject()->SetActive(false); }, true},
        {"its parent deactivated", [](Rig* r) { r->transform()->parent()->gameObject()->SetActive(false); }, true},
        {"the component disabled", [](Rig* r) { r->SetEnabled(false); }, false},
        {"its own StopAllCoroutines", [](Rig* r) { r->StopAllCoroutines(); }, false},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("player");
        Rig* rig = GameObject::Create("rig", parent->transform())->AddComponent<Rig>();
        Coroutine ride = host->StartCoroutine(rig->CRMoveRoute());
        Frames(1);
        c.act(rig);
        Frames(2);  // under AddressSanitizer a ride still running on a destroyed rig is a use-after-free
        EXPECT_EQ(ride.IsRunning(), !c.stops) << c.what;
        // The rig pointer may be used only when the ride survived, as several of the stopping
        // cases have destroyed the rig. Its steps are then 1 at the start, 1 before the act and 2
        // after it.
        if (!c.stops) {
            EXPECT_EQ(rig->steps, 4) << c.what;
        }
        // Takes the rig along where it still exists, which also ends the rides that outlived the
        // act.
        DestroyImmediate(parent);
        EXPECT_FALSE(ride.IsRunning()) << c.what << ": and when the rig goes later";
    }
    EXPECT_EQ(engine.world().routines().RunningCount(), 0u);
}

TEST_F(Routines, AMemberRoutineStopsWithItsHostTooAndIsNotStartedForAnInactiveObject) {
    Rig* rig = GameObject::Create("rig")->AddComponent<Rig>();
    Coroutine ride = host->StartCoroutine(rig->CRMoveRoute());
    host->gameObject()->SetActive(false);
    // Deactivating the host stops the ride at once, with no frame in between.
    EXPECT_FALSE(ride.IsRunning());
    // The host is active again, so the refusal below can only be due to the rig.
    host->gameObject()->SetActive(true);

    LogCapture log;
    rig->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(rig->CRMoveRoute()));
    EXPECT_TRUE(log.Contains("cannot start a routine of 'rig' on 'host': its object is inactive"));
}

TEST_F(Routines, ALambdaRoutineTakesWhatItNeedsAsParameters) {
    // Capturing lambdas are refused when compiled (tests/compile_fail); parameters are copied
    // into the routine, so they outlive the statement that started it.
    std::string result;
    host->StartCoroutine([](std::string text, std::string* out) -> Routine {
        // The wait moves the read of text past the starting statement, when the temporary string
        // is gone. Without it the body would finish inside StartCoroutine and show nothing about
        // copying.
        co_await NextFrame{};
        *out = text;
    }(std::string("a text too long for the small-string buffer"), &result));
    Frames(1);
    EXPECT_EQ(result, "a text too long for the small-string buffer");
}
