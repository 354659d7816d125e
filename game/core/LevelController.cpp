/*
 * Hooks a level scene up to the main scene. Start launches one routine that returns to the home
 * menu, waits for the main scene, resets the level manager, places the player rig, then gathers,
 * initialises and counts the characters before announcing the level. The gathered characters sit
 * in a static list that LiveLevelCharacters filters for the rest of the level flow.
 */
#include "game/core/LevelController.h"

#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerEntryWayPoint.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(LevelController);

namespace {
// The first scene in load order, leaving out the scene of objects kept across loads.
engine::Scene* FirstLoadedScene() {
    engine::World& world = engine::World::Current();
    for (const auto& scene : world.scenes())
        if (scene.get() != world.persistentSceneIfAny()) return scene.get();
    return nullptr;
}
}  // namespace

void LevelController::Awake() { jammers.clear(); }

void LevelController::Start() { StartCoroutine(CheckMainScene()); }

// The list is static and would outlive this controller, so it is emptied here.
void LevelController::OnDestroy() { characters.clear(); }

std::vector<ILevelCharacter*> LiveLevelCharacters() {
    std::vector<ILevelCharacter*> live;
    // A destroyed character's reference yields null and the cast of null is null, so it drops out.
    // The cast is dynamic because the list stores components, not the interface.
    for (const auto& ref : LevelController::characters)
        if (auto* character = dynamic_cast<ILevelCharacter*>(ref.Get())) live.push_back(character);
    return live;
}

void LevelController::SerializeFields(engine::Archive& a) { a.Field("isActionLevel", isActionLevel); }

engine::Routine LevelController::CheckMainScene() {
    // Every step begins at the home menu.
    if (GameMenu::IsShowing) {
        // The game menu is popped before the home menu is pushed, so the two do not stack.
        GameLib::UIManager::PopTop(GameLib::eUILayer::Menu);
        GameLib::UIManager::Push(UIDefine::HomeMenu);
    }
    // The load is only requested here; the wait further down holds the routine until the scene can
    // be found.
    if (!engine::SceneManager::GetSceneByName(MainSceneName))
        engine::SceneManager::LoadSceneAsync(MainSceneName, true);
    // Records the level only when it is first in load order, as when its scene was opened
    // directly. If the main scene comes first, previousLevel keeps its value.
    if (engine::Scene* first = FirstLoadedScene(); first && first->name() != MainSceneName)
        LevelManger::previousLevel = first->name();
    while (!engine::SceneManager::GetSceneByName(MainSceneName)) co_await engine::NextFrame{};

    // Objects made while hooking up (and by the handlers of OnLevelLoaded) belong to the level.
    if (engine::Scene* own = gameObject()->scene(); own && own->name() != MainSceneName)
        engine::SceneManager::SetActiveScene(own);
    LevelManger* manager = LevelManger::I();
    // Play is blocked before anything is placed, so the tools stay unusable during hook-up.
    manager->canPlay = false;
    manager->isPlaying = false;
    manager->mode = GameMode::Waiting;
    ILevelPlayer* rig = engine::FindObjectOfType<ILevelPlayer>();
    manager->SetPlayer(rig);
    if (rig) {
        // The route goes in before GotoStartPoint, which puts the rig on that route's first point.
        rig->SetWayPoints(engine::FindObjectOfType<PlayerEntryWayPoint>());
        rig->GotoStartPoint();
    } else {
        engine::Log::Warning("LevelController: no player rig in the loaded scenes; '{}' has no one to ride it",
                             gameObject()->scene() ? gameObject()->scene()->name() : std::string("?"));
    }

    characters.clear();
    // Stores references to the components, which can tell later that a character is gone; a raw
    // interface pointer could not.
    for (ILevelCharacter* character : engine::FindObjectsOfType<ILevelCharacter>())
        characters.emplace_back(&character->component());
    int enemies = 0;
    // Walks a separate vector, so a change to `characters` during Init cannot upset the loop.
    for (ILevelCharacter* character : LiveLevelCharacters()) {
        character->Init();
        character->SetNormalMode();
        if (character->IsEnemy()) ++enemies;
    }
    // Both counters start equal: with 5 characters of which 2 are enemies, each becomes 2.
    manager->totalAliens = manager->remainAliens = enemies;
    // Invoked after the rig, characters and counters are set, so handlers see a level that is
    // hooked up.
    LevelManger::OnLevelLoaded.Invoke();
    // Applied after the handlers, so it replaces any ambient light they set.
    engine::RenderSettings::SetAmbientLight(engine::Color::FromHex(LevelManger::AMBIENT_LIGHT));
}
