/*
 * Start publishes the scene's tools, camera and scanning mode through statics, while a coroutine
 * brings in the main scene and then initialises the characters.
 */
#include "game/core/GameControl.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/LevelControl.h"

REGISTER_COMPONENT(GameControl);

bool GameControl::IsSceneLoaded(const std::string& name) { return engine::SceneManager::GetSceneByName(name) != nullptr; }

void GameControl::Start() {
    // The statics below do not depend on this routine finishing, so they can be set while the main
    // scene is still loading.
    StartCoroutine(CheckMainScene());
    CurrentLevel = engine::FindObjectOfType<LevelControl>();
    activeCamera = defaultCamera;
    currentMode = GameMode::Scanning;
}

void GameControl::SerializeFields(engine::Archive& a) { a.Field("defaultCamera", defaultCamera); }

engine::Routine GameControl::CheckMainScene() {
    if (!IsSceneLoaded(MainSceneName)) engine::SceneManager::LoadScene(MainSceneName, true);
    while (!IsSceneLoaded(MainSceneName)) co_await engine::NextFrame{};
    // Searched after the wait, so characters in the main scene are found too.
    for (ILevelCharacter* character : engine::FindObjectsOfType<ILevelCharacter>()) character->Init();
}
