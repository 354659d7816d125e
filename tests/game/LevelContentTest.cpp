/*
 * Loads the shipped scenes and menu templates and checks that they hold what the game code looks
 * up in them. Scene names come from the level catalogue, so a level added there is tested without
 * a change to the loop. Where many assets are loaded in a row, a log capture spans the loop, and
 * errors or unknown keys in the data fail the test even if the objects were created. The last test
 * builds its own small level around the bootstrap and follows it up to the tools' appearance.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/serial/ObjectIO.h"
#include "engine/render/Camera.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameControl.h"
#include "game/core/LevelControl.h"
#include "game/core/LevelController.h"

using namespace engine;
using namespace gametest;

class LevelContent : public GameTest {};

TEST_F(LevelContent, EverySceneTheCatalogueNamesLoadsWithItsControllerAndEntryRoute) {
    ConfigManager::LoadConfigs();
    LevelList* catalogue = ConfigManager::levelList.Get();
    ASSERT_NE(catalogue, nullptr);
    // A set loads each scene once and also exposes repeats: a name used by two steps would bring
    // the size below the expected 12 * 7 + 12 = 96.
    std::set<std::string> names;
    for (const LevelListItem& item : catalogue->levels) {
        for (const LevelStepInfo& step : item.steps) names.insert(step.sceneName);
        for (const LevelBonus& bonus : item.levelBonus) names.insert(bonus.sceneName);
    }
    EXPECT_EQ(names.size(), 12u * 7u + 12u);
    LogCapture log;
    for (const std::string& name : names) {
        Scene* scene = SceneManager::LoadScene(name, true);
        ASSERT_NE(scene, nullptr) << name;
        auto controllers = FindObjectsOfType<LevelController>();
        auto routes = FindObjectsOfType<PlayerEntryWayPoint>();
        ASSERT_EQ(controllers.size(), 1u) << name;
        ASSERT_EQ(routes.size(), 1u) << name;
        EXPECT_GE(routes[0]->waypoints.size(), 2u) << name;
        EXPECT_EQ(PlayerEntryWayPoint::I(), routes[0]) << name;
        // Each scene must be gone before the next is loaded, since the searches above cover all
        // live objects and expect exactly one controller and one route.
        World::Current().UnloadScene(scene);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Unknown keys are searched for by text, separately from the count of errors.
    EXPECT_FALSE(log.Contains("unknown key")) << "a misspelt field in a level scene";
}

TEST_F(LevelContent, EveryMenuTemplateBuildsOnItsLayer) {
    // Menus are placed under layer objects, so the main scene with its canvas has to be loaded
    // before the first GetMenu.
    ASSERT_NE(SceneManager::LoadScene("MainScene"), nullptr);
    struct Case {
        const char* identifier;
        GameLib::eUILayer layer;
    } cases[] = {
        {"HomeMenu", GameLib::eUILayer::Menu},     {"GameMenu", GameLib::eUILayer::Menu},
        {"WinPopup", GameLib::eUILayer::Popup},    {"LosePopup", GameLib::eUILayer::Popup},
        {"LevelBonusPopup", GameLib::eUILayer::Popup}, {"BlockUI", GameLib::eUILayer::Top},
        {"LoadingUI", GameLib::eUILayer::Top},
    };
    LogCapture log;
    for (const Case& c : cases) {
        GameLib::BaseUIMenu* menu = GameLib::UIManager::GetMenu(c.identifier, true);
        ASSERT_NE(menu, nullptr) << c.identifier;
        EXPECT_EQ(menu->UILayer(), c.layer) << c.identifier;
        // The enum value is the index into the name table, so the two must keep the same order; a
        // template's parent shows which layer it was really put on.
        EXPECT_EQ(menu->transform()->parent()->gameObject()->name, GameLib::UI_LAYER_NAMES[int(c.layer)]) << c.identifier;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains("unknown key")) << "a misspelt field in a template";
}

TEST_F(LevelContent, MainSceneHoldsTheManagersTheCanvasAndTheRigWithItsCameras) {
    ASSERT_NE(SceneManager::LoadScene("MainScene"), nullptr);
    EXPECT_NE(FindObjectOfType<GameData>(), nullptr);
    EXPECT_NE(FindObjectOfType<ConfigManager>(), nullptr);
    EXPECT_NE(FindObjectOfType<LevelManger>(), nullptr);
    EXPECT_NE(FindObjectOfType<GameManager>(), nullptr);
    EXPECT_NE(GameLib::UIManager::UICanvas(), nullptr);
    GameObject* rig = World::Current().Find("PlayerController");
    ASSERT_NE(rig, nullptr);
    // The cameras are looked up by name directly on the rig, so renaming either one in the scene
    // breaks this test.
    for (const char* name : {"WorldCamera", "ToolCamera"}) {
        Transform* camera = rig->transform()->Find(name);
        ASSERT_NE(camera, nullptr) << name;
        EXPECT_NE(camera->gameObject()->GetComponent<Camera>(), nullptr) << name;
    }
}

TEST_F(LevelContent, TestSceneBootstrapBringsTheMainSceneAndShowsItsTools) {
    GameObject* cameraObject = GameObject::Create("TestCamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    GameObject* tools = GameObject::Create("Tools");
    LevelControl* level = tools->AddComponent<LevelControl>();
    level->levelGun = GameObject::Create("Gun", tools->transform())->transform();
    level->levelScanner = GameObject::Create("Scanner", tools->transform())->transform();
    // The level's objects stay off until GameControl exists and has its default camera. Switching
    // them on after that lets the level come up with the bootstrap already in place.
    tools->SetActive(false);
    GameObject* bootstrap = GameObject::Create("GameControl");
    GameControl* control = bootstrap->AddComponent<GameControl>();
    control->defaultCamera = camera;
    tools->SetActive(true);
    Frames(1);
    EXPECT_TRUE(GameControl::IsSceneLoaded("MainScene"));
    EXPECT_EQ(GameControl::CurrentLevel.Get(), level);
    EXPECT_EQ(GameControl::activeCamera.Get(), camera);
    EXPECT_EQ(GameControl::currentMode, GameMode::Scanning);
    level->ShowTool();
    // Read with no frame in between: ShowTool sets the scale to 0 at once, and the tools then grow
    // to full size within the 0.35 s below.
    EXPECT_EQ(level->levelGun->localScale().x, 0);
    Seconds(0.35);
    EXPECT_NEAR(level->levelGun->localScale().x, 1, 1e-4);
    EXPECT_NEAR(level->levelScanner->localScale().x, 1, 1e-4);
}
