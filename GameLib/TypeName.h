#pragma once
// Type names as the game shows and loads them: "GameLib::Foo" -> "Foo".
#include <string>
#include <typeinfo>

namespace GameLib {

// The demangled full name of a type ("GameLib::UIManager", "(anonymous namespace)::Fake").
std::string FullTypeName(const std::type_info& type);
// The full name with every enclosing namespace (and class) removed.
std::string ShortTypeName(const std::string& fullName);

template <class T>
const std::string& SimpleTypeName() {
    static const std::string name = ShortTypeName(FullTypeName(typeid(T)));
    return name;
}

}  // namespace GameLib
