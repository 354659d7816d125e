#pragma once
// The player rig of the main scene, alone in a scene of its own, on the test clock: its
// scanner, ray gun and tool switch as the game's templates build them.
#include <string>

#include "GameFixture.h"
#include "GameLib/TransformHelper.h"
#include "engine/core/GameObject.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"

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
