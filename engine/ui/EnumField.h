#pragma once
// An enumeration field stored as its integer, checked against the values the type supports:
// anything else in a file is a content error naming the field and the accepted values.
#include <initializer_list>
#include <string>

#include "engine/serial/Archive.h"

namespace engine {

template <class E>
void EnumField(Archive& archive, const char* key, E& value, std::initializer_list<E> accepted) {
    if (!archive.Field(key, value) || !archive.IsReading()) return;
    std::string list;
    for (E e : accepted) {
        if (e == value) return;
        list += (list.empty() ? "" : ", ") + std::to_string(int(e));
    }
    archive.Fail(std::string(key) + " is " + std::to_string(int(value)) + ", expected one of " + list);
}

}  // namespace engine
