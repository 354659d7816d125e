#pragma once
// The game booted from its main scene with a stand-in player rig in place of the real one, and helpers to play steps.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameLib/BlockUI.h"
#include "GameLib/UIManager.h"
#include "engine/ui/Button.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerController.h"

namespace gametest {

class LevelFlowTest : public GameTest {
protected:
    LevelFlowTest() {
        LevelManger::OnLevelLoaded.Add([this] {
            // These tests play with stand-in characters: the level's own crowd leaves as it is
            // hooked up, and the count is of the stand-ins alone.
            if (engine::GameObject* crowd = engine::World::Current().Find("Crowd")) engine::DestroyImmediate(crowd);
            LevelManger* flow = LevelManger::I();
            flow->totalAliens = flow->remainAliens = 0;
            for (ILevelCharacter* c : LiveLevelCharacters())
                if (c->IsEnemy()) ++flow->totalAliens, ++flow->remainAliens;
            ++levelsLoaded;
        });
    }

    // Stores a save record for the boot to read.
    static void StoreSave(int level, int step) {
        GameDataSave data;
        data.currentLevel = level;
        data.currentStep = step;
        engine::PlayerPrefs::SetString("GameData", engine::ToJson(data));
    }

    // Opens the main scene with the rig and runs until the saved step is hooked up. The rig is
    // a stand-in unless `ownRig`: then the rig rides and arms its own tools.
    void Boot(bool ownRig = false) {
        ASSERT_NE(engine::SceneManager::LoadScene("MainScene"), nullptr);
        engine::GameObject* rigObject = engine::World::Current().Find("PlayerController");
        ASSERT_NE(rigObject, nullptr);
        if (!ownRig) {
            // The stand-in replaces the rig's own rides (the level flow takes the first rig it finds).
            if (auto* own = rigObject->GetComponent<PlayerController>()) engine::Destroy(own);
            rig = rigObject->AddComponent<FakeRig>();
            for (const char* name : {"Scanner", "RayGun", "ChangeTool"})
                rig->tools.push_back(engine::GameObject::Create(name, rigObject->transform())->transform());
        }
        ASSERT_TRUE(WaitForLevel());
        manager = LevelManger::I();
    }

    // Runs until the load under way is hooked up.
    bool WaitForLevel() { return WaitForLevelAfter(levelsLoaded); }
    // Runs until a level hooked up after `count` hook-ups is settled.
    bool WaitForLevelAfter(int count) {
        return RunUntil([&] { return levelsLoaded > count && !LevelManger::I()->isLoading; });
    }

    FakeCharacter* AddCharacter(bool enemy, engine::Vector3 position = {0, 0, 0}, bool king = false) {
        engine::GameObject* g = engine::GameObject::Create(enemy ? "Alien" : "Human", MainScene());
        g->transform()->SetPosition(position);
        auto* c = g->AddComponent<FakeCharacter>();
        c->enemy = enemy;
        c->king = king;
        return c;
    }
    // Reloads the step so its hook-up counts the characters added since.
    void RehookCurrentStep() {
        const GameDataSave& data = GameData::I()->data;
        LevelManger::I()->LoadLevel(data.currentLevel, data.currentStep);
        ASSERT_TRUE(WaitForLevel());
    }

    void ZapAlien() {
        manager->KillAlien();
        manager->RemoveAlien();
    }
    // Zaps every remaining alien and waits for the win popup.
    void WinStep() {
        while (manager->remainAliens > 0) ZapAlien();
        ASSERT_TRUE(RunUntil([] { return Shown("WinPopup"); }, 60 * 10));
    }
    // Presses a button of an open menu as its template wires it.
    void Press(const std::string& menu, const std::string& buttonName) {
        GameLib::BaseUIMenu* open = GameLib::UIManager::IsSpecificUIShown(menu);
        ASSERT_NE(open, nullptr) << menu;
        engine::Transform* node = open->transform()->Find("Panel/" + buttonName);
        ASSERT_NE(node, nullptr) << buttonName;
        node->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Presses the button and, when that leads to a load, runs until the new level is in.
    void PressAndSettle(const std::string& menu, const std::string& buttonName) {
        int before = levelsLoaded;
        Press(menu, buttonName);
        Seconds(0.6);
        if (LevelManger::I()->isLoading || levelsLoaded > before) {
            ASSERT_TRUE(WaitForLevelAfter(before));
        }
    }
    // Wins the current step and presses next.
    void WinAndNext() {
        WinStep();
        PressAndSettle("WinPopup", "ButtonNext");
    }

    static bool Shown(const std::string& identifier) { return GameLib::UIManager::IsSpecificUIShown(identifier); }
    static engine::Scene* MainScene() { return engine::SceneManager::GetSceneByName("MainScene"); }
    // The names of the loaded scenes other than the main one and the one holding the objects
    // kept across loads (the framework's).
    static std::vector<std::string> LevelScenes() {
        std::vector<std::string> names;
        for (const auto& s : engine::World::Current().scenes())
            if (s->name() != "MainScene" && s->name() != "DontDestroyOnLoad") names.push_back(s->name());
        return names;
    }
    static std::string StoredSave() { return engine::PlayerPrefs::GetString("GameData"); }

    int levelsLoaded = 0;
    FakeRig* rig = nullptr;
    LevelManger* manager = nullptr;
};

}  // namespace gametest
