#pragma once
// One rule for every call the engine makes into game code (lifecycle callbacks, routines,
// tween callbacks, event handlers, UI callback lists, animation events, async completions,
// posted jobs): a throw is logged with what was called and the object and component it
// belongs to, and the frame goes on. The caller's own state is restored by RAII, so a failed
// call leaves nothing half-done behind it.
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// Logs "<what> of <Type> on '<object>' failed: <message>"; `owner` (a component, a game
// object, an asset, or none) says whose call it was. An id, not a pointer: the call may have
// destroyed its owner before it threw.
void ReportFailure(std::string_view what, ObjectId owner, const std::exception_ptr& error) noexcept;

// Calls `callback`, containing a throw as above. True when it returned normally.
template <class F>
bool Contain(std::string_view what, ObjectId owner, F&& callback) noexcept {
    try {
        std::forward<F>(callback)();
        return true;
    } catch (...) {
        ReportFailure(what, owner, std::current_exception());
        return false;
    }
}

}  // namespace engine
