// The one-finger input API fed by platform events, and the scripted source that makes them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"

using namespace engine;

namespace {
// The pointer id defaults to 0, so tests with a single finger can leave it out.
PlatformEvent Pointer(PlatformEventType type, float x, float y, int id = 0) {
    PlatformEvent e;
    e.type = type;
    e.position = {x, y};
    e.pointerId = id;
    return e;
}
PlatformEvent Down(float x, float y, int id = 0) { return Pointer(PlatformEventType::PointerDown, x, y, id); }
PlatformEvent Move(float x, float y, int id = 0) { return Pointer(PlatformEventType::PointerMove, x, y, id); }
PlatformEvent Up(float x, float y, int id = 0) { return Pointer(PlatformEventType::PointerUp, x, y, id); }
PlatformEvent Of(PlatformEventType type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // Input, AppLifecycle and Screen keep static state that outlives a test. It is reset before
    // and after each one, so that no test depends on which ran earlier.
    InputTest() {
        Input::Reset();
        AppLifecycle::Reset();
        Screen::Reset();
    }
    ~InputTest() override {
        Input::Reset();
        AppLifecycle::Reset();
        Screen::Reset();
    }
    // A call without events is still a frame: it ends the one-frame states such as "button went
    // down".
    static void Frame(std::vector<PlatformEvent> events = {}) { Input::BeginFrame(events); }
};
}  // namespace

TEST_F(InputTest, PressAndReleaseInOneFrameBothRegister) {
    Frame({Down(10, 20), Up(12, 22)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The finger is already up when the frame's events have been handled, yet the button reads as
    // held for this frame. Code that polls just GetMouseButton would otherwise miss a quick tap.
    EXPECT_TRUE(Input::GetMouseButton(0)) << "a press is visible in its frame";
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 22, 0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 22, 0)) << "the last position stays";
}

TEST_F(InputTest, HeldButtonReportsDownOnceAndUpOnce) {
    Frame({Down(5, 5)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A move keeps the button held and updates the position, but is not a new press.
    Frame({Move(8, 9)});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(8, 9, 0));
    Frame({Up(8, 9)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TouchShowsEveryPhaseOnePerFrame) {
    // One frame of input and the touch expected after it. With 0 touches the other expectations
    // are not looked at.
    struct Step {
        std::vector<PlatformEvent> events;
        int touches;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // The rows build on each other and must stay in order. Moves within a frame are merged: from
    // (10,10) over (15,10) to (20,12) gives one Moved with delta (10,2). A release can carry
    // movement too: from (20,12) to (21,12) gives Ended with delta (1,0). A touch shows one phase
    // per frame, so a tap that fits into one frame is spread over two.
    const std::vector<Step> steps = {
        {{Down(10, 10)}, 1, TouchPhase::Began, {10, 10}, {0, 0}},
        {{Move(15, 10), Move(20, 12)}, 1, TouchPhase::Moved, {20, 12}, {10, 2}},
        {{}, 1, TouchPhase::Stationary, {20, 12}, {0, 0}},
        {{Up(21, 12)}, 1, TouchPhase::Ended, {21, 12}, {1, 0}},
        {{}, 0, {}, {}, {}},
        // Down and up in one frame: Began now, Ended next frame.
        {{Down(50, 60), Up(50, 60)}, 1, TouchPhase::Began, {50, 60}, {0, 0}},
        {{}, 1, TouchPhase::Ended, {50, 60}, {0, 0}},
        // A second tap inside the frame of the first's end waits its turn.
        {{Down(70, 70), Up(70, 70)}, 1, TouchPhase::Began, {70, 70}, {0, 0}},
        {{Down(80, 80)}, 1, TouchPhase::Ended, {70, 70}, {0, 0}},
        {{}, 1, TouchPhase::Began, {80, 80}, {0, 0}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        Frame(steps[i].events);
        // Fatal on a mismatch, because GetTouch(0) below needs a touch to exist.
        ASSERT_EQ(Input::touchCount(), steps[i].touches);
        if (steps[i].touches == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, steps[i].phase);
        EXPECT_EQ(t.position, steps[i].position);
        EXPECT_EQ(t.deltaPosition, steps[i].delta);
    }
}

TEST_F(InputTest, OnlyTheFirstFingerIsTrackedAndStrayEventsAreDropped) {
    Frame({Up(1, 1), Move(2, 2)});  // no press: nothing happened
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::pointerEvents().empty());
    // Finger 0 went down first and owns the input until it lifts. The press and the move of finger
    // 1 are dropped, which leaves one pointer event.
    Frame({Down(10, 10, 0), Down(90, 90, 1), Move(95, 95, 1)});
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    // The release of finger 1 comes first and must not end the press; the position below shows
    // that the release of finger 0 did.
    Frame({Up(95, 95, 1), Up(11, 11, 0)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].position, Vector2(11, 11));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, GetTouchOutOfRangeIsReported) {
    LogCapture log;
    // No frame has brought a touch, so even index 0 is out of range. The call logs the index and
    // returns a touch at the origin.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, Vector2(0, 0));
    EXPECT_TRUE(log.Contains("GetTouch(0)"));
}

TEST_F(InputTest, BackFocusPauseAndResize) {
    std::vector<bool> focus, pause;
    // The listeners record each announcement in order, so that repeated or missing ones show up in
    // the comparison below.
    EventHandle f = AppLifecycle::onFocus().Add([&](bool v) { focus.push_back(v); });
    EventHandle p = AppLifecycle::onPause().Add([&](bool v) { pause.push_back(v); });
    PlatformEvent resized = Of(PlatformEventType::Resized);
    resized.size = {720, 1280};
    // FocusLost is sent twice to show that listeners hear of changes and not of events. The resize
    // travels in the same list and ends up in Screen.
    Frame({Of(PlatformEventType::Back), Of(PlatformEventType::FocusLost), Of(PlatformEventType::FocusLost),
           Of(PlatformEventType::Pause), resized});
    // The back event is read as the Escape key, and the down state lasts for one frame.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(AppLifecycle::hasFocus());
    EXPECT_TRUE(AppLifecycle::isPaused());
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    Frame({Of(PlatformEventType::Resume), Of(PlatformEventType::FocusGained)});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(focus, (std::vector<bool>{false, true})) << "a repeated state is not announced again";
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));
    // The lambdas refer to the local vectors, while the events they are added to are static. Left
    // in place, they would be called with dangling references.
    AppLifecycle::onFocus().Remove(f);
    AppLifecycle::onPause().Remove(p);
}

TEST_F(InputTest, ScreenRejectsDegenerateValues) {
    LogCapture log;
    // Both zero and a negative size become 1, so width and height stay usable as divisors.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    // A dpi of 0 is replaced by the default and reported.
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::dpi(), Screen::DEFAULT_DPI);
    EXPECT_TRUE(log.Contains("dpi"));
}

namespace {
// "D x,y", "M x,y", "U x,y", "B" (back pressed), "b" (released) per event, frames separated by " | ".
std::string Describe(const std::vector<PlatformEvent>& events) {
    std::string out;
    for (const PlatformEvent& e : events) {
        if (!out.empty()) out += ' ';
        // The last branch takes in every other type, so an unexpected event would also appear as
        // 'b'.
        char kind = e.type == PlatformEventType::PointerDown ? 'D'
                    : e.type == PlatformEventType::PointerMove ? 'M'
                    : e.type == PlatformEventType::PointerUp   ? 'U'
                    : e.type == PlatformEventType::Back        ? 'B'
                                                                : 'b';
        out += kind;
        // The g format drops trailing zeros, so 5.0 is written as 5.
        if (kind != 'B' && kind != 'b') out += fmt::format(" {:g},{:g}", e.position.x, e.position.y);
    }
    return out;
}
std::string Play(ScriptedInput& script, int frames, double dt = 1.0 / 60.0) {
    std::string out;
    // A frame without events adds nothing between its separators. A back press, an empty frame,
    // another back press and a last empty frame give "B b |  | B b | ".
    for (int i = 0; i < frames; ++i) out += (i ? " | " : "") + Describe(script.NextFrame(dt));
    return out;
}
}  // namespace

TEST_F(InputTest, ScriptedActionsHappenInTheirFrames) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> build;
        int frames;
        const char* expected;
    };
    // Actions without a wait between them share a frame. The drag covers (30,60) in 3 frames, so
    // each step is (10,20): the first falls into the frame of the press, the last into that of the
    // release. Most cases play one frame more than they need, to show that nothing follows.
    const Case cases[] = {
        {"tap: release one frame later", [](ScriptedInput& s) { s.Tap({5, 6}); }, 3, "D 5,6 | U 5,6 | "},
        {"press and release in one frame", [](ScriptedInput& s) { s.Press({1, 2}).Release(); }, 2, "D 1,2 U 1,2 | "},
        {"frame wait", [](ScriptedInput& s) { s.Back().WaitFrames(2).Back(); }, 4, "B b |  | B b | "},
        {"held back", [](ScriptedInput& s) { s.PressBack().WaitFrames(1).ReleaseBack(); }, 3, "B | b | "},
        {"drag over frames ends on the target",
         [](ScriptedInput& s) { s.Press({0, 0}).DragTo({30, 60}, 3).Release(); }, 4,
         "D 0,0 M 10,20 | M 20,40 | M 30,60 U 30,60 | "},
        {"moves follow the press", [](ScriptedInput& s) { s.Press({0, 0}).MoveTo({4, 4}).WaitFrames(1).Release(); }, 2,
         "D 0,0 M 4,4 | U 4,4"},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        c.build(script);
        EXPECT_EQ(Play(script, c.frames), c.expected) << c.what;
        // The frame count of each case must be enough to play the whole script.
        EXPECT_TRUE(script.finished()) << c.what;
    }
}

TEST_F(InputTest, ScriptedSecondsCountFromTheFrameAfterTheWaitBegins) {
    ScriptedInput script;
    // The first Back comes out in frame 0, where the wait begins without counting that frame's
    // time. Half a second at 1/60 s is 30 frames, so the second Back is due in frame 30. Adding
    // 1/60 thirty times need not give exactly 0.5, so a strict comparison could come out a frame
    // late.
    script.Back().WaitSeconds(0.5).Back();
    int frame = 0, second = -1;
    // The limit of 40 frames ends the loop if the second Back never comes; second then stays at -1
    // and the check fails.
    for (; frame < 40 && second < 0; ++frame) {
        std::vector<PlatformEvent> events = script.NextFrame(1.0 / 60.0);
        // Frame 0 holds the first Back and must not be taken for the second.
        if (frame > 0 && !events.empty()) second = frame;
    }
    EXPECT_EQ(second, 30) << "30 frames of 1/60 s, despite rounding";
    ScriptedInput slow;
    slow.WaitSeconds(0.25).Back();
    // With frames of 0.2 s the time counted is 0 in the first, 0.2 in the second and 0.4 in the
    // third, which is the first to reach 0.25.
    EXPECT_EQ(Play(slow, 3, 0.2), " |  | B b") << "the first frame past the time";
}

TEST_F(InputTest, ScriptedMisuseIsReportedAndSkipped) {
    LogCapture log;
    ScriptedInput script;
    // Three actions do not fit the state of the finger: a release and a move without a press, and
    // a press while one is held. Each costs a warning and is skipped, so the rest plays as a press
    // and release at (2,2).
    script.Release().MoveTo({1, 1}).Press({2, 2}).Press({3, 3}).Release();
    EXPECT_EQ(Play(script, 1), "D 2,2 U 2,2");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(InputTest, ScriptedTapDrivesTheSamePathAsAFinger) {
    ScriptedInput script;
    script.Tap({100, 200});
    Input::BeginFrame(script.NextFrame(1.0 / 60.0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Tap releases one frame after its press, so this second frame holds just the release.
    Input::BeginFrame(script.NextFrame(1.0 / 60.0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
}

TEST(InputFocus, AFingerHeldWhenFocusIsLostIsReleasedSoTheNextPressCounts) {
    // This test does not use the fixture, so it has to reset the static input itself, here and at
    // the end.
    Input::Reset();
    auto event = [](PlatformEventType type, float x = 0) {
        PlatformEvent e;
        e.type = type;
        e.position = {x, 10};
        return e;
    };
    std::vector<PlatformEvent> frame{event(PlatformEventType::PointerDown, 5)};
    Input::BeginFrame(frame);
    // No PointerUp is sent: losing the focus must itself release the finger.
    frame = {event(PlatformEventType::FocusLost)};
    Input::BeginFrame(frame);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The new press has the same pointer id as the old one. If that finger still counted as held,
    // this press would be dropped and the position would stay at 5.
    frame = {event(PlatformEventType::FocusGained), event(PlatformEventType::PointerDown, 20)};
    Input::BeginFrame(frame);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "not taken for a second finger";
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 20);
    Input::Reset();
}

TEST(InputBackKey, HeldFromPressToReleaseAndDroppedWithTheFocus) {
    Input::Reset();
    auto of = [](PlatformEventType type) {
        PlatformEvent e;
        e.type = type;
        return e;
    };
    std::vector<PlatformEvent> frame{of(PlatformEventType::Back)};
    Input::BeginFrame(frame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // An empty frame ends the down state but not the held state, which lasts until BackReleased or
    // the loss of focus.
    Input::BeginFrame({});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "still held";
    frame = {of(PlatformEventType::BackReleased)};
    Input::BeginFrame(frame);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // As with the mouse button, a press and release within one frame still read as held for that
    // frame.
    frame = {of(PlatformEventType::Back), of(PlatformEventType::BackReleased)};
    Input::BeginFrame(frame);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape)) << "a press within the frame shows";
    frame = {of(PlatformEventType::Back)};
    Input::BeginFrame(frame);
    // The key is held again at this point, and no BackReleased follows; the loss of focus alone
    // has to let go of it.
    frame = {of(PlatformEventType::FocusLost)};
    Input::BeginFrame(frame);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::Reset();
}
