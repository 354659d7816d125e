/*
 * Runs posted answers on one background thread when they fall due. Post files an answer in a map
 * ordered by due time and wakes the thread, which waits until the first entry is due and calls it.
 * One mutex guards the queue and the flags, and Stop ends the loop for good.
 */
#include "sdk/AnswerThread.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace sdk::AnswerThread {
namespace {
using Clock = std::chrono::steady_clock;

class Worker {
public:
    ~Worker() { Stop(); }

    void Post(int delayMs, std::function<void()> answer) {
        std::lock_guard lock(_mutex);
        if (_stopped) return;
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        // The counter makes each key unique; without it, emplace would drop a second answer due at
        // the same instant.
        _due.emplace(std::make_pair(Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), _next++),
                     std::move(answer));
        _wake.notify_all();
    }

    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stopped = true;
            _due.clear();
            _wake.notify_all();
        }
        // An answer may itself call Shutdown, and a thread cannot join itself.
        if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) _thread.join();
    }

    void WaitIdle() {
        std::unique_lock lock(_mutex);
        // An answer must not call this: _running stays true until it returns, so the wait would
        // never end.
        _idle.wait(lock, [this] { return _due.empty() && !_running; });
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        while (!_stopped) {
            if (_due.empty()) {
                _idle.notify_all();
                _wake.wait(lock);
                continue;
            }
            auto first = _due.begin();
            // A copy: the wait reads its deadline after waking, when the entry may be gone.
            Clock::time_point when = first->first.first;
            if (when > Clock::now()) {
                _wake.wait_until(lock, when);
                // Starts over after waking, since a sooner answer may now be first: one posted
                // with 10 ms early in a 50 ms wait runs before it.
                continue;
            }
            std::function<void()> answer = std::move(first->second);
            _due.erase(first);
            // Set before unlocking, so WaitIdle does not take the emptied queue for idle. The
            // answer runs unlocked and can call Post.
            _running = true;
            lock.unlock();
            try {
                answer();
            } catch (const std::exception& e) {
                engine::Log::Error("stand-in answer threw: {}", e.what());
            }
            lock.lock();
            _running = false;
            if (_due.empty()) _idle.notify_all();
        }
        _idle.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> _due;
    uint64_t _next = 0;
    bool _running = false;
    bool _stopped = false;
    std::thread _thread;
};

Worker& W() {
    static Worker worker;
    return worker;
}
}  // namespace

void Post(int delayMs, std::function<void()> answer) { W().Post(delayMs, std::move(answer)); }
void Shutdown() { W().Stop(); }
void WaitIdle() { W().WaitIdle(); }

}  // namespace sdk::AnswerThread
