#include "engine/anim/AnimationEvents.h"

#include <array>
#include <map>
#include <span>
#include <vector>

#include "engine/core/Contain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Entry {
    std::type_index type;
    std::function<bool(Component&, const AnimationEvent&)> call;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Handlers() {
    static std::map<std::string, std::vector<Entry>, std::less<>> handlers;
    return handlers;
}
}  // namespace

bool AnimationEvents::Add(std::string functionName, std::type_index type, Handler handler) {
    std::vector<Entry>& entries = Handlers()[std::move(functionName)];
    for (Entry& entry : entries)
        if (entry.type == type) {
            entry.call = std::move(handler);
            return true;
        }
    entries.push_back({type, std::move(handler)});
    return true;
}

int AnimationEvents::Send(GameObject& target, const AnimationEvent& event) {
    auto found = Handlers().find(event.functionName);
    if (found == Handlers().end()) return 0;
    const std::vector<Entry>& entries = found->second;
    // A handler may add components; those wait for the next event. Objects rarely carry more
    // components than fit on the stack, so an event allocates nothing.
    constexpr size_t ON_STACK = 16;
    const auto& components = target.components();
    std::array<Ref<Component>, ON_STACK> local;
    std::vector<Ref<Component>> spilled;
    std::span<Ref<Component>> receivers;
    if (components.size() <= ON_STACK) {
        for (size_t i = 0; i < components.size(); ++i) local[i] = Ref<Component>(components[i].get());
        receivers = std::span(local).first(components.size());
    } else {
        for (const auto& component : components) spilled.emplace_back(component.get());
        receivers = spilled;
    }
    int called = 0;
    for (const Ref<Component>& receiver : receivers) {
        Component* c = receiver.Get();
        if (!c) continue;
        // The method registered for the exact type wins over one registered for a base.
        const Entry* exact = nullptr;
        for (const Entry& entry : entries)
            if (entry.type == typeid(*c)) exact = &entry;
        // A receiver that throws is reported and the event goes on to the others.
        try {
            if (exact) {
                exact->call(*c, event);
                ++called;
                continue;
            }
            for (const Entry& entry : entries)
                if (entry.call(*c, event)) {
                    ++called;
                    break;
                }
        } catch (...) {
            ++called;
            ReportFailure(fmt::format("animation event '{}'", event.functionName), receiver.id(), std::current_exception());
        }
    }
    return called;
}

}  // namespace engine
