/*
 * Connects the producer of some work with those waiting for it through one shared state: Complete
 * marks it done and runs the stored callback, and a callback added after that runs at once.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Contain.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (isDone()) {
        Contain("completion of an async operation", {}, callback);
        return;
    }
    // Replaces a callback set earlier, as the state holds one.
    _state->completed = std::move(callback);
}

void AsyncOperation::await_suspend(Routine::Handle h) const noexcept {
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::Async;
    w.async = _state.get();  // the routine's frame holds this operation, keeping the state alive
}

void AsyncOperation::Complete(AsyncOperationState& state) {
    if (state.isDone) return;
    // Set before the callback runs, so the callback sees the operation as done.
    state.isDone = true;
    state.progress = 1.0f;
    if (auto callback = std::move(state.completed)) Contain("completion of an async operation", {}, callback);
}

}  // namespace engine
