#pragma once
// Values by name in a fixed order, written as a JSON object ({"_Color": "#FF0000"}): the
// property lists of a material.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serial/Archive.h"

namespace engine {

template <class T>
struct NamedValues {
    std::vector<std::pair<std::string, T>> items;

    T* Find(std::string_view name) {
        for (auto& [key, value] : items)
            if (key == name) return &value;
        return nullptr;
    }
    const T* Find(std::string_view name) const { return const_cast<NamedValues*>(this)->Find(name); }
    // The value under `name`, added (default-constructed) at the end when missing.
    T& operator[](std::string_view name) {
        if (T* found = Find(name)) return *found;
        return items.emplace_back(std::string(name), T{}).second;
    }
};

template <class T>
struct Serializer<NamedValues<T>> {
    static void Read(Archive& a, const Json& j, NamedValues<T>& values) {
        a.Expect(j.is_object(), "an object of named values");
        for (auto it = j.begin(); it != j.end(); ++it) {
            Archive::PathScope scope(a, it.key());
            a.Read(it.value(), values[it.key()]);
        }
    }
    static void Write(Archive& a, Json& j, const NamedValues<T>& values) {
        j = Json::object();
        for (const auto& [key, value] : values.items) {
            Json slot;
            a.Write(slot, value);
            j[key] = std::move(slot);
        }
    }
};

}  // namespace engine
