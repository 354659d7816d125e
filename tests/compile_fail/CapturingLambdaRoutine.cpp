// Must not compile: the lambda's captures live in the closure, which is gone when the call
// returns, while the routine goes on using them. CTest expects the compiler's refusal.
#include "engine/core/Routine.h"

engine::Routine Start(int frames) {
    return [frames]() -> engine::Routine {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    }();
}
