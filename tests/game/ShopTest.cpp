// The gun and scanner shop over a booted main scene: which buttons an entry's state offers,
// how entries look, using, buying (with its all-or-nothing store write), unlocking and trying
// by rewarded ad, adding coins, and the preview stage.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/RewardedAdsStandIn.h"
#include "game/tools/BaseLaser.h"
#include "game/tools/GunControl.h"
#include "game/tools/RayGun.h"
#include "game/ui/GunPopup.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/PreviewGunManager.h"

using namespace gametest;

namespace {

// Fixture for the gun and scanner shops. A test calls Open once, then drives the shop through
// Entry and Press, and compares the live record (Data) with the written one (Stored).
class ShopTest : public LevelFlowTest {
protected:
    // The ad mode outlives a single test, so it goes back to Grant here; otherwise a test ending
    // in Skip or NoFill would change the ad outcome of the next one.
    ~ShopTest() override { RewardedAds::StandIn().mode = RewardedAdsStandIn::Mode::Grant; }

    // Boots with `data` as the stored record and `coins` as the balance, then opens a shop.
    void Open(const GameDataSave& data, int coins, const char* shop = "GunPopup") {
        // Record and balance are written before Boot so that the booted scene starts from them.
        engine::PlayerPrefs::SetString("GameData", engine::ToJson(data));
        engine::PlayerPrefs::SetInt("coin", coins);
        Boot(true);
        GameLib::UIManager::Pop("HomeMenu");
        // Both shop names yield a GunPopup, so one pointer serves guns and scanners alike. The
        // cast is unchecked: pass only names of popups with that type.
        popup = static_cast<GunPopup*>(GameLib::UIManager::Push(shop));
        ASSERT_NE(popup, nullptr);
        Seconds(0.6);  // the pop-in
    }
    // Entry k belongs to element k of the matching unlock list in the record; at() throws when k
    // is past the last entry.
    GunItemUi* Entry(int k) const { return popup->entries().at(size_t(k)).Get(); }
    // Asks for the whole parent chain to be active, so a button under a hidden group counts as
    // hidden. So does a path that finds nothing, which means a misspelt path reads as "not shown".
    bool ShownButton(const char* path) const {
        engine::Transform* node = popup->transform()->Find(path);
        return node && node->gameObject()->activeInHierarchy();
    }
    // Invokes the click handler directly, without pointer input. The check comes first because a
    // hidden button's handler would run just the same.
    void Press(const char* path) {
        ASSERT_TRUE(ShownButton(path)) << path << " is hidden";
        popup->transform()->Find(path)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string BuyLook() const {
        return popup->buttonBuyGun->gameObject()->GetComponent<engine::Image>()->sprite;
    }
    std::string CoinLabel() const { return popup->coinHolder->coinText->text; }
    // The live record, by reference: tests change it in place, and nothing reaches the store until
    // something saves.
    static GameDataSave& Data() { return GameData::I()->data; }
    // Parses the stored text afresh on every call, so it shows what was really written. FromJson
    // returns an optional error, hence an empty result is success.
    static GameDataSave Stored() {
        GameDataSave stored;
        EXPECT_FALSE(engine::FromJson(StoredSave(), stored).has_value());
        return stored;
    }
    // Eight locked guns and eight locked scanners, indices 0 to 7, with every other field at its
    // default.
    static GameDataSave Catalogue() {
        GameDataSave data;
        data.gunUnlockSaves.resize(8);
        data.scannerUnlockSaves.resize(8);
        return data;
    }

    GunPopup* popup = nullptr;
};

TEST_F(ShopTest, TheSelectedEntrysStateDecidesTheButtons) {
    struct Row {
        const char* state;
        GunUnlockSave record;
        bool equipped;
        bool use, buy, unlockAd, tryAd;
    };
    // The record's flags are, in order, unlocked, ready to unlock and on trial. Being equipped
    // hides Use for a trial item, while a locked item offers Use only when it is equipped.
    const Row rows[] = {
        {"owned", {true, false, false}, false, true, false, false, false},
        {"on trial, equipped", {false, false, true}, true, false, false, false, false},
        {"ready", {false, true, false}, false, false, true, true, false},
        {"locked, equipped", {}, true, true, false, false, true},
        {"locked", {}, false, false, false, false, true},
    };
    Open(Catalogue(), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // The live record is edited first and OnSelect called after, because selecting is what
        // works the buttons out again.
        Data().gunUnlockSaves[3] = row.record;
        Data().currentGunIndex = row.equipped ? 3 : 0;
        popup->OnSelect(Entry(3));
        EXPECT_EQ(ShownButton("Actions/ButtonUse"), row.use);
        EXPECT_EQ(ShownButton("Actions/ButtonBuy"), row.buy);
        EXPECT_EQ(ShownButton("Actions/ButtonUnlock"), row.unlockAd);
        EXPECT_EQ(ShownButton("Actions/ButtonTry"), row.tryAd);
    }
}

TEST_F(ShopTest, EntriesLookAsTheirStateAndTheSelectionSay) {
    struct Row {
        const char* state;
        GunUnlockSave record;
        bool equipped;
        const char* background;  // unselected, then selected
        const char* selectedBackground;
        bool iconOn;
    };
    // An owned and equipped item keeps ItemUsed even while selected; the other rows switch to
    // ItemSelected. Only the locked row shows the "off" icon.
    const Row rows[] = {
        {"owned, equipped", {true, false, false}, true, "ItemUsed", "ItemUsed", true},
        {"on trial, not equipped", {false, false, true}, false, "ItemReady", "ItemSelected", true},
        {"ready", {false, true, false}, false, "ItemReady", "ItemSelected", true},
        {"locked", {}, false, "ItemLocked", "ItemSelected", false},
    };
    Open(Catalogue(), 0);
    GunItemUi* entry = Entry(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        Data().gunUnlockSaves[2] = row.record;
        Data().currentGunIndex = row.equipped ? 2 : 0;
        for (bool selected : {false, true}) {
            // Selecting entry 0 takes the selection away from entry 2. The unselected pass runs
            // first, so it also clears the selection left by the previous row.
            popup->OnSelect(selected ? entry : Entry(0));
            EXPECT_EQ(entry->imgBg->sprite, std::string("UI/Sprites/Shop/") + (selected ? row.selectedBackground : row.background))
                << (selected ? "selected" : "not selected");
            EXPECT_EQ(entry->imgIcon->sprite, row.iconOn ? entry->Config.spriteOn : entry->Config.spriteOff);
        }
    }
    EXPECT_EQ(engine::RectTransformOf(entry->imgIcon->gameObject())->sizeDelta(), engine::Vector2(128, 128))
        << "the icon takes its picture's size";
}

TEST_F(ShopTest, BuyingNeedsTheWholePriceAndThenOwnsEquipsAndSavesTheItem) {
    GameDataSave data = Catalogue();
    data.gunUnlockSaves[5].isReadyToUnlock = true;
    // 1500 lies between the two thresholds: enough for the BuyOn look, which starts at 1000, but
    // short of the 3000 the item costs.
    Open(data, 1500);
    Entry(5)->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(BuyLook(), "UI/Sprites/Shop/BuyOn") << "affordable from 1000";
    Press("Actions/ButtonBuy");
    // Gives a wrongly started purchase time to show up before the balance and both records are
    // checked.
    Frames(60);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), 1500);
    EXPECT_FALSE(Data().gunUnlockSaves[5].isUnlocked);
    EXPECT_FALSE(Stored().gunUnlockSaves[5].isUnlocked);
    EXPECT_TRUE(ShownButton("Actions/ButtonBuy"));

    // The balance is topped up behind the shop's back, straight in the store; the purchase below
    // goes through because it reads the balance from there.
    engine::PlayerPrefs::SetInt("coin", 3000);
    engine::LogCapture log;
    Press("Actions/ButtonBuy");
    // Calls the handler itself, since Press would fail here: the first tap has already hidden the
    // button.
    popup->OnButtonBuyClick();  // a second tap while the count runs
    // The full price leaves the store at once; only the label counts down over the following
    // frames.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), 0);
    EXPECT_FALSE(log.Contains("refused")) << "the second tap never reaches the coins";
    const GameDataSave stored = Stored();
    EXPECT_TRUE(stored.gunUnlockSaves[5].isUnlocked);
    EXPECT_EQ(stored.currentGunIndex, 5);
    EXPECT_EQ(stored.oldGunIndex, 0) << "buying equips the current index only";
    EXPECT_FALSE(ShownButton("Actions/ButtonBuy"));
    EXPECT_EQ(Entry(5)->imgBg->sprite, "UI/Sprites/Shop/ItemUsed");
    EXPECT_EQ(BuyLook(), "UI/Sprites/Shop/BuyOff");
    // The label steps by 10, so 3000 down to 0 is 301 values. At 60 frames a second that is about
    // 5.02 s, plus 0.5 s makes 5.52 s, just inside the wait.
    Seconds(5.6);  // 301 values, a frame each, then half a second
    EXPECT_EQ(CoinLabel(), "0");
}

TEST_F(ShopTest, APurchaseWhoseUnlockCannotBeStoredTakesNoCoins) {
    // A store that refuses the save record: the coins are written first, the record second.
    std::string dir = (std::filesystem::temp_directory_path() / "xenoscan-shop-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so it needs the writable buffer,
    // and the database path can only be built afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/prefs.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The trigger aborts a GameData write only if some item is both unlocked and ready. Item 5
        // starts as ready but not unlocked, so the initial record passes; buying it sets unlocked
        // while ready stays true, and that write is refused.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                               "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'GameData' AND "
                               "instr(NEW.value, '\"isUnlocked\":true,\"isReadyToUnlock\":true') > 0 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // This store must be in place before Open writes the record and boots, or the purchase would
    // never meet the trigger.
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    GameDataSave data = Catalogue();
    data.gunUnlockSaves[5].isReadyToUnlock = true;
    Open(data, 3000);
    Entry(5)->GetComponent<engine::Button>()->onClick.Invoke();
    engine::LogCapture log;
    Press("Actions/ButtonBuy");
    Seconds(1.2);
    EXPECT_TRUE(log.Contains("nothing was bought"));
    // The coin write had succeeded before the record was refused, so a full label means the price
    // was given back. The live record must be rolled back too, or the item would look owned until
    // a restart.
    EXPECT_EQ(CoinLabel(), "3000");
    EXPECT_FALSE(Data().gunUnlockSaves[5].isUnlocked);
    EXPECT_EQ(Data().currentGunIndex, 0);
    EXPECT_TRUE(ShownButton("Actions/ButtonBuy"));

    engine::PlayerPrefs::Close();  // a restart on the same file
    ASSERT_TRUE(engine::PlayerPrefs::Open(path));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), 3000);
    EXPECT_FALSE(Stored().gunUnlockSaves[5].isUnlocked);
    // The store is closed before its directory is removed. The error_code overload keeps a failed
    // clean-up from throwing out of the test.
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(ShopTest, CoinsAndOwnershipSurviveARestart) {
    std::string dir = (std::filesystem::temp_directory_path() / "xenoscan-shop-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir + "/prefs.db"));
    GameDataSave data = Catalogue();
    data.scannerUnlockSaves[4].isReadyToUnlock = true;
    Open(data, 3500, "ScannerPopup");
    Entry(4)->GetComponent<engine::Button>()->onClick.Invoke();
    Press("Actions/ButtonBuy");
    Seconds(1.2);

    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir + "/prefs.db"));
    // Reopening the store does not touch the record held in memory, so it is loaded again; without
    // this the checks below would only see what the purchase left there.
    GameData::I()->LoadData();
    // 3500 less the price of 3000.
    EXPECT_EQ(CoinHolder::Balance(), 500);
    EXPECT_TRUE(Data().scannerUnlockSaves[4].isUnlocked);
    EXPECT_EQ(Data().currentScannerIndex, 4);
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(ShopTest, UseEquipsAndMovesTheFallbackOnlyForAnOwnedItem) {
    GameDataSave data = Catalogue();
    data.gunUnlockSaves[2].isTrial = true;
    data.gunUnlockSaves[6].isUnlocked = true;
    Open(data, 0);
    Entry(2)->GetComponent<engine::Button>()->onClick.Invoke();
    Press("Actions/ButtonUse");
    EXPECT_EQ(Stored().currentGunIndex, 2);
    // Equipping sets the current index, while the old index names the item to fall back to. A
    // trial item must not become that fallback, because its trial ends.
    EXPECT_EQ(Stored().oldGunIndex, 0) << "a trial item is only lent";
    EXPECT_FALSE(ShownButton("Actions/ButtonUse"));

    Entry(6)->GetComponent<engine::Button>()->onClick.Invoke();
    Press("Actions/ButtonUse");
    EXPECT_EQ(Stored().currentGunIndex, 6);
    // Item 6 is owned, so both indices move to it.
    EXPECT_EQ(Stored().oldGunIndex, 6);
    EXPECT_EQ(Entry(6)->imgBg->sprite, "UI/Sprites/Shop/ItemUsed");
}

TEST_F(ShopTest, AddingCoinsStoresThemAtOnceAndRefreshesTheBuyLookWhenCounted) {
    Open(Catalogue(), 500);
    EXPECT_EQ(BuyLook(), "UI/Sprites/Shop/BuyOff");
    EXPECT_EQ(CoinLabel(), "500");
    Press("ButtonAddCoin");
    // The 1000 added coins are in the store before the label has counted up, so closing the shop
    // early loses nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), 1500);
    EXPECT_EQ(BuyLook(), "UI/Sprites/Shop/BuyOff") << "until the count ends";
    Seconds(2.5);
    EXPECT_EQ(BuyLook(), "UI/Sprites/Shop/BuyOn");
    EXPECT_EQ(CoinLabel(), "1500");
}

TEST_F(ShopTest, RewardedUnlockAndTrialHappenOnlyWithTheReward) {
    struct Case {
        const char* button;
        RewardedAdsStandIn::Mode mode;
        bool changed;
    };
    // The cases share one shop and run in order. For each button the outcomes without a reward
    // come first, because Grant changes the item's state and with it the buttons it offers.
    const Case cases[] = {
        {"Actions/ButtonUnlock", RewardedAdsStandIn::Mode::Skip, false},
        {"Actions/ButtonUnlock", RewardedAdsStandIn::Mode::NoFill, false},
        {"Actions/ButtonUnlock", RewardedAdsStandIn::Mode::Grant, true},
        {"Actions/ButtonTry", RewardedAdsStandIn::Mode::Skip, false},
        {"Actions/ButtonTry", RewardedAdsStandIn::Mode::Grant, true},
    };
    GameDataSave data = Catalogue();
    data.gunUnlockSaves[3].isReadyToUnlock = true;
    Open(data, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << int(c.mode));
        const bool unlock = std::string(c.button) == "Actions/ButtonUnlock";
        const int item = unlock ? 3 : 4;
        Entry(item)->GetComponent<engine::Button>()->onClick.Invoke();
        RewardedAds::StandIn().mode = c.mode;
        Press(c.button);
        // Long enough for the ad to finish; afterwards game time must run at normal speed again,
        // whatever the outcome.
        Seconds(1.7);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        const GunUnlockSave stored = Stored().gunUnlockSaves[size_t(item)];
        EXPECT_EQ(unlock ? stored.isUnlocked : stored.isTrial, c.changed);
        // A reward also equips the item. In the fourth case item 3 is still equipped from the
        // third, so item 4 counts as unchanged.
        EXPECT_EQ(Data().currentGunIndex == item, c.changed);
    }
    // Neither the ad unlock nor the trial moves the fallback index.
    EXPECT_EQ(Stored().oldGunIndex, 0);
}

TEST_F(ShopTest, ATriedGunIsPlayedOnceAndTheSavedOneComesBack) {
    GameDataSave data = Catalogue();
    data.gunUnlockSaves[1].isUnlocked = true;
    // Gun 1 is both equipped and the fallback, so it is the one to return to after the trial.
    data.currentGunIndex = data.oldGunIndex = 1;
    Open(data, 0);
    Entry(4)->GetComponent<engine::Button>()->onClick.Invoke();
    Press("Actions/ButtonTry");
    Seconds(1.7);
    ASSERT_TRUE(Stored().gunUnlockSaves[4].isTrial);

    Press("ButtonClose");
    auto* home = static_cast<HomeMenu*>(GameLib::UIManager::IsSpecificUIShown("HomeMenu"));
    ASSERT_NE(home, nullptr);
    Seconds(0.6);
    home->buttonTabToStart->onClick.Invoke();
    Seconds(0.6);
    // The true argument includes inactive objects in the search.
    RayGun* gun = engine::World::Current().Find("PlayerController")->GetComponentInChildren<RayGun>(true);
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->guns.at(4).gun->activeSelf()) << "played with the tried gun";
    // The trial is used up as soon as play starts: the store already names gun 1 again while gun 4
    // is still in the player's hands.
    EXPECT_EQ(Stored().currentGunIndex, 1);
    EXPECT_FALSE(Stored().gunUnlockSaves[4].isTrial);
}

TEST_F(ShopTest, OpeningShowsTheEquippedItemAndAnUnknownOneFallsBackToTheFirst) {
    GameDataSave data = Catalogue();
    data.currentScannerIndex = 3;
    data.scannerUnlockSaves[3].isUnlocked = true;
    Open(data, 0, "ScannerPopup");
    EXPECT_EQ(popup->SelectedGun.Get(), Entry(3));
    PreviewGunManager* stage = PreviewGunManager::I();
    ASSERT_NE(stage->scannerModel(), nullptr);
    // rfind with position 0 is a "starts with" test, so the model's name may carry a suffix.
    EXPECT_EQ(stage->scannerModel()->name.rfind("Scanner3", 0), 0u) << stage->scannerModel()->name;
    EXPECT_TRUE(stage->scannerGroup->activeSelf());
    EXPECT_FALSE(stage->gunGroup->activeSelf());
    // Multiplying by the inverse of the expected rotation leaves only the difference, whose angle
    // is zero when the model is turned 180 degrees about y.
    EXPECT_TRUE(engine::Approximately(glm::degrees(glm::angle(stage->scannerModel()->transform()->rotation() *
                                                               glm::inverse(engine::EulerToQuat({0, 180, 0})))),
                                      0.0f));
    EXPECT_EQ(stage->scannerModel()->layer(), PreviewGunManager::STAGE_LAYER);

    // A saved gun outside the catalogue: item 0, logged, the save left as it is.
    popup->Pop();
    EXPECT_FALSE(stage->Root->activeSelf());
    // Valid indices end at 7. The bad index is saved and the stored text kept, so the last check
    // can show that the fallback affects only the display and does not overwrite the 42.
    Data().currentGunIndex = 42;
    GameData::I()->Save();
    const std::string saved = StoredSave();
    engine::LogCapture log;
    popup = static_cast<GunPopup*>(GameLib::UIManager::Push("GunPopup"));
    EXPECT_TRUE(stage->Root->activeSelf());
    EXPECT_EQ(popup->SelectedGun.Get(), Entry(0));
    ASSERT_NE(stage->gunModel(), nullptr);
    EXPECT_EQ(stage->gunModel()->name.rfind("Gun0", 0), 0u);
    EXPECT_TRUE(log.Contains("is not in the catalogue"));
    Seconds(0.6);
    EXPECT_EQ(StoredSave(), saved);
}

TEST_F(ShopTest, EntriesPopInOneAfterAnotherAlsoWhenReopenedDuringTheirLastPopIn) {
    // Open waits 0.6 s, but the last entry finishes at 0.65 s. Reopening now must restart every
    // entry from its initial look, with no leftover animation carrying on.
    Open(Catalogue(), 0);  // leaves the last entry still growing
    popup->Pop();
    popup = static_cast<GunPopup*>(GameLib::UIManager::Push("GunPopup"));
    auto alpha = [&](int k) { return Entry(k)->GetComponent<engine::CanvasGroup>()->alpha; };
    EXPECT_EQ(alpha(0), 0.0f);
    EXPECT_EQ(Entry(7)->transform()->localScale().x, GunPopup::ENTRY_START_SCALE);
    // Entries start 0.05 s apart: entry 2 at 0.10 s, entry 3 at 0.15 s. A fade lasts about 0.2 s,
    // so entry 0 is near 0.5.
    Seconds(0.1);  // entry 0 is half faded in, entry 2 just starts, entry 3 waits
    EXPECT_NEAR(alpha(0), 0.5f, 0.1f);
    EXPECT_EQ(alpha(3), 0.0f);
    // Now 0.55 s in: entry 7 is 0.2 s into its 0.3 s growth. The next wait reaches 0.70 s, past
    // its end.
    Seconds(0.45);  // entry 7 starts at 0.35 s and ends its growth at 0.65 s
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_LT(Entry(7)->transform()->localScale().x, 1.0f);
    Seconds(0.15);
    EXPECT_EQ(Entry(7)->transform()->localScale().x, 1.0f);
    EXPECT_EQ(alpha(7), 1.0f);
}

TEST_F(ShopTest, AGunPopsInThenFiresAndShowingItAgainChangesNothing) {
    Open(Catalogue(), 0);
    Entry(2)->GetComponent<engine::Button>()->onClick.Invoke();
    PreviewGunManager* stage = PreviewGunManager::I();
    engine::GameObject* model = stage->gunModel();
    ASSERT_NE(model, nullptr);
    BaseLaser* laser = model->GetComponent<GunControl>()->laser.Get();
    // The model starts at zero scale with its laser off; the laser comes on only once the pop-in
    // is over.
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 0.0f);
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    Seconds(0.35);
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 1.0f);
    ASSERT_TRUE(laser->gameObject()->activeSelf());
    engine::Transform* shootPoint = model->transform()->Find("firePoint/shootPoint");
    ASSERT_NE(shootPoint, nullptr);
    auto* line = laser->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_LT(glm::distance(line->positions.at(1), shootPoint->position()), 1e-4f) << "fired at the shoot point";
    // Three metres out along the barrel (the model's +z).
    EXPECT_LT(glm::distance(shootPoint->position(), model->transform()->TransformPoint({0, 0, 3.01f})), 1e-3f);

    // A marker no real shot would produce: firing again would overwrite the beam's end point, so
    // finding it intact proves that the second click left the laser alone.
    line->positions[1] = engine::Vector3(9, 9, 9);
    Entry(2)->GetComponent<engine::Button>()->onClick.Invoke();
    Seconds(0.5);
    EXPECT_EQ(stage->gunModel(), model) << "not rebuilt";
    EXPECT_EQ(line->positions[1], engine::Vector3(9, 9, 9)) << "not fired again";
}

}  // namespace
