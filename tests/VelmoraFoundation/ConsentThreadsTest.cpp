/*
 * Drives the consent step from its start to its end, with the form answered by its own timer or by
 * scripted taps. StartConsentProgressInternal may finish inside the call, when there is nothing to
 * ask, or some frames later, which Settle runs. Completion and PopupConsentShowed are checked
 * apart: an error completes the step, so the app can go on, but leaves the mark unset. The mark
 * outlives NewRun and makes the next start skip the form.
 */
#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ConsentFormPanel.h"
#include "sdk/UmpStandIn.h"

using namespace VelmoraFoundation;
using frameworktest::DT;
using frameworktest::FrameworkTest;

namespace {
class ConsentThreads : public FrameworkTest {
protected:
    VLMConsentManager& Consent() { return VLMConsentManager::Instance(); }
};
}  // namespace

TEST_F(ConsentThreads, FormShownOnceThenSkipped) {
    bool onGameThread = false;
    Consent().StartConsentProgressInternal([&] { onGameThread = engine::IsMainThread(); });
    EXPECT_TRUE(Consent().IsConsentInProgress());
    Settle();
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_TRUE(onGameThread);
    EXPECT_TRUE(VLMData::PopupConsentShowed());
    EXPECT_EQ(sdk::ump::ConsentForm::LastAnswer(), "accept");

    NewRun();
    Consent().StartConsentProgressInternal();
    EXPECT_TRUE(Consent().IsConsentCompleted());  // skipped: complete inside the call
}

TEST_F(ConsentThreads, AnUpdateErrorFinishesAndIsRetriedNextStart) {
    Override("consent", {{"updateError", "network down"}});
    engine::LogCapture log;
    Consent().StartConsentProgressInternal();
    Settle();
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_FALSE(VLMData::PopupConsentShowed());
    EXPECT_TRUE(log.Contains("network down"));

    NewRun();
    Override("consent", {{"updateError", ""}});
    Consent().StartConsentProgressInternal();
    // Still open right after the call, which shows that the form is really asked for again: a
    // skipped one would have completed already.
    EXPECT_FALSE(Consent().IsConsentCompleted());
    Settle();
    EXPECT_TRUE(VLMData::PopupConsentShowed());
}

TEST_F(ConsentThreads, AFormErrorFinishesWithoutMarkingTheFormShown) {
    Override("consent", {{"formError", "form failed"}});
    Consent().StartConsentProgressInternal();
    Settle();
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_FALSE(VLMData::PopupConsentShowed());
}

TEST_F(ConsentThreads, AnEmptyChainCompletesInsideTheCall) {
    Consent().SetAdaptersForTests({});
    bool called = false;
    Consent().StartConsentProgressInternal([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_FALSE(Consent().IsConsentInProgress());
}

TEST_F(ConsentThreads, AHeadlessFormAnswersItselfAfterItsTime) {
    Override("consent", {{"autoAnswerSeconds", 0.5}, {"answer", "decline"}});
    Consent().StartConsentProgressInternal();
    // At 60 frames a second, 20 frames are 0.33 s, short of the 0.5 s timer; the next 20 bring it
    // to 0.67 s, past it.
    Settle(20);  // a third of a second shown
    EXPECT_FALSE(Consent().IsConsentCompleted());
    EXPECT_EQ(sdk::ump::ConsentForm::LastAnswer(), "");
    Settle(20);
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_EQ(sdk::ump::ConsentForm::LastAnswer(), "decline");
    EXPECT_TRUE(VLMData::PopupConsentShowed());  // a declined form was still shown
}

// What a person meets: the panel over everything, only its two buttons answer.
TEST_F(ConsentThreads, TheFormPanelTakesEveryTouchAndAnswersTheTappedButton) {
    using namespace engine;
    Screen::SetSize(540, 960);  // half the 1080 x 1920 reference: a pixel is two units
    Input::Reset();
    EventSystem::Reset();
    RectTransform* game = CreateUiObject("GameCanvas");
    game->gameObject()->AddComponent<Canvas>();
    game->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* under = CreateUiObject("Under", game);
    // Anchored from corner to corner, the button fills the whole canvas, so a tap that gets
    // through the panel anywhere adds to gameClicks.
    under->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    under->gameObject()->AddComponent<Image>();
    int gameClicks = 0;
    under->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });

    std::vector<std::string> answers;
    // Held by Ref because the panel destroys itself once answered, and the test then reads it as
    // null.
    Ref<sdk::ump::ConsentFormPanel> panel(sdk::ump::ConsentFormPanel::Show(
        [&](const std::string& answer) { answers.push_back(answer); }, 0, "accept", /*headless=*/false));
    ScriptedInput script;
    engine.SetScriptedInput(&script);
    script.Tap({270, 900}).WaitFrames(2).Tap({270, 480});  // the backdrop, the card's text
    engine.Run(10, DT);
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(answers.empty()) << "a windowed form waits for the person";
    ASSERT_TRUE(panel.Get());

    // The button's centre lies 215 units left of and 270 below the middle of the 1080 x 1920
    // reference, at (325, 690). Halved for this screen, that is pixel (162.5, 345).
    script.Tap({(540 - 215) / 2.0f, (960 - 270) / 2.0f});  // Decline, left of the centre
    engine.Run(4, DT);
    EXPECT_EQ(answers, std::vector<std::string>{"decline"});
    EXPECT_FALSE(panel.Get()) << "answered, the panel is gone";
    EXPECT_EQ(gameClicks, 0);

    script.Tap({270, 900});  // the game's UI is reachable again
    engine.Run(4, DT);
    EXPECT_EQ(gameClicks, 1);
    // The engine holds a pointer to the local script, so it must be detached before the test
    // returns.
    engine.SetScriptedInput(nullptr);
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
}

TEST_F(ConsentThreads, AFormGoneWithoutAnAnswerFinishesWithAnError) {
    // Far longer than the few frames run below, so the form is still open and unanswered when it
    // is destroyed.
    Override("consent", {{"autoAnswerSeconds", 60}});
    engine::LogCapture log;
    Consent().StartConsentProgressInternal();
    Settle(4);
    auto* form = engine::FindObjectOfType<sdk::ump::ConsentFormPanel>();
    ASSERT_TRUE(form);
    engine::Destroy(form->gameObject());
    Settle(4);
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_FALSE(VLMData::PopupConsentShowed());
    EXPECT_TRUE(log.Contains("closed without an answer"));
}
