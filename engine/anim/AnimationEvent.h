#pragma once
// A named call placed on a clip's timeline, with the argument it passes (if the receiving
// method takes one): {"time", "function", "string", "float", "int"}.
#include <string>

#include "engine/serial/Archive.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;

    void Serialize(Archive& archive) {
        bool hasTime = archive.Field("time", time);
        bool hasFunction = archive.Field("function", functionName);
        if (archive.IsReading() && !(hasTime && hasFunction && !functionName.empty()))
            archive.Fail("an event needs \"time\" and a \"function\" name");
        // Only the parameters in use are written.
        if (archive.IsReading() || !stringParameter.empty()) archive.Field("string", stringParameter);
        if (archive.IsReading() || floatParameter != 0) archive.Field("float", floatParameter);
        if (archive.IsReading() || intParameter != 0) archive.Field("int", intParameter);
    }
};

}  // namespace engine
