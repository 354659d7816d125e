// The result popups in the booted game: the win popup's reward, multiplier, payout, unlock
// progress, claim offer and review; the lose and bonus offers' buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "game/ads/RewardedAdsStandIn.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigScanners.h"
#include "game/core/GameManager.h"
#include "game/ui/CoinHolder.h"
#include "game/ui/ProgressManager.h"
#include "game/ui/WinPopup.h"
#include "sdk/StoreReview.h"

using namespace gametest;

namespace {

// A store whose answers the test sets; each comes a frame later, as the stand-in's.
class FakeStoreReview : public sdk::IStoreReview {
public:
    bool requestOk = true, launchOk = true;
    int requests = 0, launches = 0;
    void RequestReviewFlow(std::function<void(bool, ReviewInfo)> done) override {
        ++requests;
        engine::PostToMainThread([done, ok = requestOk] { done(ok, ReviewInfo{7}); });
    }
    void LaunchReviewFlow(ReviewInfo info, std::function<void(bool)> done) override {
        ++launches;
        EXPECT_EQ(info.flow, 7) << "launched with what the request returned";
        engine::PostToMainThread([done, ok = launchOk] { done(ok); });
    }
};

class ResultPopups : public LevelFlowTest {
protected:
    ~ResultPopups() override { RewardedAds::StandIn().mode = RewardedAdsStandIn::Mode::Grant; }

    // Boots (once) and plays (level, step) with `aliens` stand-in aliens; wins: the win popup
    // is open.
    void OpenWin(int level, int step, int aliens) {
        if (!manager) Boot();
        for (ILevelCharacter* c : LiveLevelCharacters()) engine::DestroyImmediate(c->component().gameObject());
        for (int i = 0; i < aliens; ++i) AddCharacter(true);
        GameData::I()->data.currentLevel = level;
        GameData::I()->data.currentStep = step;
        RehookCurrentStep();
        WinStep();
        win = dynamic_cast<WinPopup*>(GameLib::UIManager::IsSpecificUIShown("WinPopup"));
        ASSERT_NE(win, nullptr);
    }
    static int Coins() { return CoinHolder::Balance(); }
    static bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    WinPopup* win = nullptr;
};

TEST_F(ResultPopups, TheBonusShownFollowsTheArrowAlsoWhileItIsFrozen) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 3));
    EXPECT_EQ(win->currentReward, 150);
    EXPECT_EQ(win->coinText.Get()->text, "150");

    // Swinging: within the arrow's range, and moving.
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i, Frame()) seen.push_back(win->arrowSlider.Get()->value());
    EXPECT_NE(seen.front(), seen.back());
    for (float v : seen) EXPECT_LE(std::abs(v), WinPopup::ARROW_RANGE);

    win->StopRollRandom();
    struct Case {
        float arrow;
        const char* bonus;
    };
    for (const Case& c : {Case{0.5f, "750"}, Case{2.9f, "600"}, Case{-4, "450"}, Case{6.5f, "300"}}) {
        SCOPED_TRACE(c.arrow);
        win->arrowSlider.Get()->SetValue(c.arrow);
        Frames(2);  // at least one fixed step
        EXPECT_FLOAT_EQ(win->arrowSlider.Get()->value(), c.arrow) << "frozen";
        EXPECT_EQ(win->coinBonusText.Get()->text, c.bonus);
    }
    // The edges of the bands belong to the inner one.
    for (auto [arrow, multiplier] : {std::pair{1.0f, 5}, {-1.0f, 5}, {3.0f, 4}, {5.0f, 3}, {5.01f, 2}})
        EXPECT_EQ(WinPopup::Multiplier(arrow), multiplier) << arrow;
}

// However the offers are pressed, an opening pays once; the arrow swings again after an ad
// that did not pay.
TEST_F(ResultPopups, EachOpeningPaysOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 3));
    struct Case {
        const char* name;
        std::function<void(WinPopup&)> press;
        int paid;  // 0: the multiplied reward
    };
    const Case cases[] = {
        {"decline twice", [](WinPopup& w) { w.OnPressDeclineAdButton(), w.OnPressDeclineAdButton(); }, 150},
        {"decline, then a reward", [](WinPopup& w) { w.OnPressDeclineAdButton(), w.OnRewardedAdsClosed(true); }, 150},
        {"a failed ad, then decline",
         [](WinPopup& w) {
             w.StopRollRandom();
             w.OnRewardedAdsClosed(false);
             EXPECT_FALSE(w.isStoppedRoll) << "swinging again";
             w.OnPressDeclineAdButton();
         },
         150},
        {"a reward twice", [](WinPopup& w) { w.OnRewardedAdsClosed(true), w.OnRewardedAdsClosed(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLib::UIManager::Pop("WinPopup");
        Seconds(0.6);
        engine::PlayerPrefs::SetInt(CoinHolder::COIN_KEY, 0);
        win = dynamic_cast<WinPopup*>(GameLib::UIManager::Push("WinPopup"));
        ASSERT_NE(win, nullptr);
        Frames(3);
        int multiplied = win->currentAdsReward;
        c.press(*win);
        Seconds(4);
        EXPECT_EQ(Coins(), c.paid ? c.paid : multiplied);
        EXPECT_GE(multiplied, 300);
        EXPECT_LE(multiplied, 750);
        EXPECT_FALSE(Active(win->coinPanel.Get())) << "closed once paid";
    }
}

// Fliers without a place to gather stay home; the payout is whole all the same.
TEST_F(ResultPopups, FliersAndTheirFirstPositionsOfDifferentLengthsFlyTheShorterCount) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 2));
    ASSERT_GE(win->coinFirstPos.size(), 2u);
    win->coinFirstPos.pop_back();
    engine::LogCapture log;
    win->OnPressDeclineAdButton();
    Frame();
    EXPECT_TRUE(log.Contains("first positions")) << "said once it flies";
    EXPECT_FALSE(Active(win->coinFliers.back().Get()));
    EXPECT_TRUE(Active(win->coinFliers.front().Get()));
    Seconds(4);
    EXPECT_EQ(Coins(), 100);
}

// The store's stand-in answers each call a frame later, and a launch that went well is kept.
TEST_F(ResultPopups, TheStandInStoreRatesAFrameAfterEachCall) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 1));
    GameManager::I()->RequestReview();
    EXPECT_FALSE(GameData::I()->data.isRated);
    Frame();  // the request is answered; the launch is asked
    EXPECT_FALSE(GameData::I()->data.isRated);
    Frame();  // the launch is answered
    EXPECT_TRUE(GameData::I()->data.isRated);
    EXPECT_NE(StoredSave().find(R"("isRated":true)"), std::string::npos);
}

// The multiplier button's own ad, through the rewarded stand-in: its reward pays the
// multiplied amount; one that arrives after the popup closed pays nothing.
TEST_F(ResultPopups, TheMultiplierAdPaysOnlyWhileThePopupIsOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 3));
    Seconds(0.6);
    win->buttonClaimMultipleCoin.Get()->onClick.Invoke();
    EXPECT_TRUE(win->isStoppedRoll);
    int multiplied = win->currentAdsReward;
    Seconds(RewardedAdsStandIn::REWARD_DELAY + 3.5);
    EXPECT_EQ(Coins(), multiplied);

    GameLib::UIManager::Pop("WinPopup");
    Seconds(0.6);
    win = dynamic_cast<WinPopup*>(GameLib::UIManager::Push("WinPopup"));
    Seconds(0.6);
    win->buttonClaimMultipleCoin.Get()->onClick.Invoke();
    GameLib::UIManager::Pop("WinPopup");
    Seconds(RewardedAdsStandIn::REWARD_DELAY + 3.5);
    EXPECT_EQ(Coins(), multiplied) << "nothing more";

    RewardedAds::StandIn().mode = RewardedAdsStandIn::Mode::NoFill;
    win = dynamic_cast<WinPopup*>(GameLib::UIManager::Push("WinPopup"));
    Seconds(0.6);
    win->buttonClaimMultipleCoin.Get()->onClick.Invoke();
    Frames(2);
    EXPECT_FALSE(win->isStoppedRoll) << "no ad: the arrow swings on";
    EXPECT_FALSE(win->isFlyingCoin);
}

// What winning step S of level L shows: the item unlocked next, its fraction, and then either
// the claim offer or the next button.
TEST_F(ResultPopups, ProgressFollowsTheStepAndTheLevel) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 0, 1));
    const int guns = int(ConfigGuns::E()->guns.size());
    struct Case {
        int level, step;
        bool shown;  // progress and the item's preview
        bool isGun;
        const char* label;
        bool claim;
    };
    const Case cases[] = {
        {0, 0, true, true, "33%", false},          {0, 1, true, false, "33%", false},
        {0, 2, true, true, "66%", false},          {0, 3, true, false, "66%", false},
        {0, 4, true, true, "100%", true},          {0, 5, true, false, "100%", true},
        {0, 6, false, true, "", false},            {0, 7, false, true, "", false},
        {guns - 2, 4, true, true, "100%", true},   {guns - 2, 1, true, false, "33%", false},
        {guns - 1, 0, false, true, "", false},     {guns - 1, 5, false, true, "", false},
    };
    ProgressManager* stage = ProgressManager::I();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " step " << c.step);
        GameLib::UIManager::Pop("WinPopup");
        Seconds(0.6);
        GameData::I()->data.currentLevel = c.level;
        GameData::I()->data.currentStep = c.step;
        win = dynamic_cast<WinPopup*>(GameLib::UIManager::Push("WinPopup"));
        win->ShowProgress();
        Seconds(2);
        EXPECT_EQ(Active(win->imgPreview.Get()), c.shown);
        EXPECT_EQ(stage->root.Get()->activeSelf(), c.shown);
        EXPECT_EQ(win->textProgress.Get()->text, c.label);
        EXPECT_EQ(Active(win->buttonClaim.Get()), c.claim);
        EXPECT_EQ(Active(win->buttonLeave.Get()), c.claim);
        EXPECT_EQ(Active(win->buttonNext.Get()), !c.claim);
        if (c.shown) {
            EXPECT_EQ(stage->configGun.isGun, c.isGun);
            EXPECT_EQ(stage->configGun.index, c.level + 1);
        }
        if (c.claim) {
            EXPECT_TRUE(Active(win->buttonClaim.Get()->transform()->Find("ads_icon")));
            EXPECT_FLOAT_EQ(win->buttonLeave.Get()->transform()->localScale().x, 1) << "in 1.6 s";
        }
    }
    GameLib::UIManager::Pop("WinPopup");
    Seconds(0.6);
    EXPECT_FALSE(stage->root.Get()->activeSelf()) << "the stage goes with the popup";
}

// A won bonus level comes back to the win popup with the saved step still at index 2: the
// next gun fills from 32 % to 66 % again.
TEST_F(ResultPopups, ABonusWinShowsTheProgressOfStepIndexTwoAgain) {
    StoreSave(0, 2);
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    WinAndNext();
    ASSERT_TRUE(Shown("LevelBonusPopup"));
    PressAndSettle("LevelBonusPopup", "ButtonPlayBonus");
    AddCharacter(true);
    LevelManger::I()->LoadLevelBonus(0, 0);
    ASSERT_TRUE(WaitForLevel());
    WinStep();
    win = dynamic_cast<WinPopup*>(GameLib::UIManager::IsSpecificUIShown("WinPopup"));
    ASSERT_NE(win, nullptr);
    win->OnPressDeclineAdButton();
    std::vector<std::string> labels;
    for (int i = 0; i < 60 * 6; ++i, Frame())
        if (const std::string& t = win->textProgress.Get()->text; !t.empty() && (labels.empty() || labels.back() != t))
            labels.push_back(t);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "32%");
    EXPECT_EQ(labels.back(), "66%");
    EXPECT_TRUE(ProgressManager::I()->configGun.isGun);
    EXPECT_EQ(ProgressManager::I()->configGun.index, 1);
}

// A full item claimed is owned and equipped; one left is owned only when it was on trial,
// else marked ready for the shop. Either way it is saved, and the offer takes one answer.
TEST_F(ResultPopups, ClaimAndLeave) {
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 4, 1));
    struct Case {
        const char* name;
        bool trial, claim;
        bool unlocked, ready, equipped;
    };
    const Case cases[] = {
        {"claimed", false, true, true, false, true},
        {"left on trial", true, false, true, false, false},
        {"left", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLib::UIManager::Pop("WinPopup");
        Seconds(0.6);
        GameDataSave& data = GameData::I()->data;
        data.currentStep = 4;
        data.currentGunIndex = data.oldGunIndex = 0;
        data.gunUnlockSaves[1] = GunUnlockSave{false, false, c.trial};
        win = dynamic_cast<WinPopup*>(GameLib::UIManager::Push("WinPopup"));
        win->OnPressDeclineAdButton();
        ASSERT_TRUE(RunUntil([&] { return Active(win->buttonClaim.Get()); }, 60 * 6));
        Seconds(2);  // both offered
        if (c.claim) win->OnButtonClaimClick();
        else win->buttonLeave.Get()->onClick.Invoke();
        win->OnButtonClaimClick();  // a second answer changes nothing
        win->buttonLeave.Get()->onClick.Invoke();
        Seconds(1);
        EXPECT_FALSE(Active(win->buttonLeave.Get()));
        EXPECT_TRUE(Active(win->buttonNext.Get()));

        GameDataSave stored;
        ASSERT_FALSE(engine::FromJson(StoredSave(), stored).has_value());
        EXPECT_EQ(stored.gunUnlockSaves[1].isUnlocked, c.unlocked);
        EXPECT_EQ(stored.gunUnlockSaves[1].isReadyToUnlock, c.ready);
        EXPECT_EQ(stored.currentGunIndex, c.equipped ? 1 : 0);
    }
}

// The review is asked for from next only, when the first level's saved step has become 3 or 6,
// until a launch succeeds.
TEST_F(ResultPopups, TheReviewFollowsNextAtTheFirstLevelsFourthAndSeventhSteps) {
    FakeStoreReview store;
    engine::ServiceRegistration installed = GameManager::SetStoreReview(store);
    struct Case {
        int level, step;
        bool asked;
    };
    for (const Case& c : {Case{0, 5, true}, Case{0, 4, false}, Case{1, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " step " << c.step);
        store.requests = 0;
        ASSERT_NO_FATAL_FAILURE(OpenWin(c.level, c.step, 1));
        PressAndSettle("WinPopup", "ButtonNext");
        Frames(3);
        EXPECT_EQ(store.requests, c.asked ? 1 : 0);
        EXPECT_EQ(GameData::I()->data.isRated, c.asked);
        GameData::I()->data.isRated = false;
        GameData::I()->Save();
    }

    store.requests = store.launches = 0;
    store.launchOk = false;
    ASSERT_NO_FATAL_FAILURE(OpenWin(0, 5, 1));
    PressAndSettle("WinPopup", "ButtonNext");
    Frames(3);
    EXPECT_EQ(store.requests, 1);
    EXPECT_EQ(store.launches, 1);
    EXPECT_FALSE(GameData::I()->data.isRated) << "a failed launch leaves it to be asked again";
}

TEST_F(ResultPopups, ASkipToStepFourNeverAsksForAReview) {
    FakeStoreReview store;
    engine::ServiceRegistration installed = GameManager::SetStoreReview(store);
    StoreSave(0, 2);
    Boot();
    AddCharacter(true);
    RehookCurrentStep();
    WinAndNext();
    ASSERT_TRUE(Shown("LevelBonusPopup"));
    Press("LevelBonusPopup", "SkipBtn");
    Press("LevelBonusPopup", "ButtonPlayBonus");  // refused: the skip is under way
    ASSERT_TRUE(WaitForLevelAfter(levelsLoaded));
    EXPECT_EQ(GameData::I()->data.currentStep, 4);
    EXPECT_EQ(LevelScenes(), std::vector<std::string>{"Level 1.5"});
    Frames(3);
    EXPECT_EQ(store.requests, 0);
}

TEST_F(ResultPopups, TryAgainTakesOneTap) {
    StoreSave(0, 1);
    Boot();
    AddCharacter(false);
    RehookCurrentStep();
    engine::PlayerPrefs::SetInt(CoinHolder::COIN_KEY, 420);
    manager->KillHuman();
    ASSERT_TRUE(RunUntil([] { return Shown("LosePopup"); }, 240));
    auto* lose = GameLib::UIManager::IsSpecificUIShown("LosePopup");
    EXPECT_EQ(lose->GetComponentInChildren<CoinHolder>()->coinText.Get()->text, "420");
    int before = levelsLoaded;
    Press("LosePopup", "ButtonTryAgain");
    Press("LosePopup", "ButtonTryAgain");
    Seconds(0.6);
    ASSERT_TRUE(WaitForLevelAfter(before));
    Seconds(2);
    EXPECT_EQ(levelsLoaded, before + 1);
}

}  // namespace
