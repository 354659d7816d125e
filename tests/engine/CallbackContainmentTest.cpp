// One rule for every call into game code: a throw is logged with its owner and the frame goes
// on; whatever the caller counts or guards is restored.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineFixture.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CallbackList.h"

using namespace engine;
using namespace enginetest;

namespace {
// Each callback throws its own message, so a test can tell from the log which call failed. The
// registrations below let saved UI calls and animation events reach the methods by name.
class Popup : public Component {
public:
    void Close() { throw std::runtime_error("popup already closed"); }
    void Shout() { throw std::runtime_error("no voice"); }
    void OnDisable() override { throw std::runtime_error("disable broke"); }
};
REGISTER_COMPONENT(Popup);
REGISTER_UI_METHOD(Popup, Close);
REGISTER_ANIMATION_EVENT(Popup, Shout);

// A second receiver of the same animation event, after the one that throws.
class Listener : public Component {
public:
    int shouts = 0;
    void Shout() { ++shouts; }
};
REGISTER_ANIMATION_EVENT(Listener, Shout);
}  // namespace

class CallbackContainment : public EngineTest {
protected:
    // Declared in the derived fixture, so it is built after the engine and destroyed before it;
    // the log of one test never counts towards another.
    LogCapture log;
};

TEST_F(CallbackContainment, AThrowingTweenCompletionIsLoggedAndOnKillAndOtherTweensStillRun) {
    GameObject* cube = GameObject::Create("cube");
    bool killed = false;
    int others = 0;
    // The move lasts 0.1 s and ten frames at 1/60 s cover about 0.167 s, so completion falls
    // inside the run below. OnKill must still fire after OnComplete has thrown.
    Tweens::Move(cube->transform(), {1, 0, 0}, 0.1f)
        .OnComplete([] { throw std::runtime_error("reward popup gone"); })
        .OnKill([&] { killed = true; });
    Tweens::DelayedCall(0.1f, [&] { ++others; }, false);
    EXPECT_NO_THROW(Frames(10));
    EXPECT_TRUE(killed);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(log.Contains("tween OnComplete of Transform on 'cube' failed: reward popup gone"));

    // Completed from code: the manager is not left marked busy, so it goes on stepping.
    Tweens::Move(cube->transform(), {2, 0, 0}, 1).OnComplete([] { throw std::runtime_error("again"); }).Kill(true);
    Tweens::DelayedCall(0.1f, [&] { ++others; }, false);
    Frames(10);
    EXPECT_EQ(others, 2);
    EXPECT_FALSE(log.Contains("ignored"));
}

TEST_F(CallbackContainment, AThrowingEventHandlerLeavesTheEventWorkingForTheNextInvoke) {
    Event<int> changed;
    int seen = 0;
    changed.Add([](int) { throw std::runtime_error("handler broke"); });
    EventHandle counter = changed.Add([&](int v) { seen += v; });
    EXPECT_NO_THROW(changed.Invoke(1));
    EXPECT_NO_THROW(changed.Invoke(2));
    // The counter adds 1 and then 2. A sum of 3 shows that it ran on both calls, although the
    // handler added before it threw each time.
    EXPECT_EQ(seen, 3) << "the handlers after the throwing one run on both calls";
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    changed.Remove(counter);
    changed.Invoke(4);
    // Had the removal been lost, this call would have added 4 and made the sum 7.
    EXPECT_EQ(seen, 3) << "removal after a failed call takes effect";
}

TEST_F(CallbackContainment, AThrowingSavedUiCallIsLoggedWithItsComponentAndTheListenersRun) {
    GameObject* menu = GameObject::Create("WinPopup");
    menu->AddComponent<Popup>();
    CallbackList<> onClick;
    // The saved call names its method as text, which is found through the UI method registered for
    // Popup.
    onClick.AddCall(menu, "Close");
    int listened = 0;
    onClick.AddListener([&] { ++listened; });
    EXPECT_NO_THROW(onClick.Invoke());
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(log.Contains("UI callback 'Close' of Popup on 'WinPopup' failed: popup already closed"));
}

TEST_F(CallbackContainment, AThrowingAnimationEventReceiverDoesNotKeepItFromTheOthers) {
    GameObject* king = GameObject::Create("King");
    king->AddComponent<Popup>();
    auto* listener = king->AddComponent<Listener>();
    AnimationEvent shout;
    shout.functionName = "Shout";
    // The result counts a receiver that threw as well as one that returned: Popup and Listener
    // make 2. Popup was added first, so its throw comes before Listener gets its turn.
    EXPECT_EQ(AnimationEvents::Send(*king, shout), 2);
    EXPECT_EQ(listener->shouts, 1);
    EXPECT_TRUE(log.Contains("animation event 'Shout' of Popup on 'King' failed: no voice"));
}

TEST_F(CallbackContainment, AThrowingAsyncCompletionStillCompletesTheOperation) {
    auto state = std::make_shared<AsyncOperationState>();
    AsyncOperation op(state);
    op.OnCompleted([] { throw std::runtime_error("level list gone"); });
    EXPECT_NO_THROW(AsyncOperation::Complete(*state));
    // The operation must read as done even though its completion callback threw, or code waiting
    // on it would never go on.
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(log.Contains("completion of an async operation failed: level list gone"));
    EXPECT_NO_THROW(op.OnCompleted([] { throw std::runtime_error("late"); })) << "called at once when already done";
}

TEST_F(CallbackContainment, AThrowingOnDisableFromSetEnabledIsLogged) {
    auto* popup = GameObject::Create("Shop")->AddComponent<Popup>();
    EXPECT_NO_THROW(popup->SetEnabled(false));
    // The disabled state holds although OnDisable threw, so a failing callback cannot leave the
    // component active.
    EXPECT_FALSE(popup->isActiveAndEnabled());
    EXPECT_TRUE(log.Contains("OnDisable of Popup on 'Shop' failed: disable broke"));
    popup->SetEnabled(true);
}
