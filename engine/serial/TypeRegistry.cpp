/*
 * Holds the name tables behind the registration macros and the lookups that turn a file's type
 * name into a factory. Registrations arrive from static initialisers in many files, so the tables
 * are a function-local static, built on first use whatever order those run in.
 */
#include "engine/serial/TypeRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Asset.h"

namespace engine {
namespace {
struct Tables {
    std::map<std::string, TypeRegistry::ComponentType, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetType, std::less<>> assets;
    std::unordered_map<std::type_index, std::string> assetNames;
};
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

bool TypeRegistry::Add(ComponentType type, std::type_index index) {
    Tables& t = T();
    // The first registration wins; a second one with the same name changes nothing and returns
    // false.
    if (t.components.count(type.name)) {
        Log::Error("component type '{}' registered twice", type.name);
        return false;
    }
    Component::NameType(index, type.name);
    // The key is a separate copy because the record is moved into the map and must keep its own
    // name.
    std::string name = type.name;
    t.components.emplace(std::move(name), std::move(type));
    return true;
}

bool TypeRegistry::AddAsset(AssetType type, std::type_index index) {
    Tables& t = T();
    if (t.assets.count(type.name)) {
        Log::Error("asset type '{}' registered twice", type.name);
        return false;
    }
    t.assetNames[index] = type.name;
    std::string name = type.name;
    t.assets.emplace(std::move(name), std::move(type));
    return true;
}

// Map nodes do not move, so the returned pointer stays valid when more types are registered.
const TypeRegistry::ComponentType* TypeRegistry::FindComponent(std::string_view name) {
    auto it = T().components.find(name);
    return it == T().components.end() ? nullptr : &it->second;
}

const TypeRegistry::AssetType* TypeRegistry::FindAsset(std::string_view name) {
    auto it = T().assets.find(name);
    return it == T().assets.end() ? nullptr : &it->second;
}

std::string_view TypeRegistry::NameOf(const Component& component) { return component.TypeName(); }

std::string_view TypeRegistry::NameOf(const Asset& asset) {
    // typeid gives the dynamic type, so an unregistered subclass yields an empty name, not that of
    // its registered base.
    auto it = T().assetNames.find(typeid(asset));
    return it == T().assetNames.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace engine
