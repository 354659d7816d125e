// Scene files ({"objects": [nodes]}) and templates (one node): built, woken, cloned, removed.
// Templates named by "prefab" come from the shipped resources.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/Resources.h"

namespace {
// One engine for the run. It is never destroyed: at exit the registries its objects would
// unregister from (cameras, renderers) are function statics that may already be gone.
engine::Engine& TheEngine() {
    static engine::Engine* engine = [] {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        // Above every level: nearly every input is bad on purpose, and printing is slow.
        engine::Log::SetConsoleLevel(engine::LogLevel(int(engine::LogLevel::Error) + 1));
        return new engine::Engine;
    }();
    return *engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = TheEngine();
    std::string error;
    std::optional<engine::Json> json =
        engine::ParseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!json) return 0;
    engine::World& world = engine::World::Current();
    engine::Scene* scene = world.CreateScene("Fuzz");
    engine::PlacementOptions where{scene};
    std::vector<engine::GameObject*> roots;
    if (json->is_object() && json->contains("objects")) {
        where.jsonKey = "objects";
        roots = engine::ObjectIO::ReadObjects((*json)["objects"], "fuzz", where);
    } else if (engine::GameObject* root = engine::ObjectIO::ReadObject(*json, "fuzz", where)) {
        roots.push_back(root);
    }
    // What was read must write and read back (cloning is exactly that).
    for (engine::GameObject* root : roots)
        if (engine::Object::Find(root->GetInstanceID())) engine::Instantiate(root);
    engine.Run(1);
    // Every scene, including any that components made while waking: each input starts clean.
    world.UnloadAll();
    engine.Run(1);
    return 0;
}
