#pragma once
// The two failures of configuration lookups: a bad argument (with the parameter's name) and an
// operation that cannot succeed with the configuration as it is.
#include <stdexcept>
#include <string>

namespace VelmoraFoundation {

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string paramName, const std::string& message)
        : std::invalid_argument(message), _paramName(std::move(paramName)) {}
    const std::string& paramName() const { return _paramName; }

private:
    std::string _paramName;
};

class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace VelmoraFoundation
