// The home menu over a booted main scene: tap to start (sound, ride, tools, the end of trials),
// the settings panel and its toggles and pages, and the shop buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/core/ConfigLinks.h"
#include "game/sound/SoundManager.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/ui/HomeMenu.h"

using namespace gametest;

namespace {
// Drives the menu through its buttons' onClick events after booting with a chosen save.
class HomeMenuTest : public LevelFlowTest {
protected:
    // Boots with `data` as the stored record.
    void BootWith(const GameDataSave& data) {
        // The record has to be stored before Boot, since the scene reads it while starting.
        engine::PlayerPrefs::SetString("GameData", engine::ToJson(data));
        Boot(true);
        home = static_cast<HomeMenu*>(GameLib::UIManager::IsSpecificUIShown("HomeMenu"));
        ASSERT_NE(home, nullptr);
    }
    // Invoke would run even on a hidden button, so the node must first be found and active. A
    // failed ASSERT leaves only this helper, and the test goes on.
    void Click(const std::string& path) {
        engine::Transform* node = home->transform()->Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->gameObject()->activeInHierarchy()) << path << " is hidden";
        node->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string SpriteOf(const engine::Ref<engine::Button>& button) {
        return button->gameObject()->GetComponent<engine::Image>()->sprite;
    }
    bool PanelShown() const { return home->settingGroup->activeSelf(); }
    // The rig's own tools (the stand-in rides beside them).
    static RayGun* Gun() {
        return engine::World::Current().Find("PlayerController")->GetComponentInChildren<RayGun>(true);
    }
    static Scanner* ScannerTool() {
        return engine::World::Current().Find("PlayerController")->GetComponentInChildren<Scanner>(true);
    }
    // Looks for the click clip among the sources playing now. A click from an earlier press can
    // still be sounding, so wait between presses when the second one matters.
    static bool Clicked() {
        SoundManager* sound = SoundManager::I();
        for (const auto& source : sound->audioSources())
            if (source->isPlaying() && source->clip == sound->click.audioClip.path()) return true;
        return false;
    }

    HomeMenu* home = nullptr;
};

// Gun 3 and scanner 2 are in hand only as trials, while the old indices name what the player falls
// back to. Scanner 0 is not marked here, because loading unlocks the first of each list.
GameDataSave OnTrial() {
    GameDataSave data;
    data.currentGunIndex = 3;  // lent for one play
    data.oldGunIndex = 1;      // the last owned gun
    data.currentScannerIndex = 2;
    data.oldScanIndex = 0;
    data.gunUnlockSaves.resize(8);
    data.gunUnlockSaves[1].isUnlocked = true;
    data.gunUnlockSaves[3].isTrial = true;
    data.scannerUnlockSaves.resize(8);
    data.scannerUnlockSaves[2].isTrial = true;
    return data;
}
}  // namespace

TEST_F(HomeMenuTest, TapToStartClicksRidesInAndArmsThePlayerWithATrialGunThenRestoresTheSavedOne) {
    BootWith(OnTrial());
    engine::LogCapture log;
    Click("ButtonTabToStart");
    EXPECT_TRUE(Clicked());
    EXPECT_TRUE(log.Contains("vibrate 400 ms"));
    // The two waits bracket the closing animation: the menu is still up at 0.45 s and gone by 0.55
    // s. The saved gun must not change before that.
    Seconds(0.45);
    EXPECT_TRUE(Shown("HomeMenu")) << "the menu shrinks away first";
    EXPECT_EQ(GameData::I()->data.currentGunIndex, 3);
    Seconds(0.1);
    EXPECT_FALSE(Shown("HomeMenu"));

    // Played with the tried items...
    RayGun* gun = Gun();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(ScannerTool(), nullptr);
    // Exactly one model may be active. The tools take the tried index before the record goes back
    // to the owned one, and the reverse order would start the level with gun 1.
    for (size_t i = 0; i < gun->guns.size(); ++i) EXPECT_EQ(gun->guns[i].gun->activeSelf(), i == 3) << "gun " << i;
    const auto& scanners = ScannerTool()->scanners;
    for (size_t i = 0; i < scanners.size(); ++i) EXPECT_EQ(scanners[i]->activeSelf(), i == 2) << "scanner " << i;
    // ...while the saved equipment is the last owned, trials over, written to the store.
    const GameDataSave& data = GameData::I()->data;
    EXPECT_EQ(data.currentGunIndex, 1);
    EXPECT_EQ(data.currentScannerIndex, 0);
    EXPECT_FALSE(data.gunUnlockSaves[3].isTrial);
    EXPECT_FALSE(data.scannerUnlockSaves[2].isTrial);
    // Read back from the store, because the checks above see only memory and would pass even if
    // the end of the trial was never saved.
    GameDataSave stored;
    ASSERT_FALSE(engine::FromJson(StoredSave(), stored).has_value());
    EXPECT_EQ(stored.currentGunIndex, 1);
    EXPECT_EQ(stored.currentScannerIndex, 0);
    EXPECT_FALSE(stored.gunUnlockSaves[3].isTrial);

    EXPECT_TRUE(RunUntil([&] { return manager->canPlay; }, 120)) << "the ride ends ready to play";
}

TEST_F(HomeMenuTest, TheCallToTapBreathesWhileTheMenuIsOpenOnly) {
    BootWith({});
    engine::Transform* pulse = home->tapToStartPulse.Get();
    ASSERT_NE(pulse, nullptr);
    // Both start outside the expected range, so the first frame replaces them.
    float smallest = 2, largest = 0;
    // 90 frames are 1.5 s, long enough for the scale to come near both ends: below 1.01 and above
    // 1.06.
    for (int i = 0; i < 90; ++i) {
        Frame();
        smallest = std::min(smallest, pulse->localScale().x);
        largest = std::max(largest, pulse->localScale().x);
    }
    EXPECT_LT(smallest, 1.01f);
    EXPECT_GT(largest, 1.06f);
    Click("ButtonTabToStart");
    Seconds(0.6);
    ASSERT_FALSE(Shown("HomeMenu"));
    EXPECT_FALSE(engine::TweenManager::Current()->IsTweening(pulse)) << "no tween runs on the closed menu";
}

TEST_F(HomeMenuTest, OwnedEquipmentIsKeptAndNotSavedAgain) {
    GameDataSave data;
    data.currentGunIndex = data.oldGunIndex = 2;
    data.gunUnlockSaves.resize(8);
    data.gunUnlockSaves[2].isUnlocked = true;
    BootWith(data);
    // Taken after booting, so anything written during loading is already included and only a save
    // made by the tap could change it.
    std::string before = StoredSave();
    Click("ButtonTabToStart");
    Seconds(0.6);
    EXPECT_EQ(GameData::I()->data.currentGunIndex, 2);
    ASSERT_NE(Gun(), nullptr);
    EXPECT_TRUE(Gun()->guns[2].gun->activeSelf());
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(HomeMenuTest, SettingsPanelTogglesSoundAndVibrationAndOpensThePages) {
    BootWith({});
    EXPECT_FALSE(PanelShown());
    Click("ButtonSetting");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(SpriteOf(home->buttonSound), home->musicOn);
    EXPECT_EQ(SpriteOf(home->buttonVibration), home->vibrationOn);

    // The music source shows that the toggle acts on sound already playing, not just on the stored
    // setting.
    engine::AudioSource* music = SoundManager::I()->bgMusicSource.Get();
    ASSERT_TRUE(music->isPlaying());
    Click("SettingGroup/Panel/ButtonSound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSoundOn"), 0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(SpriteOf(home->buttonSound), home->musicOff);
    // Without this wait, a click still sounding from before could satisfy the check after sound is
    // turned back on.
    Seconds(0.2);  // the earlier clicks have ended
    Click("SettingGroup/Panel/ButtonSound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSoundOn"), 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(Clicked()) << "the click is heard once sound is back on";
    EXPECT_EQ(SpriteOf(home->buttonSound), home->musicOn);

    {
        engine::LogCapture log;
        Click("SettingGroup/Panel/ButtonVibration");
        // The log capture covers both presses, so silence has to be checked before the second one,
        // which does vibrate.
        EXPECT_FALSE(log.Contains("vibrate"));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsVibration"), 0);
        EXPECT_EQ(SpriteOf(home->buttonVibration), home->vibrationOff);
        Click("SettingGroup/Panel/ButtonVibration");
        EXPECT_TRUE(log.Contains("vibrate 400 ms")) << "turning it on buzzes once";
        EXPECT_EQ(SpriteOf(home->buttonVibration), home->vibrationOn);
    }
    {
        engine::LogCapture log;
        Click("SettingGroup/Panel/ButtonPolicy");
        Click("SettingGroup/Panel/ButtonTerm");
        EXPECT_TRUE(log.Contains(std::string("open URL ") + ConfigLinks::E()->privacyPolicyUrl));
        EXPECT_TRUE(log.Contains(std::string("open URL ") + ConfigLinks::E()->termsOfUseUrl));
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(ConfigLinks::E()->privacyPolicyUrl.rfind("https://", 0), 0u);
    }
    Click("ButtonSetting");
    EXPECT_FALSE(PanelShown());
}

TEST_F(HomeMenuTest, TheBackKeyClosesTheSettingsPanelAndLeavesTheMenuOpen) {
    BootWith({});
    Seconds(0.5);  // the loading cover, topmost while it fades, has closed
    Click("ButtonSetting");
    ASSERT_TRUE(PanelShown());
    input.Back();
    Frames(2);
    EXPECT_FALSE(PanelShown());
    // With the panel already closed, a second press must not close the home menu itself.
    input.Back();
    Frames(2);
    EXPECT_EQ(GameLib::UIManager::IsSpecificUIShown("HomeMenu"), home);
}

TEST_F(HomeMenuTest, ReopeningShowsTheStoredSettingsWithThePanelClosed) {
    BootWith({});
    Click("ButtonSetting");
    // Changed behind the menu's back, so its icons are out of date. Push returns the same object,
    // which means the menu has to read the settings again each time it opens, not only when it is
    // created.
    SoundManager::SetSoundOn(false);
    SoundManager::SetVibration(false);
    home->Pop();
    ASSERT_EQ(GameLib::UIManager::Push("HomeMenu"), home);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(SpriteOf(home->buttonSound), home->musicOff);
    EXPECT_EQ(SpriteOf(home->buttonVibration), home->vibrationOff);
}

TEST_F(HomeMenuTest, ShopButtonsOpenTheirShopAndClosingOneBringsTheMenuBack) {
    BootWith({});
    for (auto [button, shop] : {std::pair{"ButtonWeapons", "GunPopup"}, std::pair{"ButtonScanner", "ScannerPopup"}}) {
        SCOPED_TRACE(button);
        Click(button);
        EXPECT_TRUE(Clicked());
        // Long enough for the home menu to finish closing and the shop to take its place.
        Seconds(0.6);
        EXPECT_FALSE(Shown("HomeMenu"));
        GameLib::BaseUIMenu* opened = GameLib::UIManager::IsSpecificUIShown(shop);
        ASSERT_NE(opened, nullptr);
        Seconds(0.6);
        opened->transform()->Find("ButtonClose")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(Shown(shop));
        // Looked up again, since the menu that comes back need not be the same object and the next
        // pass clicks through this pointer.
        home = static_cast<HomeMenu*>(GameLib::UIManager::IsSpecificUIShown("HomeMenu"));
        ASSERT_NE(home, nullptr);
        // Lets the menu finish opening before the next shop button is pressed.
        Seconds(0.6);
    }
}
