#include "engine/serial/ObjectIO.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Builds the objects of one file in two passes over its nodes: the first makes every object
// and component and registers its file id, the second reads the fields, so a reference
// resolves as it is read, forwards as well as backwards. Ids are local to a reader; a template
// placed in a scene gets a reader of its own, so ids never clash between a scene and its
// templates.
class ObjectReader final : public ReferenceResolver {
public:
    // Nodes nested deeper than this (children, and templates placed inside templates) are a
    // content error: real hierarchies are a few dozen levels deep, and the readers recurse.
    static constexpr int MAX_DEPTH = 128;

    ObjectReader(std::string file, int depth = 0, std::vector<std::string> templates = {})
        : _file(std::move(file)), _depth(depth), _templates(std::move(templates)) {}

    Object* Find(int fileId) const override {
        auto it = _ids.find(fileId);
        return it == _ids.end() ? nullptr : it->second;
    }
    int IdOf(const Object*) const override { return 0; }
    const std::string& file() const { return _file; }

    // A root is made inactive so nothing wakes before the tree is whole.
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

    // First pass over a root node: every object and component of its subtree, ids registered.
    GameObject* BuildRoot(Archive& a, const Json& node, Scene* scene, GameObject* parent) {
        return Build(a, node, scene, parent, true, 0);
    }
    // Second pass, over the same root nodes in the same order once all are built: the fields.
    void FillRoot(Archive& a, const Json& node) { Fill(a, node); }

private:
    // What the first pass made of a node, for the second.
    struct Built {
        GameObject* object;
        std::vector<Component*> components;  // one per entry of "components"
    };

    GameObject* Build(Archive& a, const Json& node, Scene* scene, GameObject* parent, bool isRoot, int depth) {
        a.Expect(node.is_object(), "an object (a node)");
        if (_depth + depth > MAX_DEPTH)
            a.Fail("nodes nested more than " + std::to_string(MAX_DEPTH) + " deep (children and templates)");
        bool active = true;
        a.Field("active", active);
        GameObject* g;
        bool fromTemplate = false;
        if (const Json* prefabPath = a.Member("prefab")) {
            fromTemplate = true;
            std::string path;
            {
                Archive::PathScope scope(a, "prefab");
                a.Read(*prefabPath, path);
                if (std::find(_templates.begin(), _templates.end(), path) != _templates.end())
                    a.Fail("template '" + path + "' places itself");
            }
            const Prefab* prefab = Resources::LoadPrefab(path);
            if (!prefab) a.Fail("template '" + path + "' could not be loaded");
            std::vector<std::string> templates = _templates;
            templates.push_back(path);
            ObjectReader inner(Resources::FilePath(prefab->path), _depth + depth + 1, std::move(templates));
            Archive at = Archive::Reader(prefab->node, inner._file, &inner);
            try {
                g = inner.Build(at, prefab->node, scene, parent, isRoot, 0);
                inner.Fill(at, prefab->node);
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
        if (!fromTemplate || a.Member("active")) g->_activeSelf = active;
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
        size_t index = _built.size();
        _built.push_back({g, {}});
        if (const Json* t = a.Member("transform")) {
            Archive::PathScope scope(a, "transform");
            Archive ta = a.Nested(*t);
            ta.Expect(t->is_object(), "an object (position, rotation, scale)");
            int transformId = 0;
            if (ta.Field("id", transformId) && transformId) Register(transformId, g->transform(), ta);
        }
        if (const Json* list = a.Member("components")) {
            Archive::PathScope scope(a, "components");
            a.Expect(list->is_array(), "an array of components");
            for (size_t i = 0; i < list->size(); ++i) {
                Archive::PathScope item(a, i);
                Component* c = BuildComponent(a, (*list)[i], g, fromTemplate);
                _built[index].components.push_back(c);
            }
        }
        if (const Json* children = a.Member("children")) {
            Archive::PathScope scope(a, "children");
            a.Expect(children->is_array(), "an array of nodes");
            for (size_t i = 0; i < children->size(); ++i) {
                Archive::PathScope item(a, i);
                Archive child = a.Nested((*children)[i]);
                Build(child, (*children)[i], scene, g, false, depth + 1);
            }
        }
        a.WarnUnknownKeys();
        return g;
    }

    // The second pass walks the nodes in the order the first made them.
    void Fill(Archive& a, const Json& node) {
        const Built& built = _built[_cursor++];
        GameObject* g = built.object;
        if (auto it = node.find("transform"); it != node.end()) {
            Archive::PathScope scope(a, "transform");
            Archive t = a.Nested(*it);
            int transformId = 0;
            t.Field("id", transformId);
            // The fields of the plain pose; a RectTransform reads its own in "components".
            g->transform()->Transform::Serialize(t);
            t.WarnUnknownKeys();
        }
        if (auto it = node.find("components"); it != node.end()) {
            Archive::PathScope scope(a, "components");
            for (size_t i = 0; i < it->size(); ++i) {
                Archive::PathScope item(a, i);
                Archive c = a.Nested((*it)[i]);
                std::string type;
                int id = 0;
                c.Field("type", type);
                c.Field("id", id);
                Component* component = built.components[i];
                // Every component has the enable switch; the tree is asleep, so this runs no callback.
                bool enabled = component->enabled();
                if (c.Field("enabled", enabled)) component->SetEnabled(enabled);
                component->Serialize(c);
                c.WarnUnknownKeys();
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            Archive::PathScope scope(a, "children");
            for (size_t i = 0; i < it->size(); ++i) {
                Archive::PathScope item(a, i);
                Archive child = a.Nested((*it)[i]);
                Fill(child, (*it)[i]);
            }
        }
    }

    void Register(int id, Object* o, Archive& a) {
        if (!_ids.emplace(id, o).second) a.Fail("id " + std::to_string(id) + " is used twice");
    }

    Component* BuildComponent(Archive& a, const Json& j, GameObject* g, bool patchTemplate) {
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
            // On a template instance the fields patch its first component of that type (the
            // one GetComponent finds).
            if (patchTemplate)
                for (const auto& existing : g->components())
                    if (TypeRegistry::NameOf(*existing) == type) {
                        component = existing.get();
                        break;
                    }
            if (!component) component = g->AddComponent(t->create(), t->callbacks);
        }
        int id = 0;
        if (c.Field("id", id) && id) Register(id, component, a);
        return component;
    }

    std::string _file;
    int _depth;                           // nesting of the node this reader starts at
    std::vector<std::string> _templates;  // templates being placed around this reader
    std::unordered_map<int, Object*> _ids;
    std::vector<Built> _built;  // first pass, in node order
    size_t _cursor = 0;         // second pass: the next node of _built
    std::vector<ObjectId> _roots;
};

namespace {
// Assigns file ids to a subtree so references inside it are written as ids and the
// clone's references point at the clone; references outside stay external.
class ObjectWriter final : public ReferenceResolver {
public:
    explicit ObjectWriter(const GameObject& root) { Number(root); }
    Object* Find(int) const override { return nullptr; }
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
        g.transform()->Transform::Serialize(t);  // the plain pose, as the reader takes it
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

namespace {
// Builds the given nodes as roots of one file. `source` is the document the paths start from:
// the node list itself, or a lone node read as if it were item 0 of one (never copied into an
// array: a deep tree would be copied recursively before any depth check could stop it).
std::vector<GameObject*> ReadRoots(const Json& source, std::span<const Json* const> nodes, bool sourceIsList,
                                   const std::string& file, const PlacementOptions& where) {
    // One reader for the whole file: references may cross between its roots.
    ObjectReader reader(file);
    Archive top = Archive::Reader(source, file, &reader);
    std::optional<Archive::PathScope> key;
    if (!where.jsonKey.empty()) key.emplace(top, where.jsonKey.c_str());
    if (sourceIsList) top.Expect(source.is_array(), "an array of nodes");
    Scene* scene = TargetScene(where);
    GameObject* parent = where.parent ? where.parent->gameObject() : nullptr;
    std::vector<GameObject*> roots;
    try {
        for (size_t i = 0; i < nodes.size(); ++i) {
            Archive::PathScope item(top, i);
            Archive a = top.Nested(*nodes[i]);
            roots.push_back(reader.BuildRoot(a, *nodes[i], scene, parent));
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            Archive::PathScope item(top, i);
            Archive a = top.Nested(*nodes[i]);
            reader.FillRoot(a, *nodes[i]);
        }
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

template <class Read>
std::vector<GameObject*> Reported(const std::string& file, Read&& read) {
    try {
        return read();
    } catch (const LoadError& e) {
        Log::Error("{}", e.what());
    } catch (const Json::exception& e) {
        Log::Error("{}: {}", file, e.what());
    }
    return {};
}
}  // namespace

std::vector<GameObject*> ObjectIO::ReadObjectsOrThrow(const Json& nodes, const std::string& file,
                                                      const PlacementOptions& where) {
    std::vector<const Json*> items;
    if (nodes.is_array())
        for (const Json& node : nodes) items.push_back(&node);
    return ReadRoots(nodes, items, true, file, where);
}

std::vector<GameObject*> ObjectIO::ReadObjects(const Json& nodes, const std::string& file,
                                               const PlacementOptions& where) {
    return Reported(file, [&] { return ReadObjectsOrThrow(nodes, file, where); });
}

GameObject* ObjectIO::ReadObject(const Json& node, const std::string& file, const PlacementOptions& where) {
    const Json* items[] = {&node};
    std::vector<GameObject*> roots = Reported(file, [&] { return ReadRoots(node, items, false, file, where); });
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
