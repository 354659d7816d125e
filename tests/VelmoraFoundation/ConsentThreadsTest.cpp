#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "sdk/UmpStandIn.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
class ConsentThreads : public FrameworkTest {
protected:
    VLMConsentManager& Consent() { return VLMConsentManager::Instance(); }
};
}  // namespace

TEST_F(ConsentThreads, FormShownOnceThenSkipped) {
    // Starts as false, so the later check also fails if the callback isn't run at all.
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
    // Still open before Settle: the failed run left no shown mark, so the form is being asked for
    // again instead of skipped.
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
    // With no adapter to wait for, the callback runs before StartConsentProgressInternal returns,
    // so no Settle is needed.
    Consent().SetAdaptersForTests({});
    bool called = false;
    Consent().StartConsentProgressInternal([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(Consent().IsConsentCompleted());
    EXPECT_FALSE(Consent().IsConsentInProgress());
}
