#include "engine/core/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// The address of a thread-local tells threads apart without a call into the thread library.
thread_local char t_threadTag;
std::atomic<const char*> g_mainThread{nullptr};
// The thread that loads the engine is the main one until an Engine says otherwise.
[[maybe_unused]] const bool g_recorded = (detail::SetMainThread(), true);
}  // namespace

bool IsMainThread() {
    const char* main = g_mainThread.load(std::memory_order_relaxed);
    return main == nullptr || main == &t_threadTag;
}

void detail::SetMainThread() { g_mainThread.store(&t_threadTag, std::memory_order_relaxed); }

void detail::OffMainThread(const char* call) {
    std::fprintf(stderr, "engine: %s called off the main thread (hand the work over with PostToMainThread)\n", call);
    std::abort();
}

}  // namespace engine
