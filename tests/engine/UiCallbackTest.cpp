// Saved callback lists: read from templates, calling methods registered by name, with their
// arguments, re-pointed in clones; and the listeners added in code.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace enginetest;

namespace {
// Checks that calls stored in a CallbackList find their methods by registered name, pass the right
// arguments and run before the listeners added in code. Two small components serve as receivers:
// one logs each call as text, the other counts, and they share a method name. Lists come from a
// prefab, from JSON or from AddCall, and are fired by a scripted tap, a slider change or a direct
// Invoke. Screen, Input and EventSystem are global state, which the fixture sets before each test
// and resets afterwards.
class UiTestMenu : public Component {
public:
    std::vector<std::string> calls;
    void OnClickPlay() { calls.push_back("OnClickPlay"); }
    void SetMusic(bool on) { calls.push_back(fmt::format("SetMusic({})", on)); }
    // The format {:g} drops trailing zeros, so a converted true is logged as "SetVolume(1)".
    void SetVolume(float volume) { calls.push_back(fmt::format("SetVolume({:g})", volume)); }
};
REGISTER_COMPONENT(UiTestMenu);
REGISTER_UI_METHOD(UiTestMenu, OnClickPlay);
REGISTER_UI_METHOD(UiTestMenu, SetMusic);
REGISTER_UI_METHOD(UiTestMenu, SetVolume);

// Another type answering to the same name.
class UiTestOther : public Component {
public:
    int plays = 0;
    void OnClickPlay() { ++plays; }
};
// The same name is now registered for two types, so which method runs depends on the components
// the target has.
REGISTER_UI_METHOD(UiTestOther, OnClickPlay);

class UiCallbacks : public EngineTest {
protected:
    UiCallbacks() {
        Screen::SetSize(540, 960);
        Input::Reset();
        EventSystem::Reset();
    }
    ~UiCallbacks() override {
        Input::Reset();
        EventSystem::Reset();
        Screen::Reset();
    }
    GameObject* LoadMenu() { return Instantiate(Resources::LoadPrefab("UI/Menu")); }
};
}  // namespace

TEST_F(UiCallbacks, TappedTemplateButtonCallsTheRegisteredMethodsWithTheirArguments) {
    GameObject* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    auto* controller = menu->GetComponent<UiTestMenu>();
    ScriptedInput script;
    script.Tap({270, 140});  // the button: 480 x 160 reference units, 200 above the bottom centre
    // One frame for the press and one for the release; the click comes with the second.
    for (int i = 0; i < 2; ++i) {
        Input::BeginFrame(script.NextFrame(DT));
        EventSystem::Process();
    }
    // The order matters as well: saved calls run in the order in which they are listed.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"OnClickPlay", "SetMusic(false)", "SetVolume(0.25)"}));

    // A call without an argument of its own gets the list's value.
    controller->calls.clear();
    auto* slider = menu->transform()->Find("Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The slider hands its new value to the list, and the saved SetVolume call, having no
    // argument, passes on 0.75.
    slider->SetValue(0.75f);
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"SetVolume(0.75)"}));
}

TEST_F(UiCallbacks, ClonesCallTheirOwnCopies) {
    GameObject* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    GameObject* copy = Instantiate(menu);
    ASSERT_NE(copy, nullptr);
    // Only the copy's button is fired. Had its calls kept pointing at the original, the log of the
    // original menu would fill instead.
    copy->transform()->Find("PlayButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(copy->GetComponent<UiTestMenu>()->calls.size(), 3u);
    EXPECT_TRUE(menu->GetComponent<UiTestMenu>()->calls.empty());
}

TEST_F(UiCallbacks, TheFirstComponentWithTheMethodGetsTheCallThenTheListeners) {
    GameObject* target = GameObject::Create("Target");
    // Added before the menu, so it is the first component with OnClickPlay and takes that call
    // alone; the menu's log below doesn't contain it.
    auto* other = target->AddComponent<UiTestOther>();
    auto* menu = target->AddComponent<UiTestMenu>();
    std::vector<std::string> order;
    CallbackList<bool> list;
    list.AddCall(target, "OnClickPlay");
    list.AddCall(target, "SetMusic");  // takes the list's value
    // A call's own argument wins over the list's value, and a bool is converted for a float
    // parameter: true becomes 1.
    list.AddCall(target, "SetVolume", CallArgument::Of(true));
    EventHandle first = list.AddListener([&](bool on) { order.push_back(fmt::format("listener({})", on)); });
    list.Invoke(true);
    EXPECT_EQ(other->plays, 1);
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"SetMusic(true)", "SetVolume(1)"}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener(true)"}));
    list.RemoveListener(first);
    // The saved calls still run here; just the listener is gone, so its log stays at one entry.
    list.Invoke(false);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(UiCallbacks, BrokenCallsAreReported) {
    LogCapture log;
    // A misspelt method name fails while reading, and the whole object is refused, not just the
    // one call. The message gives the path down to the entry in the list.
    EXPECT_EQ(ObjectIO::ReadObject(Json::parse(R"({"id": 1, "components": [
                  {"type": "Button", "onClick": [{"target": 1, "method": "OnClickPlya"}]}]})"),
                                   "typo", PlacementOptions{}),
              nullptr);
    EXPECT_TRUE(log.Contains("components[0].onClick[0]: no UI method 'OnClickPlya' is registered"));
    EXPECT_EQ(ObjectIO::ReadObject(Json::parse(R"({"id": 1, "components": [
                  {"type": "Button", "onClick": [{"target": 1, "method": "SetMusic", "argument": "yes"}]}]})"),
                                   "argument", PlacementOptions{}),
              nullptr);
    EXPECT_TRUE(log.Contains("expected a bool or a number"));

    // At run time: a target lacking the method, and a destroyed target, are skipped with an error.
    GameObject* bare = GameObject::Create("Bare");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* target = GameObject::Create("Target");
    auto* menu = target->AddComponent<UiTestMenu>();
    CallbackList<> list;
    list.AddCall(bare, "OnClickPlay");
    list.AddCall(gone, "OnClickPlay");
    list.AddCall(target, "OnClickPlay");
    // Destroyed after it was added, so the list holds a target that no longer exists by the time
    // it is invoked.
    DestroyImmediate(gone);
    // Drops the reading errors, so the checks below see just what Invoke reports.
    log.Clear();
    list.Invoke();
    // The good call comes last in the list, so its single entry shows that the two failures before
    // it didn't stop the run.
    EXPECT_EQ(menu->calls.size(), 1u);
    EXPECT_TRUE(log.Contains("no component of 'Bare' has that method"));
    EXPECT_TRUE(log.Contains("its target object is missing"));
}
