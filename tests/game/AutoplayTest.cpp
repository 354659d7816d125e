// The autoplay bot in the booted game, its finger the engine's scripted input.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerController.h"
#include "game/tools/Jammer.h"
#include "game/tools/Scanner.h"

using namespace gametest;

namespace {
class Autoplay : public GameTest {
protected:
    Autoplay() { engine.SetScriptedInput(&bot.finger()); }

    // Boots the main scene over step `step` of the first level.
    void BootAtStep(int step) {
        GameDataSave data;
        data.currentStep = step;
        engine::PlayerPrefs::SetString("GameData", engine::ToJson(data));
        ASSERT_NE(engine::SceneManager::LoadScene("MainScene"), nullptr);
        ASSERT_TRUE(RunUntil([] { return !LevelController::characters.empty() && !LevelManger::I()->isLoading; }));
    }
    void Play(double seconds) {
        for (int i = 0; i < int(seconds / DT); ++i) {
            bot.Think();
            Frame();
        }
    }
    static std::vector<engine::Ref<Character>> Crowd(bool aliens) {
        std::vector<engine::Ref<Character>> found;
        for (const auto& ref : LevelController::characters)
            if (auto* c = dynamic_cast<Character*>(ref.Get()); c && c->isEnemy == aliens) found.push_back(c);
        return found;
    }

    AutoplayBot bot{1};
};
}  // namespace

TEST_F(Autoplay, WinsAStepThroughTheFinger) {
    BootAtStep(1);
    Play(40);
    EXPECT_TRUE(bot.finished());
    EXPECT_FALSE(bot.failed());
    EXPECT_EQ(bot.played(), 1);
    EXPECT_EQ(bot.won(), 1);
    EXPECT_EQ(GameData::I()->data.currentStep, 2) << "the win popup's next was pressed";
}

// The jammer goes first: the scanner is swept over the crowd only once it can show something.
TEST_F(Autoplay, ZapsTheJammerBeforeTheSweep) {
    BootAtStep(3);
    ASSERT_EQ(LevelController::jammers.size(), 1u);
    engine::Ref<Jammer> jammer = LevelController::jammers[0];
    bool scannedWhileJammed = false, scanned = false, jammerDown = false;
    for (int i = 0; i < int(40 / DT) && !bot.finished(); ++i) {
        bot.Think();
        Frame();
        Scanner* scanner = engine::FindObjectOfType<PlayerController>()->scanner.Get();
        bool on = scanner && scanner->isEnable;
        if (jammer && !jammer->isJamming) jammerDown = true;
        if (on && !jammerDown) scannedWhileJammed = true;
        if (on && jammerDown) scanned = true;
    }
    EXPECT_TRUE(jammerDown);
    EXPECT_TRUE(scanned);
    EXPECT_FALSE(scannedWhileJammed);
    EXPECT_TRUE(bot.finished());
    EXPECT_EQ(bot.won(), 1);
}

// A human between the stop and each alien takes every ray that would reach the alien: the
// bot holds its fire (and says so) rather than zap the human.
TEST_F(Autoplay, NeverZapsAHumanStandingBeforeAnAlien) {
    BootAtStep(1);
    std::vector<engine::Ref<Character>> aliens = Crowd(true), humans = Crowd(false);
    ASSERT_EQ(aliens.size(), 2u);
    ASSERT_GE(humans.size(), 2u);
    for (size_t i = 0; i < aliens.size(); ++i) {
        engine::Vector3 before = aliens[i]->transform()->position() + engine::Vector3(0, 0, -0.8f);
        humans[i]->transform()->SetPosition(before);
        humans[i]->transform()->SetLocalScale(engine::Vector3(1.3f));
    }
    engine::LogCapture log;
    Play(30);
    for (const auto& human : humans) {
        ASSERT_TRUE(human) << "the level is still the same";
        EXPECT_FALSE(human->isDead) << human->gameObject()->name;
    }
    for (const auto& alien : aliens) EXPECT_FALSE(alien->isDead) << alien->gameObject()->name;
    EXPECT_TRUE(log.Contains("autoplay: cannot get")) << "the bot says why it holds its fire";
    EXPECT_FALSE(bot.failed());
    EXPECT_EQ(LevelManger::I()->mode, GameMode::Shooting) << "it swept and swapped to the gun";
}

// A lost step is logged and retried through the lose popup; the run then counts as failed.
TEST_F(Autoplay, ALostStepIsRetriedAndFailsTheRun) {
    BootAtStep(1);
    engine::LogCapture log;
    LevelManger::I()->KillHuman();  // as a script's shot at the player would
    Play(10);
    EXPECT_TRUE(log.Contains("autoplay: step 1 'Level 1.2' lost"));
    EXPECT_TRUE(bot.finished()) << "the retry ended the step";
    EXPECT_TRUE(bot.failed());
    EXPECT_EQ(bot.played(), 1);
    EXPECT_EQ(bot.won(), 0);
    EXPECT_EQ(bot.Summary(), "autoplay: played 1 steps, won 0");
    EXPECT_TRUE(RunUntil([] { return !LevelManger::I()->isLoading && LevelManger::previousLevel == "Level 1.2"; }));
    EXPECT_EQ(GameData::I()->data.currentStep, 1) << "the same step again";
}
