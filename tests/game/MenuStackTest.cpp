/*
 * Drives the menu system through UIManager's static calls and checks what opens, closes, draws on
 * top and takes input. MenuStack builds a bare canvas with a UIManager on it; its tests push and
 * pop templates by identifier, or menus made in code and put straight into the cache. StartupCover
 * loads the main scene instead and follows its cover through the waits for an ad and for remote
 * configuration, with fakes answering for those services. Tests advance the engine with Frames and
 * Seconds, so the expected values hang on simulated time at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "GameLib/BlockUI.h"
#include "GameLib/LoadingUI.h"
#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HomeMenu.h"

using namespace engine;
using namespace gametest;
using GameLib::BaseUIMenu;
using GameLib::eUILayer;
using GameLib::UIManager;

namespace {
// A menu placed in code, counting its back actions.
class CountingMenu : public BaseUIMenu {
public:
    // The layer decides which stack a push puts the menu on, and canDestroy whether
    // DestroyAllUICanDestroy may remove it while it is closed.
    explicit CountingMenu(eUILayer layer = eUILayer::Menu, bool canDestroy = false) {
        _UILayer = layer;
        _canDestroy = canDestroy;
    }
    int backs = 0;
    void HandleSafeChoice() override { ++backs; }
};
// PlaceMenu adds its component without arguments, so the layer and the flag are fixed in a default
// constructor. The object still sits under the Menu container, where PlaceMenu creates it.
class DestroyableMenu : public CountingMenu {
public:
    DestroyableMenu() : CountingMenu(eUILayer::Popup, true) {}
};

// An ad service in the test's hands: loaded is set directly, and a show request only stores the
// close callback. The ad counts as on screen until the test calls pendingClose itself.
class FakeAppOpenAd : public GameLib::IAppOpenAdStatus {
public:
    bool loaded = false;
    int showRequests = 0;
    std::function<void()> pendingClose;
    bool IsAdLoaded() const override { return loaded; }
    void ShowIfAvailable(std::function<void()> onAdClosed) override {
        ++showRequests;
        pendingClose = std::move(onAdClosed);
    }
};
// The test flips the flag, so the wait for remote configuration ends at a chosen frame or not at
// all.
class FakeRemoteConfig : public GameLib::IRemoteConfigStatus {
public:
    bool fetched = false;
    bool IsFetched() const override { return fetched; }
};
}  // namespace

class MenuStack : public GameTest {
protected:
    MenuStack() {
        // A phone-sized screen under a 1080 x 1920 layout: one canvas unit is half a pixel.
        Screen::SetSize(540, 960);
        canvasObject = CreateUiObject("UICanvas")->gameObject();
        canvasObject->AddComponent<CanvasScaler>();
        canvasObject->AddComponent<Canvas>()->UpdateLayout();
        // The manager goes onto a canvas that is already scaled and laid out. The layout pass
        // after it gives sizes to the nodes the manager adds, so a test can read them without
        // running a frame.
        manager = canvasObject->AddComponent<UIManager>();
        Canvas::UpdateLayouts();
    }

    // Puts a closed menu that has no template into the manager's cache. The identifier is handed
    // over only as the object's name, and a later Push with it opens this very instance.
    template <class T = CountingMenu>
    T* PlaceMenu(const std::string& identifier) {
        GameObject* g = GameObject::Create(identifier, UIManager::UIRectTrans()->Find("Menu"));
        T* menu = g->AddComponent<T>();
        UIManager::AddUIToCache(menu);
        return menu;
    }
    static std::vector<std::string> Names(const std::vector<BaseUIMenu*>& menus) {
        std::vector<std::string> names;
        for (BaseUIMenu* m : menus) names.push_back(m->UIIdentifier);
        return names;
    }

    GameObject* canvasObject = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(MenuStack, SetUpMakesTheUiNodeWithFourLayerContainersInDrawingOrderAndTheAdsStrip) {
    RectTransform* ui = UIManager::UIRectTrans();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->childCount(), 4);
    // Later siblings draw on top, so the index of each container is part of what is checked, not
    // just its presence. The Ads strip is not among these four children.
    const char* names[] = {"Background", "Menu", "Popup", "Top"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui->GetChild(i)->gameObject()->name, names[i]);
    // Anchors at opposite corners with no extra size make the node fill its parent; banner insets
    // are measured from there.
    EXPECT_EQ(ui->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(ui->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(ui->sizeDelta(), Vector2(0, 0));
    ASSERT_NE(UIManager::AdsRectTrans(), nullptr);
    EXPECT_EQ(UIManager::AdsRectTrans()->gameObject()->name, "Ads");
    EXPECT_EQ(UIManager::AdsRectTrans()->childCount(), 0);
    EXPECT_EQ(UIManager::UICanvas(), canvasObject->GetComponent<Canvas>());
    // At half a pixel per unit the 960-pixel height is 1920 units, and 1920 / 1080 is about 1.778.
    EXPECT_NEAR(UIManager::ScreenScale(), 960 / 0.5f / 1080, 1e-4);
}

TEST_F(MenuStack, OpeningAMenuClosesThePopupsTopmostFirstBeforeItIsActivated) {
    BaseUIMenu* win = UIManager::Push("WinPopup");
    BaseUIMenu* lose = UIManager::Push("LosePopup");
    ASSERT_TRUE(win && lose);
    std::vector<BaseUIMenu*> popped;
    // The listener runs in the middle of Push, which is the only place to see that the popups are
    // gone while the new menu is not yet initialised.
    UIManager::EventOnMenuPopped.Add([&](BaseUIMenu* m) {
        popped.push_back(m);
        EXPECT_FALSE(GameMenu::IsShowing) << "the popups close before the menu opens";
    });
    BaseUIMenu* game = UIManager::Push("GameMenu");
    // The input blocker is a menu too and may report its own pops through this event. Without it
    // the list holds the popups alone, the last one pushed first.
    std::erase_if(popped, [](BaseUIMenu* m) { return m->UIIdentifier == "BlockUI"; });
    EXPECT_EQ(Names(popped), (std::vector<std::string>{"LosePopup", "WinPopup"}));
    EXPECT_FALSE(UIManager::IsPopupShown());
    EXPECT_EQ(UIManager::GetCurrentMenuByLayer(eUILayer::Menu), game);
}

TEST_F(MenuStack, APopupLeavesTheMenuLayerOpenAndDrawsAboveIt) {
    BaseUIMenu* game = UIManager::Push("GameMenu");
    BaseUIMenu* win = UIManager::Push("WinPopup");
    EXPECT_EQ(UIManager::GetUIStackCount(eUILayer::Menu), 1);
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_EQ(win->transform()->parent()->gameObject()->name, "Popup");
    EXPECT_EQ(game->transform()->parent()->gameObject()->name, "Menu");
    EXPECT_GT(win->transform()->parent()->GetSiblingIndex(), game->transform()->parent()->GetSiblingIndex());
    // GetCurrentMenu searches from the given layer downwards: from Top it finds the popup although
    // Top itself is empty, from Menu it does not see the popup above. GetCurrentMenuByLayer looks
    // at one layer only.
    EXPECT_EQ(UIManager::GetCurrentMenu(eUILayer::Top), win);
    EXPECT_EQ(UIManager::GetCurrentMenu(eUILayer::Menu), game);
}

TEST_F(MenuStack, PushingAnOpenMenuAgainBuildsASecondInstance) {
    BaseUIMenu* first = UIManager::Push("GameMenu");
    // The first instance is open and so cannot be handed out the way a closed one is; both now
    // have their own place in the stack.
    BaseUIMenu* second = UIManager::Push("GameMenu");
    EXPECT_NE(first, second);
    EXPECT_EQ(UIManager::GetUIStackCount(eUILayer::Menu), 2);
    EXPECT_EQ(UIManager::GetCurrentMenuByLayer(eUILayer::Menu), second);
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1) << "the newest draws on top of its layer";
}

TEST_F(MenuStack, ClosingWhatIsNotOpen) {
    EXPECT_FALSE(UIManager::Pop("WinPopup"));
    // Passing true builds the popup without opening it, which gives a valid menu that is on no
    // stack.
    BaseUIMenu* win = UIManager::GetMenu("WinPopup", true);
    EXPECT_TRUE(UIManager::PopSelf(win, false)) << "its layer has nothing open: nothing to do";
    UIManager::Push("LosePopup");
    EXPECT_FALSE(UIManager::PopSelf(win, false)) << "its layer has menus open, but not this one";
    EXPECT_FALSE(UIManager::Pop("WinPopup"));
    EXPECT_EQ(UIManager::GetUIStackCount(eUILayer::Popup), 1);
    EXPECT_TRUE(UIManager::Pop("LosePopup"));
    EXPECT_EQ(UIManager::GetCurrentMenu(eUILayer::Top), nullptr);
}

TEST_F(MenuStack, AClosedMenuIsReusedWithItsStateAndInitialisedAgain) {
    BaseUIMenu* game = UIManager::Push("GameMenu");
    // The new name marks this instance. The cache goes by the identifier and still finds it, and
    // the name tells afterwards whether the object was reused or rebuilt.
    game->gameObject()->name = "left as it was";
    game->Pop();
    EXPECT_FALSE(GameMenu::IsShowing);
    EXPECT_FALSE(game->gameObject()->activeSelf());
    BaseUIMenu* again = UIManager::Push("GameMenu");
    EXPECT_EQ(again, game);
    EXPECT_EQ(again->gameObject()->name, "left as it was");
    EXPECT_TRUE(GameMenu::IsShowing) << "Init runs on every opening";

    // Passing true destroys the menu instead of keeping it cached. Destruction takes effect as a
    // frame runs, so one passes before the next push.
    UIManager::PopSelf(again, true);
    Frames(1);
    BaseUIMenu* rebuilt = UIManager::Push("GameMenu");
    EXPECT_NE(rebuilt->gameObject()->name, "left as it was") << "a destroyed one is built afresh";
}

TEST_F(MenuStack, GetMenuBuildsAClosedCachedInstanceThatTheNextPushOpens) {
    // With false GetMenu only looks and returns null when nothing is cached; with true it builds
    // what it does not find.
    EXPECT_EQ(UIManager::GetMenu("LosePopup", false), nullptr);
    BaseUIMenu* built = UIManager::GetMenu("LosePopup", true);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->gameObject()->activeSelf());
    EXPECT_EQ(UIManager::IsSpecificUIShown("LosePopup"), nullptr);
    EXPECT_EQ(UIManager::GetMenu("LosePopup", true), built) << "a cached one is handed out, still closed";
    // An identifier that is already cached gives null here, not a second instance.
    EXPECT_EQ(UIManager::TryCacheUI("LosePopup"), nullptr);
    EXPECT_EQ(UIManager::Push("LosePopup"), built);
    EXPECT_EQ(UIManager::GetMenu("LosePopup", false), built);
}

TEST_F(MenuStack, AMissingTemplateOpensNothing) {
    LogCapture log;
    EXPECT_EQ(UIManager::Push("NoSuchMenu"), nullptr);
    EXPECT_TRUE(log.Contains("UI/NoSuchMenu"));
    EXPECT_EQ(UIManager::GetCurrentMenu(eUILayer::Top), nullptr);
}

TEST_F(MenuStack, TopmostMenuOfTheMenuLayerCountsItsActiveTime) {
    BaseUIMenu* home = UIManager::Push("GameMenu");
    Seconds(1);
    EXPECT_NEAR(home->MenuActiveTime, 1.0f, 0.05f);
    BaseUIMenu* second = UIManager::Push("GameMenu");
    Seconds(0.5);
    EXPECT_NEAR(home->MenuActiveTime, 1.0f, 0.05f) << "only the topmost counts";
    EXPECT_NEAR(second->MenuActiveTime, 0.5f, 0.05f);
    // The closed instance goes back to the cache with about half a second on its counter, and the
    // next push hands out the same one, so a zero can only come from the reset.
    second->Pop();
    EXPECT_EQ(UIManager::Push("GameMenu"), second);
    EXPECT_EQ(second->MenuActiveTime, 0) << "reset on opening";
}

TEST_F(MenuStack, HeldBackKeyActsOnTheTopmostMenuEveryFifteenHundredthsOfASecond) {
    CountingMenu* menu = PlaceMenu("Counting");
    UIManager::Push("Counting");
    // Nine frames make exactly 0.15 s, yet the next action is expected on the tenth: frames 0, 10,
    // 20 and so on up to 60 give seven.
    input.PressBack().WaitFrames(60).ReleaseBack();
    Seconds(1);
    EXPECT_EQ(menu->backs, 7) << "at 0, 0.167, 0.333, ... 1.0 s: ten frames apart at 60 frames a second";

    int before = menu->backs;
    UIManager::ShowSystemLoadingPopup(true);
    EXPECT_TRUE(UIManager::IsSystemLoadingScreenShowing());
    // Twenty frames are a third of a second, more than twice the repeat interval, so a press that
    // adds nothing by then was refused and not merely delayed.
    input.Back();
    Frames(20);
    EXPECT_EQ(menu->backs, before) << "ignored under the system loading popup";
    UIManager::ShowSystemLoadingPopup(false);
    AppLifecycle::SetFocus(false);
    input.Back();
    Frames(20);
    EXPECT_EQ(menu->backs, before) << "ignored without the focus";
    AppLifecycle::SetFocus(true);
    input.Back();
    Frames(2);
    EXPECT_EQ(menu->backs, before + 1);
}

TEST_F(MenuStack, DestroyingClosedMenusSparesOpenOnesAndThoseThatMayNotBeDestroyed) {
    auto* open = PlaceMenu<DestroyableMenu>("Open");
    auto* closed = PlaceMenu<DestroyableMenu>("Closed");
    auto* kept = PlaceMenu<CountingMenu>("Kept");
    UIManager::Push("Open");
    // A Ref tests false once its object is destroyed, where the plain pointers would dangle. Only
    // the closed menu meets both conditions, being destroyable and not open.
    Ref<BaseUIMenu> openRef = open, closedRef = closed, keptRef = kept;
    UIManager::DestroyAllUICanDestroy();
    Frames(1);
    EXPECT_TRUE(openRef);
    EXPECT_FALSE(closedRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(UIManager::GetMenu("Closed", false), nullptr);
    EXPECT_EQ(UIManager::GetMenu("Kept", false), kept);
}

TEST_F(MenuStack, BannerInsetsTheUiNodeAndFitsTheAdsStripInCanvasUnits) {
    UIManager::SetAdsBannerSize(true, 100);
    RectTransform* ui = UIManager::UIRectTrans();
    RectTransform* ads = UIManager::AdsRectTrans();
    EXPECT_NEAR(ui->offsetMax().y, -200, 1e-3) << "100 pixels are 200 canvas units";
    EXPECT_NEAR(ui->offsetMin().y, 0, 1e-3);
    EXPECT_EQ(ads->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(ads->anchorMax(), Vector2(1, 1));
    EXPECT_NEAR(ads->rect().height, 200, 1e-3);

    // Moving the banner to the bottom must also take back the top inset: 50 pixels put offsetMin.y
    // at 100 while offsetMax.y returns to 0.
    UIManager::SetAdsBannerSize(false, 50);
    EXPECT_NEAR(ui->offsetMin().y, 100, 1e-3);
    EXPECT_NEAR(ui->offsetMax().y, 0, 1e-3);
    EXPECT_EQ(ads->anchorMax(), Vector2(1, 0));
    EXPECT_NEAR(ads->rect().height, 100, 1e-3);

    // The ratio is height to width: 540 pixels times 0.15 is 81 pixels, or 162 canvas units.
    UIManager::SetAdsBannerSizeByRatio(false, 0.15f);  // a 1080-unit (540-pixel) wide strip
    EXPECT_NEAR(ads->rect().height, 162, 0.6) << "ceil(540 * 0.15) pixels";

    // Given a layer, the call insets that container alone: 20 pixels take 40 units off Popup, and
    // Menu stays at 0.
    RectTransform* popup = RectTransformOf(UIManager::UIRectTrans()->Find("Popup")->gameObject());
    UIManager::SetAdsBannerSize(true, 20, eUILayer::Popup);
    EXPECT_NEAR(popup->offsetMax().y, -40, 1e-3);
    EXPECT_NEAR(RectTransformOf(UIManager::UIRectTrans()->Find("Menu")->gameObject())->offsetMax().y, 0, 1e-3);

    UIManager::SetBannerBackgroundColor(Color{1, 0, 0, 1});
    ASSERT_NE(ads->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_EQ(ads->gameObject()->GetComponent<Image>()->color.r, 1);
}

TEST_F(MenuStack, InputBlockerWaitsClosedAndNestsItsShows) {
    GameLib::BlockUI* blocker = GameLib::BlockUI::I();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(GameLib::BlockUI::IsShown());
    EXPECT_EQ(blocker->UILayer(), eUILayer::Top);
    // The shows outstanding go 1, 2, 1, 0. The extra Hide leaves them at 0 and not at -1, so the
    // single Show after it is enough to block again.
    blocker->Show();
    blocker->Show();
    EXPECT_EQ(UIManager::GetUIStackCount(eUILayer::Top), 1);
    blocker->Hide();
    EXPECT_TRUE(GameLib::BlockUI::IsShown()) << "one Show is still unanswered";
    blocker->Hide();
    EXPECT_FALSE(GameLib::BlockUI::IsShown());
    blocker->Hide();
    blocker->Show();
    EXPECT_TRUE(GameLib::BlockUI::IsShown()) << "an extra Hide is not saved up";
}

TEST_F(MenuStack, LoadingCoverShownDuringItsFadeOutStaysAsOneCover) {
    GameLib::LoadingUI* cover = GameLib::LoadingUI::I();
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(cover->canvasGroup.Get(), nullptr);
    int called = 0;
    cover->Show(false, [&] { ++called; });
    EXPECT_EQ(called, 1) << "at once";
    EXPECT_EQ(cover->canvasGroup->alpha, 1);
    cover->Hide();
    Frames(6);
    EXPECT_LT(cover->canvasGroup->alpha, 1);
    // Only 0.1 s of the fade-out has run here. Show has to stop it, or its end would close the
    // cover during the next second, and it must not put the cover on the stack twice.
    cover->Show(false, [&] { ++called; });
    Seconds(1);
    EXPECT_TRUE(cover->gameObject()->activeSelf());
    EXPECT_EQ(cover->canvasGroup->alpha, 1);
    EXPECT_EQ(UIManager::GetUIStackCount(eUILayer::Top), 1);
    cover->Hide();
    Time::SetTimeScale(0);
    Seconds(0.35);
    EXPECT_FALSE(cover->gameObject()->activeSelf()) << "the fade runs on unscaled time";
}

TEST_F(MenuStack, SmoothLoadingCoverFadesInBeforeItsCallback) {
    GameLib::LoadingUI* cover = GameLib::LoadingUI::I();
    bool called = false;
    cover->Show(true, [&] { called = true; });
    EXPECT_EQ(cover->canvasGroup->alpha, 0);
    // The two waits bracket the fade: at 0.2 s it is still running, at 0.35 s it is over. The
    // callback comes only when the cover is opaque.
    Seconds(0.2);
    EXPECT_FALSE(called);
    Seconds(0.15);
    EXPECT_TRUE(called);
    EXPECT_NEAR(cover->canvasGroup->alpha, 1, 1e-4);
}

TEST_F(MenuStack, AnimatedMenuBlocksInputWhileItPopsInAndOut) {
    // At time scale 0 too: a rewarded ad stops the game clock, never the menus.
    Time::SetTimeScale(0);
    auto* home = dynamic_cast<HomeMenu*>(UIManager::Push("HomeMenu"));
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(home->scaleList.empty());
    // Leaves time for what the push itself started. The blocker counts its shows, so one still
    // open would keep input blocked after the Show below has finished.
    Seconds(0.6);
    bool shown = false;
    home->Show([&] {
        shown = true;
        EXPECT_TRUE(GameLib::BlockUI::IsShown()) << "the callback runs before the unblock";
    });
    EXPECT_TRUE(GameLib::BlockUI::IsShown());
    EXPECT_EQ(home->scaleList[0]->localScale().x, 0);
    Seconds(0.55);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(GameLib::BlockUI::IsShown());
    EXPECT_NEAR(home->scaleList[0]->localScale().x, 1, 1e-3);
    bool hidden = false;
    // The order is the reverse of Show's: code run from this callback finds input open, code run
    // from Show's callback does not.
    home->Hide([&] {
        hidden = true;
        EXPECT_FALSE(GameLib::BlockUI::IsShown()) << "the unblock comes first";
    });
    Seconds(0.55);
    EXPECT_TRUE(hidden);
    EXPECT_NEAR(home->scaleList[0]->localScale().x, 0, 1e-3);
    EXPECT_TRUE(home->gameObject()->activeSelf()) << "hiding does not close the menu";
    Time::SetTimeScale(1);
}

class StartupCover : public GameTest {
protected:
    // Returns void because a failed ASSERT leaves the function with a plain return.
    void Open() {
        ASSERT_NE(SceneManager::LoadScene("MainScene"), nullptr);
        cover = World::Current().Find("StartupCover");
        ASSERT_NE(cover, nullptr);
    }
    GameObject* cover = nullptr;
};

TEST_F(StartupCover, WithoutTheAdFrameworkTheCoverLiftsAfterFiveSeconds) {
    Open();
    LogCapture log;
    Seconds(4.9);
    EXPECT_TRUE(cover->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(log.Contains("Closed app open ad"));
}

TEST_F(StartupCover, TheCoverWaitsForTheAdThenRemoteConfigThenTheAdToClose) {
    FakeAppOpenAd ad;
    FakeRemoteConfig config;
    Open();  // the main scene's framework installs its own services; the fakes replace them
    // A registration keeps its service installed only while it lives, so both are held in
    // variables. Declared after the fakes, they are destroyed before them.
    engine::ServiceRegistration adInstalled = UIManager::SetAppOpenAd(ad);
    engine::ServiceRegistration configInstalled = UIManager::SetRemoteConfig(config);
    Seconds(1);
    ad.loaded = true;
    Seconds(1);
    EXPECT_EQ(ad.showRequests, 0) << "remote configuration is not fetched yet";
    config.fetched = true;
    Frames(2);
    EXPECT_EQ(ad.showRequests, 1);
    EXPECT_TRUE(cover->activeSelf()) << "the ad is on screen";
    // Ten seconds go far beyond the five-second limit, which covers the waits alone; once an ad is
    // showing, only its close callback lifts the cover.
    Seconds(10);
    EXPECT_TRUE(cover->activeSelf());
    ASSERT_TRUE(ad.pendingClose);
    ad.pendingClose();
    EXPECT_FALSE(cover->activeSelf());
}

TEST_F(StartupCover, TheFiveSecondsCountFromTheStartForBothWaits) {
    FakeAppOpenAd ad;
    FakeRemoteConfig config;  // never fetched, unlike the stand-in, which answers in real time
    Open();  // the main scene's app-open controller installs itself; the fake replaces it
    engine::ServiceRegistration installed = UIManager::SetAppOpenAd(ad);
    engine::ServiceRegistration configInstalled = UIManager::SetRemoteConfig(config);
    // The ad loads at 4 s. At 4.9 s the cover still waits for the configuration, at 5.1 s it shows
    // the ad without it. A fresh five seconds for the second wait would last until about 9 s.
    Seconds(4);
    ad.loaded = true;
    Seconds(0.9);
    EXPECT_EQ(ad.showRequests, 0);
    Seconds(0.2);
    EXPECT_EQ(ad.showRequests, 1) << "remote configuration gets what is left of the five seconds";
}

TEST_F(StartupCover, AnAdServiceDestroyedWhileTheCoverWaitsLeavesItsStandInBehind) {
    struct AdService {  // what the framework's app-open manager does: its registration is a member
        FakeAppOpenAd ad;
        // Members are destroyed in reverse order, so the registration goes before the ad it refers
        // to; keep it declared last.
        engine::ServiceRegistration installed = UIManager::SetAppOpenAd(ad);
    };
    auto service = std::make_unique<AdService>();
    Open();
    Seconds(1);
    service.reset();  // the service goes before the cover has asked it anything more
    Seconds(4.2);
    EXPECT_FALSE(cover->activeSelf()) << "the stand-in answers: no ad, and the cover lifts at its limit";
}
