#pragma once
// A string → string table edited in the settings asset (a JSON object of texts), an ordinary
// map at run time.
#include <map>
#include <string>

#include "engine/serial/Archive.h"

namespace VelmoraFoundation {

using StringIdDictionary = std::map<std::string, std::string>;

}  // namespace VelmoraFoundation

template <>
struct engine::Serializer<VelmoraFoundation::StringIdDictionary> {
    static void Read(Archive& a, const Json& j, VelmoraFoundation::StringIdDictionary& v) {
        a.Expect(j.is_object(), "an object of texts");
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            Archive::PathScope scope(a, it.key());
            a.Expect(it->is_string(), "a text");
            v[it.key()] = it->get<std::string>();
        }
    }
    static void Write(Archive&, Json& j, const VelmoraFoundation::StringIdDictionary& v) {
        j = Json::object();
        for (const auto& [key, value] : v) j[key] = value;
    }
};
