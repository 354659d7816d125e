#pragma once
// Shared setup of the game's tests: a fresh engine on the test clock with a scripted finger,
// the game's own resources, a temporary preference database, the audio device held closed (so
// every sound is timed on the test clock and nothing is heard), and the statics of the level
// flow and the menu stack put back to their start values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameLib/UIManager.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "game/core/GameManager.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/ILevelTracking.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerEntryWayPoint.h"
#include "game/ui/GameMenu.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/SdkConfig.h"

namespace gametest {

constexpr double DT = 1.0 / 60.0;

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        std::string pattern = (std::filesystem::temp_directory_path() / "xenoscan-game-XXXXXX").string();
        if (mkdtemp(pattern.data())) _prefsDir = pattern;
        engine::PlayerPrefs::Open(_prefsDir + "/prefs.db");
        engine::AudioDevice::Instance().ForceClosed(true);
        engine.SetScriptedInput(&input);
        engine::AppLifecycle::Reset();
        engine::Screen::Reset();
        LevelManger::OnLevelLoaded.Clear();
        LevelManger::OnRemoveAlien.Clear();
        LevelManger::OnKillAlien.Clear();
        LevelManger::OnFirstTouch.Clear();
        LevelManger::previousLevel.clear();
        GameMenu::IsShowing = false;
        GameManager::isLoaded = false;
        GameLib::UIManager::DefaultDataPath = "UI/";
        GameLib::UIManager::EventOnMenuPushed.Clear();
        GameLib::UIManager::EventOnMenuPopped.Clear();
        // The main scene starts the process-wide ad managers: each test gets fresh ones.
        VelmoraFoundation::VLMInterstitialAd::ResetForTests();
        VelmoraFoundation::VLMRewardedAd::ResetForTests();
        VelmoraFoundation::VLMAppOpenAd::ResetForTests();
        VelmoraFoundation::FullscreenAdTracker::ResetForTests();
        // No ad network fills: a full-screen ad opens whenever its load lands, in real time, and
        // would cover the game at a moment no test chose. Ad tests script their networks.
        sdk::ads::NoNetworkFills();
    }
    ~GameTest() override {
        sdk::SdkConfig::Reset();
        engine::AudioDevice::Instance().ForceClosed(false);
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!_prefsDir.empty()) std::filesystem::remove_all(_prefsDir, ec);
    }

    // One frame, with this frame's scripted input.
    void Frame() { engine.Step(DT); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames for `seconds` of unscaled time.
    void Seconds(double seconds) { Frames(int(seconds / DT + 0.5)); }
    // Frames until `done` (at most `limit`); false when it never came.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    engine::ScriptedInput input;
    engine::Engine engine;

private:
    std::string _prefsDir;
};

// A person or alien as the level flow sees it.
class FakeCharacter : public engine::Component, public ILevelCharacter {
public:
    bool enemy = false;
    bool king = false;
    int inits = 0;
    int normalModes = 0;
    int scanModes = 0;
    bool enemyAfterInit = false;  // becomes an enemy only in Init
    std::vector<std::string> anims;
    int lookAtPlayer = 0;

    engine::Component& component() override { return *this; }
    bool IsEnemy() const override { return enemy; }
    bool IsKing() const override { return king; }
    void Init() override {
        ++inits;
        if (enemyAfterInit) enemy = true;
    }
    void SetNormalMode() override { ++normalModes; }
    void SetScanMode() override { ++scanModes; }
    void SetAnim(const std::string& anim) override { anims.push_back(anim); }
    void LookAtPlayer() override { ++lookAtPlayer; }
    std::any KingTalkData() const override { return std::string("king lines"); }
};

// The player rig: rides in over a second, rescues over a second.
class FakeRig : public engine::Component, public ILevelPlayer {
public:
    PlayerEntryWayPoint* route = nullptr;
    int startPoints = 0;
    bool rescueStarted = false;
    bool rescueEnded = false;
    std::vector<engine::Transform*> tools;

    engine::Component& component() override { return *this; }
    void SetWayPoints(PlayerEntryWayPoint* entryRoute) override { route = entryRoute; }
    void GotoStartPoint() override {
        ++startPoints;
        if (route && !route->waypoints.empty()) transform()->SetPosition(route->waypoints[0].position);
    }
    engine::Routine CRMoveRoute() override {
        co_await engine::Seconds{1};
        LevelManger::I()->ReadyToPlay();
    }
    engine::Routine CRMoveRescue() override {
        rescueStarted = true;
        co_await engine::Seconds{1};
        rescueEnded = true;
    }
    std::vector<engine::Transform*> Tools() override { return tools; }
};

struct TrackingRecord {
    std::vector<std::pair<int, int>> starts;
    struct End {
        int level, step;
        float playTime;
        bool isWin;
    };
    std::vector<End> ends;
};

class FakeTracking : public ILevelTracking {
public:
    TrackingRecord record;
    void TrackingStartLevel(int level, int step) override { record.starts.push_back({level, step}); }
    void TrackingEndGameResult(int level, int step, float playTime, bool isWin) override {
        record.ends.push_back({level, step, playTime, isWin});
    }
};

}  // namespace gametest
