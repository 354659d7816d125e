/*
 * Loads and unloads scenes by name in the current world, at once or from a queue. LoadScene runs
 * the shared Load routine immediately, while the async calls put an entry in the queue and return
 * an operation sharing its state. ProcessPending later takes the whole queue, carries it out in
 * order and completes each state. Reading goes through the installed file reader, so SetFileReader
 * must have run before a scene can be loaded.
 */
#include "engine/core/SceneManager.h"

#include <deque>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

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
// A function-local static is built on first use, so the reader can be installed while the library
// loads, whatever order static objects are initialized in.
SceneManager::FileReader& Reader() {
    static SceneManager::FileReader reader;
    return reader;
}

enum class Unload { AtOnce, AtEndOfFrame };

Scene* Load(const std::string& name, bool additive, Unload unload) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::LoadScene");
    World& world = World::Current();
    // Opened before anything is unloaded: a missing or broken file returns here with the current
    // scenes untouched. An error in placeObjects comes later, when a single-mode load has already
    // given up the other scenes.
    std::function<void(Scene&)> placeObjects = Reader().open(name);
    if (!placeObjects) return nullptr;
    if (!additive) {
        // Copied out first, so the walk over the world's list has ended before unloading starts.
        std::vector<Scene*> others;
        for (const auto& s : world.scenes())
            if (s.get() != world.persistentSceneIfAny()) others.push_back(s.get());
        for (Scene* s : others)
            if (unload == Unload::AtOnce) world.UnloadScene(s); else world.UnloadSceneAtEndOfFrame(s);
    }
    Scene* scene = world.CreateScene(name);
    if (!additive) world.SetActiveScene(scene);
    try {
        placeObjects(*scene);
    } catch (const std::exception& e) {
        Log::Error("{}", e.what());
        world.UnloadScene(scene);
        return nullptr;
    }
    return scene;
}
}  // namespace

void SceneManager::SetFileReader(FileReader reader) { Reader() = std::move(reader); }

bool SceneManager::SceneExists(const std::string& name) { return Reader().exists(name); }

// The caller may be a component of a scene this unloads: its objects go at the end of the frame.
Scene* SceneManager::LoadScene(const std::string& name, bool additive) {
    return Load(name, additive, Unload::AtEndOfFrame);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::LoadSceneAsync");
    auto state = std::make_shared<AsyncOperationState>();
    Queue().push_back({Pending::Load, name, additive, state});
    return AsyncOperation(state);
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::UnloadSceneAsync");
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
            // The result is ignored and the operation completes even when this returns null, so a
            // waiting routine goes on after a failed load.
            Load(p.name, p.additive, Unload::AtOnce);  // between phases: no component is running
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
