/*
 * Reads and writes saved calls, checking method names and argument types on load so that a bad one
 * is a content error.
 */
#include "engine/ui/CallbackList.h"

namespace engine {

void PersistentCall::Serialize(Archive& archive) {
    archive.Field("target", target);
    if (!archive.Field("method", method) && archive.IsReading()) archive.Fail("expected a \"method\" name");
    if (archive.IsReading() && !UiMethods::IsRegistered(method)) archive.Fail("no UI method '" + method + "' is registered");
    // An unset argument is left out on writing; on reading the field is tried every time.
    if (archive.IsReading() || argument.kind != CallArgument::Kind::None) archive.Field("argument", argument);
}

void Serializer<CallArgument>::Read(Archive& a, const Json& j, CallArgument& v) {
    // Null gives back the default argument, since Write stores Kind::None as null.
    if (j.is_null()) v = {};
    else if (j.is_boolean()) v = CallArgument::Of(j.get<bool>());
    else if (j.is_number()) v = CallArgument::Of(j.get<float>());
    else a.Expect(false, "a bool or a number (the call's argument)");
}

void Serializer<CallArgument>::Write(Archive&, Json& j, const CallArgument& v) {
    switch (v.kind) {
        case CallArgument::Kind::None: j = nullptr; break;
        case CallArgument::Kind::Bool: j = v.boolValue; break;
        case CallArgument::Kind::Float: j = v.floatValue; break;
    }
}

}  // namespace engine
