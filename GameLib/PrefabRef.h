#pragma once
// A reference to an object template by its resource path ("Prefabs/Lights"), as scene and
// configuration files name templates. Written as the path text; null or "" is no template.
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/serial/Archive.h"
#include "engine/serial/ObjectIO.h"

namespace GameLib {

struct PrefabRef {
    std::string path;

    bool empty() const { return path.empty(); }
    // The loaded template, or null (a missing one is logged once by Resources).
    const engine::Prefab* Get() const;
    // A new instance, or null when there is no template.
    engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
    engine::GameObject* Instantiate(engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent = nullptr) const;
};

}  // namespace GameLib

template <>
struct engine::Serializer<GameLib::PrefabRef> {
    static void Read(Archive& a, const Json& j, GameLib::PrefabRef& ref) {
        if (j.is_null()) {
            ref.path.clear();
            return;
        }
        a.Expect(j.is_string(), "a template path (text) or null");
        ref.path = j.get<std::string>();
    }
    static void Write(Archive&, Json& j, const GameLib::PrefabRef& ref) {
        if (ref.empty())
            j = nullptr;
        else
            j = ref.path;
    }
};
