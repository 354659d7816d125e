#pragma once
// Characters in a level scene of their own, with the game's configuration, the level manager
// and a stand-in rig for them to face. Characters are placed from body templates and hooked up
// as the level controller does it; zaps start the death on the body's zappable as a tap would.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameLib/PrefabRef.h"
#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/ObjectIO.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/Zappable.h"
#include "game/core/ConfigManager.h"

namespace gametest {

class CharacterTest : public GameTest {
protected:
    explicit CharacterTest(const std::string& sceneName = "Level 1.1") {
        level = engine::World::Current().CreateScene(sceneName);
        engine::SceneManager::SetActiveScene(level);
        config = engine::Instantiate(engine::Resources::LoadPrefab("Prefabs/ConfigManager"));
        manager = LevelManger::I();
        engine::GameObject* rigObject = engine::GameObject::Create("PlayerController");
        rigObject->transform()->SetPosition({0, 0, -6});
        rig = rigObject->AddComponent<FakeRig>();
        manager->SetPlayer(rig);
    }

    // A character at `position` wearing the body template "Prefabs/Bodies/<body>".
    Character* Place(const std::string& name, const std::string& body, engine::Vector3 position = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        GameLib::PrefabRef{"Prefabs/Bodies/" + body}.Instantiate(object->transform());
        return object->AddComponent<Character>();
    }
    // The level controller's part: Init and normal mode for each, then the enemy count.
    void HookUp(const std::vector<Character*>& characters) {
        int enemies = 0;
        for (Character* c : characters) {
            c->Init();
            c->SetNormalMode();
            enemies += c->isEnemy;
        }
        manager->totalAliens = manager->remainAliens = enemies;
        manager->canPlay = true;
    }
    // A tap's zap: the death routine on the zapped body's zappable.
    static void Zap(Character* c) {
        CharacterBody* outside = c->myOutside.Get();
        CharacterBody* body = outside && outside->gameObject()->activeSelf() ? outside : c->myInside.Get();
        ASSERT_NE(body, nullptr);
        ASSERT_FALSE(body->zappables.empty());
        Zappable* zappable = body->zappables[0].Get();
        ASSERT_NE(zappable, nullptr);
        ASSERT_EQ(zappable->Character(), c);
        zappable->StopAllCoroutines();
        zappable->StartCoroutine(c->CRDie());
    }

    static engine::Animator* Anim(CharacterBody* body) { return body ? body->animator() : nullptr; }
    // The state playing or being faded to.
    static std::string StateOf(CharacterBody* body) {
        engine::Animator* a = Anim(body);
        if (!a) return "";
        return a->IsInTransition() ? a->GetNextStateName() : a->GetCurrentStateName();
    }
    static engine::SkinnedMeshRenderer* Mesh(CharacterBody* body) {
        return body->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    }
    static bool Shown(CharacterBody* body) { return Mesh(body)->enabled(); }
    // Death effects spawned so far.
    static int DeadEffects() {
        int count = 0;
        for (const auto& scene : engine::World::Current().scenes())
            for (engine::GameObject* root : scene->GetRootGameObjects()) count += root->name.starts_with("DeadEffect");
        return count;
    }

    engine::Scene* level = nullptr;
    engine::GameObject* config = nullptr;
    LevelManger* manager = nullptr;
    FakeRig* rig = nullptr;
};

}  // namespace gametest
