#pragma once
// A loaded scene: its name and its root objects in order. A scene is an Object, so a
// Ref<Scene> kept across frames reads as empty once the scene is unloaded: a scene loaded
// again under the same name is a different scene, even at the same address.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Scene final : public Object {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene() override;

    const std::string& name() const { return _name; }
    bool isLoaded() const { return _loaded; }
    int rootCount() const { return int(_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class World;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _loaded = false;
};

}  // namespace engine
