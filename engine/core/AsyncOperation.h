#pragma once
// Progress of work that completes over frames (scene loads); awaitable from routines.
#include <functional>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

struct AsyncOperationState {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed;  // called once, when isDone turns true
};

class AsyncOperation {
public:
    AsyncOperation() = default;  // an empty operation reads as done
    explicit AsyncOperation(std::shared_ptr<AsyncOperationState> state) : _state(std::move(state)) {}

    bool isDone() const { return !_state || _state->isDone; }
    float progress() const { return _state ? _state->progress : 1.0f; }
    bool valid() const { return _state != nullptr; }
    void OnCompleted(std::function<void()> callback);

    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

    // Marks the operation done and runs its completion callback (the producer's side).
    static void Complete(AsyncOperationState& state);

private:
    std::shared_ptr<AsyncOperationState> _state;
};

}  // namespace engine
