/*
 * Plays one win and one loss on the booted main scene and checks which clips sound as each popup
 * opens. A short clip may be over before a test looks, so a listener on the menu-pushed event
 * stores the playing clips under the menu's name at that moment, and the checks read that map
 * afterwards. Button clicks are checked directly after the press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "game/sound/SoundManager.h"

using namespace gametest;

namespace {
// The level flow and the result popups over the main scene's sound manager.
class GameSounds : public LevelFlowTest {
protected:

    // The resource paths of the clips sounding on the pooled effect sources.
    static std::vector<std::string> Sounding() {
        std::vector<std::string> paths;
        for (const auto& source : SoundManager::I()->audioSources())
            if (source->isPlaying()) paths.push_back(source->clip);
        return paths;
    }
    static bool IsSounding(const AudioClipInfo& info) {
        std::vector<std::string> now = Sounding();
        return std::find(now.begin(), now.end(), info.audioClip.path()) != now.end();
    }
    // Records what sounds at the moment each menu opens.
    void RecordPushes() {
        // The handler captures this fixture. The GameTest constructor clears the event, so it
        // cannot be called on behalf of a later test.
        GameLib::UIManager::EventOnMenuPushed.Add(
            [this](GameLib::BaseUIMenu* menu) { soundingAtPush[menu->UIIdentifier] = Sounding(); });
    }
    bool SoundedAtPush(const std::string& menu, const AudioClipInfo& info) {
        // A menu that was never pushed gets an empty list here and so counts as silent.
        const std::vector<std::string>& then = soundingAtPush[menu];
        return std::find(then.begin(), then.end(), info.audioClip.path()) != then.end();
    }

    std::map<std::string, std::vector<std::string>> soundingAtPush;
};
}  // namespace

TEST_F(GameSounds, TheWinAndTheLossSoundAsTheirPopupsOpenWhichVibrateAndClick) {
    Boot();
    SoundManager* sound = SoundManager::I();
    AddCharacter(true);
    AddCharacter(false);
    RehookCurrentStep();
    RecordPushes();
    {
        engine::LogCapture log;
        WinStep();
        EXPECT_TRUE(SoundedAtPush("WinPopup", sound->win));
        EXPECT_FALSE(SoundedAtPush("WinPopup", sound->gameover));
        EXPECT_TRUE(log.Contains("vibrate 400 ms"));
    }
    // Read before the press, so that a level which loads quickly still counts as a new one.
    int loaded = levelsLoaded;
    Press("WinPopup", "ButtonNext");
    EXPECT_TRUE(IsSounding(sound->click));
    Seconds(0.6);
    ASSERT_TRUE(WaitForLevelAfter(loaded));

    AddCharacter(true);
    RehookCurrentStep();
    // Switched off only after the win, so the same run covers a popup that vibrates and one that
    // does not.
    SoundManager::SetVibration(false);
    engine::LogCapture log;
    manager->KillHuman();
    ASSERT_TRUE(RunUntil([] { return Shown("LosePopup"); }, 60 * 4));
    EXPECT_TRUE(SoundedAtPush("LosePopup", sound->gameover));
    EXPECT_FALSE(SoundedAtPush("LosePopup", sound->win));
    EXPECT_FALSE(log.Contains("vibrate")) << "vibration is off";
    Press("LosePopup", "ButtonTryAgain");
    EXPECT_TRUE(IsSounding(sound->click));
}
