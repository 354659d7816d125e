#include "engine/serial/ObjectIO.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Builds the objects of one file. Ids are local to a reader; a template placed in a scene
// gets a reader of its own, so ids never clash between a scene and its templates.
class ObjectReader final : public ReferenceResolver {
public:
    explicit ObjectReader(std::string file) : _file(std::move(file)) {}

    void Defer(int fileId, std::function<bool(Object*)> assign, std::string path) override {
        _fixups.push_back({fileId, std::move(assign), std::move(path)});
    }
    int IdOf(const Object*) const override { return 0; }

    // `a` reads the node. A root is made inactive so nothing wakes before the tree is whole.
    static void Wake(GameObject* root) {
        GameObject* parent = root->parent();
        root->UpdateActiveInHierarchy(!parent || parent->activeInHierarchy());
    }

    // Removes every root made so far (a failed load leaves nothing behind; none is awake).
    void DiscardRoots() {
        for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
            DestroyImmediate(static_cast<GameObject*>(Object::Find(*it)));
        _roots.clear();
    }

    GameObject* ReadNode(Archive& a, const Json& node, Scene* scene, GameObject* parent, bool isRoot) {
        a.Expect(node.is_object(), "an object (a node)");
        bool active = true;
        a.Field("active", active);
        GameObject* g;
        bool fromTemplate = node.contains("prefab");
        if (fromTemplate) {
            std::string path;
            {
                Archive::PathScope scope(a, "prefab");
                a.Read(node["prefab"], path);
            }
            const Prefab* prefab = Resources::LoadPrefab(path);
            if (!prefab) a.Fail("template '" + path + "' could not be loaded");
            ObjectReader inner(Resources::FilePath(prefab->path));
            Archive at = Archive::Reader(prefab->node, inner._file, &inner);
            try {
                g = inner.ReadNode(at, prefab->node, scene, parent, isRoot);
                inner.ResolveFixups();
            } catch (...) {
                inner.DiscardRoots();
                throw;
            }
            a.Field("name", g->name);
        } else {
            std::string name = "GameObject";
            a.Field("name", name);
            g = GameObject::Make(std::move(name), scene, parent, true);
        }
        if (!fromTemplate || node.contains("active")) g->_activeSelf = active;
        // A root sleeps until the whole tree is read; below it, activity follows the parent.
        g->_activeInHierarchy = !isRoot && g->_activeSelf && parent && parent->_activeInHierarchy;
        if (isRoot) _roots.push_back(g->GetInstanceID());

        int layer = g->layer();
        if (a.Field("layer", layer)) {
            if (layer < 0 || layer > 31) a.Fail("layer " + std::to_string(layer) + " is outside 0..31");
            g->_layer = layer;
        }
        int id = 0;
        if (a.Field("id", id) && id) Register(id, g, a);
        if (auto it = node.find("transform"); it != node.end()) {
            Archive::PathScope scope(a, "transform");
            Archive t = a.Nested(*it);
            t.Expect(it->is_object(), "an object (position, rotation, scale)");
            int transformId = 0;
            if (t.Field("id", transformId) && transformId) Register(transformId, g->transform(), t);
            g->transform()->Serialize(t);
        }
        if (auto it = node.find("components"); it != node.end()) {
            Archive::PathScope scope(a, "components");
            a.Expect(it->is_array(), "an array of components");
            for (size_t i = 0; i < it->size(); ++i) {
                Archive::PathScope item(a, "[" + std::to_string(i) + "]");
                ReadComponent(a, (*it)[i], g, fromTemplate);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            Archive::PathScope scope(a, "children");
            a.Expect(it->is_array(), "an array of nodes");
            for (size_t i = 0; i < it->size(); ++i) {
                Archive::PathScope item(a, "[" + std::to_string(i) + "]");
                Archive child = a.Nested((*it)[i]);
                ReadNode(child, (*it)[i], scene, g, false);
            }
        }
        return g;
    }

    void ResolveFixups() {
        for (const Fixup& f : _fixups) {
            auto it = _ids.find(f.id);
            if (it == _ids.end())
                throw LoadError(_file + ": " + f.path + ": dangling reference to id " + std::to_string(f.id));
            if (!f.assign(it->second))
                throw LoadError(_file + ": " + f.path + ": id " + std::to_string(f.id) + " is not of the expected type");
        }
        _fixups.clear();
    }

private:
    struct Fixup {
        int id;
        std::function<bool(Object*)> assign;
        std::string path;
    };

    void Register(int id, Object* o, Archive& a) {
        if (!_ids.emplace(id, o).second) a.Fail("id " + std::to_string(id) + " is used twice");
    }

    void ReadComponent(Archive& a, const Json& j, GameObject* g, bool patchTemplate) {
        a.Expect(j.is_object(), "an object (a component)");
        std::string type;
        Archive c = a.Nested(j);
        if (!c.Field("type", type)) a.Fail("expected a \"type\" name");
        const TypeRegistry::ComponentType* t = TypeRegistry::FindComponent(type);
        if (!t) a.Fail("unknown component type '" + type + "'");
        Component* component = nullptr;
        if (t->isTransform) {
            if (TypeRegistry::NameOf(*g->transform()) != type) {
                Transform* old = g->transform();
                std::unique_ptr<Component> made = t->create();
                g->SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
                for (auto& [id, object] : _ids)  // an id given in "transform" now names the new one
                    if (object == old) object = g->transform();
            }
            component = g->transform();
        } else {
            // On a template instance the fields patch its component of that type.
            if (patchTemplate)
                for (const auto& existing : g->components())
                    if (TypeRegistry::NameOf(*existing) == type) component = existing.get();
            if (!component) component = g->AddComponent(t->create(), t->callbacks);
        }
        int id = 0;
        if (c.Field("id", id) && id) Register(id, component, a);
        // Every component has the enable switch; the tree is asleep, so this runs no callback.
        bool enabled = component->enabled();
        if (c.Field("enabled", enabled)) component->SetEnabled(enabled);
        component->Serialize(c);
    }

    std::string _file;
    std::unordered_map<int, Object*> _ids;
    std::vector<Fixup> _fixups;
    std::vector<ObjectId> _roots;
};

namespace {
// Assigns file ids to a subtree so references inside it are written as ids and the
// clone's references point at the clone; references outside stay external.
class ObjectWriter final : public ReferenceResolver {
public:
    explicit ObjectWriter(const GameObject& root) { Number(root); }
    void Defer(int, std::function<bool(Object*)>, std::string) override {}
    int IdOf(const Object* o) const override {
        auto it = _ids.find(o);
        return it == _ids.end() ? 0 : it->second;
    }

    Json WriteNode(const GameObject& g) {
        Json node = Json::object();
        node["name"] = g.name;
        node["id"] = IdOf(&g);
        node["layer"] = g.layer();
        node["active"] = g.activeSelf();
        Archive a = Archive::Writer(node, this);
        Json transform = Json::object();
        // A plain Transform carries its id here (references to bones); a subclass is written
        // with its id among the components instead.
        if (TypeRegistry::NameOf(*g.transform()) == "Transform") transform["id"] = IdOf(g.transform());
        Archive t = a.NestedWriter(transform);
        g.transform()->Serialize(t);
        node["transform"] = std::move(transform);
        Json components = Json::array();
        for (const auto& c : g.components()) {
            std::string_view type = TypeRegistry::NameOf(*c);
            if (c.get() == g.transform() && type == "Transform") continue;
            if (type.empty()) {
                Log::Warning("'{}' has an unregistered component; the clone goes without it", g.name);
                continue;
            }
            Json j = Json::object();
            j["type"] = std::string(type);
            j["id"] = IdOf(c.get());
            if (!c->enabled()) j["enabled"] = false;
            Archive w = a.NestedWriter(j);
            c->Serialize(w);
            components.push_back(std::move(j));
        }
        node["components"] = std::move(components);
        Json children = Json::array();
        for (const auto& child : g.children()) children.push_back(WriteNode(*child));
        node["children"] = std::move(children);
        return node;
    }

private:
    void Number(const GameObject& g) {
        _ids[&g] = ++_next;
        for (const auto& c : g.components()) _ids[c.get()] = ++_next;
        for (const auto& child : g.children()) Number(*child);
    }
    std::unordered_map<const Object*, int> _ids;
    int _next = 0;
};

Scene* TargetScene(const PlacementOptions& where) {
    if (where.parent) return where.parent->gameObject()->scene();
    World& world = World::Current();
    if (where.scene) return where.scene;
    return world.activeScene() ? world.activeScene() : world.CreateScene("Untitled");
}
}  // namespace

std::vector<GameObject*> ObjectIO::ReadObjectsOrThrow(const Json& nodes, const std::string& file,
                                                      const PlacementOptions& where) {
    // One reader for the whole file: references may cross between its roots.
    ObjectReader reader(file);
    Archive top = Archive::Reader(nodes, file, &reader);
    std::optional<Archive::PathScope> key;
    if (!where.jsonKey.empty()) key.emplace(top, where.jsonKey);
    top.Expect(nodes.is_array(), "an array of nodes");
    Scene* scene = TargetScene(where);
    GameObject* parent = where.parent ? where.parent->gameObject() : nullptr;
    std::vector<GameObject*> roots;
    try {
        for (size_t i = 0; i < nodes.size(); ++i) {
            Archive::PathScope item(top, "[" + std::to_string(i) + "]");
            Archive a = top.Nested(nodes[i]);
            roots.push_back(reader.ReadNode(a, nodes[i], scene, parent, true));
        }
        reader.ResolveFixups();
    } catch (...) {
        reader.DiscardRoots();
        throw;
    }
    for (GameObject* g : roots) {
        if (where.position) g->transform()->SetPosition(*where.position);
        if (where.rotation) g->transform()->SetRotation(*where.rotation);
    }
    // Awake/OnEnable in file order, now that every reference is in place.
    for (GameObject* g : roots)
        if (Object::Find(g->GetInstanceID())) ObjectReader::Wake(g);
    return roots;
}

std::vector<GameObject*> ObjectIO::ReadObjects(const Json& nodes, const std::string& file,
                                               const PlacementOptions& where) {
    try {
        return ReadObjectsOrThrow(nodes, file, where);
    } catch (const LoadError& e) {
        Log::Error("{}", e.what());
    } catch (const Json::exception& e) {
        Log::Error("{}: {}", file, e.what());
    }
    return {};
}

GameObject* ObjectIO::ReadObject(const Json& node, const std::string& file, const PlacementOptions& where) {
    std::vector<GameObject*> roots = ReadObjects(Json::array({node}), file, where);
    return roots.empty() ? nullptr : roots[0];
}

Json ObjectIO::WriteObject(const GameObject& root) {
    ObjectWriter writer(root);
    return writer.WriteNode(root);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    return ObjectIO::ReadObject(ObjectIO::WriteObject(*original), "clone of '" + original->name + "'",
                                PlacementOptions{original->scene(), parent});
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    return ObjectIO::ReadObject(ObjectIO::WriteObject(*original), "clone of '" + original->name + "'",
                                PlacementOptions{original->scene(), parent, position, rotation});
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    return ObjectIO::ReadObject(prefab->node, Resources::FilePath(prefab->path), PlacementOptions{nullptr, parent});
}

GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!prefab) return nullptr;
    return ObjectIO::ReadObject(prefab->node, Resources::FilePath(prefab->path),
                                PlacementOptions{nullptr, parent, position, rotation});
}

void detail::DiscardUnmatchedClone(GameObject* clone) {
    Log::Error("cannot clone a component of '{}' whose type is not registered", clone->name);
    DestroyImmediate(clone);
}

Component* detail::MatchingComponent(const Component* original, GameObject* clone) {
    // The clone holds the registered components only, so match by type and by rank among the
    // components of that type.
    std::string_view type = TypeRegistry::NameOf(*original);
    if (type.empty()) return nullptr;
    int rank = 0;
    for (const auto& c : original->gameObject()->components()) {
        if (c.get() == original) break;
        if (TypeRegistry::NameOf(*c) == type) ++rank;
    }
    for (const auto& c : clone->components())
        if (TypeRegistry::NameOf(*c) == type && rank-- == 0) return c.get();
    return nullptr;
}

}  // namespace engine
