/*
 * Lets files create components and assets by name. A macro in a type's .cpp defines a static bool
 * whose initialiser calls RegisterComponent or RegisterAsset; these wrap the type's constructor in
 * a factory and store it under the name. Readers then look up the record by name and call its
 * create.
 */
#pragma once
// Component and asset types by name, for files that name them ("type": "MeshRenderer").
//   REGISTER_COMPONENT(MeshRenderer);             in MeshRenderer.cpp
//   REGISTER_COMPONENT_AS(ns::Thing, "Thing");    for namespaced types
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class Asset;
// A declaration is enough for is_base_of below, which needs only the derived type to be complete.
class Transform;

class TypeRegistry {
public:
    struct ComponentType {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        // Bits from Component::CallbacksOf<T>(), worked out once for the type at registration.
        uint8_t callbacks = 0;
        bool isTransform = false;  // replaces the object's Transform (RectTransform)
    };
    struct AssetType {
        std::string name;
        std::function<std::unique_ptr<Asset>()> create;
    };

    // T needs a default constructor and must be complete here. The base test also holds for
    // Transform itself, so isTransform is set for it as well as for its subclasses.
    template <class T>
    static bool RegisterComponent(std::string name) {
        static_assert(detail::ChainsSerialize<T>(), "declare Serialize with SERIALIZE_FIELDS(Type, Base)");
        return Add(ComponentType{std::move(name), [] { return std::unique_ptr<Component>(new T()); },
                                 Component::CallbacksOf<T>(), std::is_base_of_v<Transform, T>},
                   typeid(T));
    }
    template <class T>
    static bool RegisterAsset(std::string name) {
        static_assert(detail::ChainsSerialize<T>(), "declare Serialize with SERIALIZE_FIELDS(Type, Base)");
        return AddAsset(AssetType{std::move(name), [] { return std::unique_ptr<Asset>(new T()); }}, typeid(T));
    }

    static const ComponentType* FindComponent(std::string_view name);
    static const AssetType* FindAsset(std::string_view name);
    // Registered name of the object's dynamic type ("" when unregistered).
    static std::string_view NameOf(const Component& component);
    static std::string_view NameOf(const Asset& asset);

private:
    static bool Add(ComponentType type, std::type_index index);
    static bool AddAsset(AssetType type, std::type_index index);
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT_AS(T, NAME) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_component_, __LINE__) = \
        ::engine::TypeRegistry::RegisterComponent<T>(NAME)
// The name is the type as spelled in the source, so renaming a class changes what files must say;
// REGISTER_COMPONENT_AS can keep the former name.
#define REGISTER_COMPONENT(T) REGISTER_COMPONENT_AS(T, #T)
#define REGISTER_ASSET_AS(T, NAME) \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_asset_, __LINE__) = \
        ::engine::TypeRegistry::RegisterAsset<T>(NAME)
#define REGISTER_ASSET(T) REGISTER_ASSET_AS(T, #T)
