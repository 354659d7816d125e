/*
 * Holds the table from method name to one invoker per type, and calls through it. Add fills it,
 * and Invoke offers the target's components to the invokers until one accepts.
 */
#include "engine/ui/UiMethods.h"

#include <map>
#include <vector>

#include "engine/core/Contain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Entry {
    const char* typeName;
    UiMethods::Invoker invoker;
};
std::map<std::string, std::vector<Entry>, std::less<>>& Methods() {
    // Built on first use, since registrations run during static initialisation, whose order across
    // source files is not fixed.
    static std::map<std::string, std::vector<Entry>, std::less<>> methods;
    return methods;
}
}  // namespace

bool UiMethods::Add(std::string name, const char* typeName, Invoker invoker) {
    std::vector<Entry>& entries = Methods()[name];
    for (const Entry& e : entries)
        if (std::string_view(e.typeName) == typeName) {
            Log::Error("UI method '{}' registered twice for type {}", name, typeName);
            return false;
        }
    entries.push_back({typeName, std::move(invoker)});
    return true;
}

bool UiMethods::IsRegistered(std::string_view name) { return Methods().count(name) != 0; }

bool UiMethods::Invoke(GameObject& target, std::string_view name, const CallArgument& argument) {
    auto it = Methods().find(name);
    if (it == Methods().end()) return false;
    // Component order decides first; if one component matches two entries through inheritance, the
    // earlier registration is called.
    for (const auto& component : target.components())
        for (const Entry& e : it->second) {
            try {
                if (e.invoker(*component, argument)) return true;
            } catch (...) {
                ReportFailure(fmt::format("UI callback '{}'", name), component->GetInstanceID(), std::current_exception());
                // The method was found even though it threw, so the caller must not take it for
                // missing.
                return true;
            }
        }
    return false;
}

}  // namespace engine
