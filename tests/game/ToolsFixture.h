#pragma once
// The player rig of the main scene, alone in a scene of its own, on the test clock: its
// scanner, ray gun and tool switch as the game's templates build them.
#include <string>

#include "GameFixture.h"
#include "GameLib/TransformHelper.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/Zappable.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/InputController.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/tools/TutorialSteps.h"

namespace gametest {

class ToolsTest : public GameTest {
protected:
    ToolsTest() {
        LevelController::jammers.clear();
        LevelController::characters.clear();
        const engine::Prefab* prefab = engine::Resources::LoadPrefab("Prefabs/Tools/PlayerRig");
        rigObject = prefab ? engine::Instantiate(prefab) : nullptr;
        rig = rigObject ? rigObject->GetComponent<PlayerController>() : nullptr;
        manager = LevelManger::I();
        Frame();
    }
    ~ToolsTest() override {
        LevelController::jammers.clear();
        LevelController::characters.clear();
    }

    // A person standing at `position`: one shell with a collider and a zappable on it.
    Character* AddCharacter(bool enemy, engine::Vector3 position) {
        engine::GameObject* person = engine::GameObject::Create(enemy ? "Alien" : "Human");
        person->transform()->SetPosition(position);
        engine::GameObject* shell = engine::GameObject::Create("Shell", person->transform());
        auto* body = shell->AddComponent<CharacterBody>();
        body->useFace = false;
        auto* box = shell->AddComponent<engine::BoxCollider>();
        box->center = {0, 1, 0};
        box->size = {0.8f, 2, 0.8f};
        body->zappables.emplace_back(shell->AddComponent<Zappable>());
        auto* character = person->AddComponent<Character>();
        character->isEnemy = enemy;
        character->Init();
        character->SetNormalMode();
        LevelController::characters.emplace_back(character);
        if (enemy) manager->totalAliens = ++manager->remainAliens;
        return character;
    }

    // A screen of w x h pixels with no touch, no forced input and no tutorial step: the state
    // the input reads at the first frame of play.
    static void UseFreshScreen(int width, int height) {
        engine::Screen::SetSize(width, height);
        engine::Renderer::SetScreenSize({width, height});
        engine::EventSystem::Reset();
        InputController::isForce = false;
        TutorialSteps::stepIndex = TutorialSteps::NONE;
        TutorialSteps::isShow = false;
    }

    RayGun* gun() const { return rig->rayGun.Get(); }
    Scanner* scanner() const { return rig->scanner.Get(); }
    ChangeTool* changeTool() const { return rig->changeTool.Get(); }
    static engine::GameObject* Child(engine::GameObject* under, const std::string& name) {
        engine::Transform* t = GameLib::TransformHelper::FindDeepChild(under->transform(), name);
        return t ? t->gameObject() : nullptr;
    }

    engine::GameObject* rigObject = nullptr;
    PlayerController* rig = nullptr;
    LevelManger* manager = nullptr;
};

}  // namespace gametest
