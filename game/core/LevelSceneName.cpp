/*
 * Passes a scene name through the archive in both directions; the checks run only when reading, so
 * writing accepts any name.
 */
#include "game/core/LevelSceneName.h"

#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"
#include "game/core/LevelController.h"

void LevelSceneNameField(engine::Archive& a, std::string& sceneName) {
    bool present = a.Field("sceneName", sceneName);
    if (!a.IsReading()) return;
    if (!present) a.Fail("expected a \"sceneName\"");
    // Failures below are reported under the field, a missing field under its entry.
    engine::Archive::PathScope scope(a, "sceneName");
    if (sceneName.empty()) a.Fail("expected a scene name, got an empty one");
    if (sceneName == LevelController::MainSceneName) a.Fail("the main scene cannot be a level");
    if (!engine::Resources::IsInside(sceneName)) a.Fail("'" + sceneName + "' leaves the resource folder");
}
