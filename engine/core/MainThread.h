#pragma once
// Which thread owns engine state, and the debug check at the entry points that touch it.
// Objects, Ref resolution, events, tweens, resources and scene loads belong to the thread that
// runs the Engine; other threads hand work over with PostToMainThread (MainThreadQueue.h).

namespace engine {

// True on the thread that made the current Engine (before any, the thread that loaded the
// engine library).
bool IsMainThread();

namespace detail {
// Records the calling thread as the main thread (the Engine does, when it is made).
void SetMainThread();
[[noreturn]] void OffMainThread(const char* call);
}  // namespace detail

}  // namespace engine

// Debug builds stop with the name of the call when engine state is touched off the main thread.
#ifdef NDEBUG
#define ENGINE_ASSERT_MAIN_THREAD(call) ((void)0)
#else
#define ENGINE_ASSERT_MAIN_THREAD(call) (::engine::IsMainThread() ? (void)0 : ::engine::detail::OffMainThread(call))
#endif
