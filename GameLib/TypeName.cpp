#include "GameLib/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <regex>

namespace GameLib {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::string& fullName) {
    // Greedy: everything up to the last "::" before a name goes, so "a::b::C" gives "C".
    static const std::regex qualified(R"([\w:() ]*::(\w+))");
    return std::regex_replace(fullName, qualified, "$1");
}

}  // namespace GameLib
