// Scene files for the SceneManager: Resources/Scenes/<name>.json, {"objects": [nodes]}.
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {
std::string ScenePath(const std::string& name) { return "Scenes/" + name; }

// Reads and checks the file at once but builds nothing yet. A null function means failure, already
// logged; otherwise the returned function fills the scene it is given.
std::function<void(Scene&)> OpenSceneFile(const std::string& name) {
    std::optional<Json> json = Resources::LoadJson(ScenePath(name));
    if (!json) return nullptr;
    std::string file = Resources::FilePath(ScenePath(name));
    if (!json->is_object() || !json->contains("objects")) {
        Log::Error("{}: $: expected an object with \"objects\"", file);
        return nullptr;
    }
    // The closure owns the JSON and the file name, so it can run after this function has returned.
    // Its JSON is const and the lookup cannot add a missing "objects", hence the check above.
    return [json = std::move(*json), file](Scene& scene) {
        PlacementOptions where{&scene};
        where.jsonKey = "objects";
        ObjectIO::ReadObjectsOrThrow(json["objects"], file, where);
    };
}

// Runs during static initialisation; the comma operator discards the call and gives the bool its
// value.
[[maybe_unused]] const bool installed = (SceneManager::SetFileReader(
    {[](const std::string& name) { return Resources::Exists(ScenePath(name)); }, OpenSceneFile}), true);
}  // namespace
}  // namespace engine
