#pragma once
// One named value of an analytics call, as the vendor SDKs take them: text, integer or double.
#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

struct Parameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Parameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    bool operator==(const Parameter&) const = default;
};

}  // namespace sdk
