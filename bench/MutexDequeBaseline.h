#pragma once
// The baseline the main-thread queues are measured against: a mutex-guarded deque of
// std::function, its jobs taken out under the lock and run outside it, as the engine's queue does.
#include <deque>
#include <functional>
#include <mutex>

struct MutexDeque {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    template <class F>
    void Post(F&& f) {
        std::lock_guard lock(mutex);
        jobs.emplace_back(std::forward<F>(f));
    }
    size_t Drain() {
        std::deque<std::function<void()>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(jobs);
        }
        for (auto& job : due) job();
        return due.size();
    }
};
