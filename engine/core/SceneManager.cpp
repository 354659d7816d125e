#include "engine/core/SceneManager.h"

#include <deque>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"

namespace engine {
namespace {
struct Pending {
    enum Kind { Load, Unload } kind;
    std::string name;
    bool additive;
    std::shared_ptr<AsyncOperationState> state;
};
std::deque<Pending>& Queue() {
    static std::deque<Pending> queue;
    return queue;
}
std::string ScenePath(const std::string& name) { return "Scenes/" + name; }
}  // namespace

bool SceneManager::SceneExists(const std::string& name) { return Resources::Exists(ScenePath(name)); }

Scene* SceneManager::LoadScene(const std::string& name, bool additive) {
    World& world = World::Current();
    std::optional<Json> json = Resources::LoadJson(ScenePath(name));
    if (!json) return nullptr;
    std::string file = Resources::FilePath(ScenePath(name));
    if (!json->is_object() || !json->contains("objects")) {
        Log::Error("{}: $: expected an object with \"objects\"", file);
        return nullptr;
    }
    if (!additive) {
        std::vector<Scene*> others;
        for (const auto& s : world.scenes())
            if (s.get() != world.persistentSceneIfAny()) others.push_back(s.get());
        for (Scene* s : others) world.UnloadScene(s);
    }
    Scene* scene = world.CreateScene(name);
    if (!additive) world.SetActiveScene(scene);
    try {
        PlacementOptions where{scene};
        where.jsonKey = "objects";
        ObjectIO::ReadObjectsOrThrow((*json)["objects"], file, where);
    } catch (const std::exception& e) {
        Log::Error("{}", e.what());
        world.UnloadScene(scene);
        return nullptr;
    }
    return scene;
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    auto state = std::make_shared<AsyncOperationState>();
    Queue().push_back({Pending::Load, name, additive, state});
    return AsyncOperation(state);
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    auto state = std::make_shared<AsyncOperationState>();
    Queue().push_back({Pending::Unload, name, false, state});
    return AsyncOperation(state);
}

void SceneManager::ProcessPending() {
    if (Queue().empty()) return;  // most frames: and an empty deque still allocates
    // Only what was queued before this frame; operations queued by callbacks wait a frame.
    std::deque<Pending> due;
    due.swap(Queue());
    for (Pending& p : due) {
        if (p.kind == Pending::Load) {
            LoadScene(p.name, p.additive);
        } else if (Scene* s = GetSceneByName(p.name)) {
            World::Current().UnloadScene(s);
        } else {
            Log::Warning("cannot unload scene '{}': it is not loaded", p.name);
        }
        AsyncOperation::Complete(*p.state);
    }
}

void SceneManager::Reset() { Queue().clear(); }

Scene* SceneManager::GetSceneByName(const std::string& name) { return World::Current().FindScene(name); }
Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return World::Current().SetActiveScene(scene); }
int SceneManager::sceneCount() { return int(World::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = World::Current().scenes();
    return index >= 0 && index < int(scenes.size()) ? scenes[index].get() : nullptr;
}

void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
