#pragma once
// Scenes by name from Resources/Scenes/<name>.json ({"objects": [nodes]}).
#include <functional>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

class SceneManager {
public:
    // Loads at once. Single mode unloads every other scene (not the persistent one): they
    // leave the world at once, and during a frame their objects are destroyed at its end, like
    // Destroy, so a component that calls this from its Update or a routine finishes safely.
    static Scene* LoadScene(const std::string& name, bool additive = false);
    // Completes over frames: the scene is read at the start of the next frame and the
    // operation is done from then on. A missing or broken file logs an error and completes
    // with no scene.
    static AsyncOperation LoadSceneAsync(const std::string& name, bool additive = false);
    static AsyncOperation UnloadSceneAsync(const std::string& name);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static bool SceneExists(const std::string& name);

    // Runs the operations queued before this frame (called by the frame loop).
    static void ProcessPending();
    static void Reset();  // drops queued operations (a new world)

    // Scene files are read by the serializer (engine/serial), which sits above core and
    // installs its reader here when the engine library loads.
    struct FileReader {
        std::function<bool(const std::string& name)> exists;
        // Parses and checks the named scene's file: null, logged, when it is missing or broken;
        // else what places the file's objects into a scene (throwing on a content error).
        std::function<std::function<void(Scene&)>(const std::string& name)> open;
    };
    static void SetFileReader(FileReader reader);
};

void DontDestroyOnLoad(class GameObject* object);

}  // namespace engine
