#pragma once
// What FirebaseManager holds back until Firebase has started: events and user properties.
#include <string>
#include <vector>

#include "sdk/Parameter.h"

namespace VelmoraFoundation {

using FirebaseParameter = sdk::Parameter;

struct FirebaseEvent {
    const std::string EventName;
    const std::vector<FirebaseParameter> Parameters;
};

struct FirebaseProperty {
    const std::string Name;
    const std::string Value;
};

}  // namespace VelmoraFoundation
