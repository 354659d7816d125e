/*
 * Turns an exception caught around a call into game code into one error line: what was called,
 * whose it was and the error's own text. ReportFailure joins the parts; the helpers above it look
 * the owner up by id and put the exception into words.
 */
#include "engine/core/Contain.h"

#include <cxxabi.h>  // demangled type names of assets
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::string Message(const std::exception_ptr& error) {
    try {
        // An exception_ptr can't be inspected directly, so it is thrown again and sorted by the
        // handlers below.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string TypeOf(const Object& object) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

std::string Whose(ObjectId id) {
    // Without an owner the line has no middle part: "an event handler failed: ...".
    if (!id) return "";
    const Object* owner = Object::Find(id);
    if (!owner) return " of a destroyed object";
    if (const auto* c = dynamic_cast<const Component*>(owner)) {
        std::string type(c->TypeName());
        return fmt::format(" of {} on '{}'", type.empty() ? "a component" : type,
                           c->gameObject() ? c->gameObject()->name : std::string("(detached)"));
    }
    if (const auto* g = dynamic_cast<const GameObject*>(owner)) return fmt::format(" on '{}'", g->name);
    return " on " + TypeOf(*owner);
}
}  // namespace

void ReportFailure(std::string_view what, ObjectId owner, const std::exception_ptr& error) noexcept {
    try {
        Log::Error("{}{} failed: {}", what, Whose(owner), Message(error));
    } catch (...) {  // out of memory while reporting: the frame still goes on
    }
}

}  // namespace engine
