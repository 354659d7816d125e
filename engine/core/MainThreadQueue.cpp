#include "engine/core/MainThreadQueue.h"

#include <atomic>
#include <thread>

#include "engine/core/Contain.h"

namespace engine {

namespace {
// A lane's lock is held for a push or a swap of three pointers, by its thread and the main
// thread only: spinning briefly beats putting either to sleep in the kernel, which a plain
// mutex does the moment the other holds it.
class LaneLock {
public:
    void lock() {
        for (int spins = 0; _locked.exchange(true, std::memory_order_acquire);) {
            while (_locked.load(std::memory_order_relaxed)) {
                if (++spins > SPINS) std::this_thread::yield();  // the holder was descheduled
            }
        }
    }
    void unlock() { _locked.store(false, std::memory_order_release); }

private:
    static constexpr int SPINS = 100;
    std::atomic<bool> _locked{false};
};
}  // namespace

// One posting thread's jobs. The thread fills `jobs`; the drain swaps it with the empty
// `spare` and runs that outside the lock, so both buffers keep their capacity.
struct MainThreadQueue::Lane {
    // Apart, so that the drain running `spare` does not take the cache line the thread posts to.
    alignas(64) LaneLock mutex;
    std::vector<PostedJob> jobs;               // guarded by mutex
    alignas(64) std::vector<PostedJob> spare;  // main thread only
};

namespace {
std::atomic<uint64_t> g_queueSerial{0};

// The lane this thread posts into, kept for the queue it last posted to (in practice the one
// queue of the process). The queue holds the lane too, so jobs outlive their thread.
struct LaneCache {
    uint64_t queueSerial = 0;
    std::shared_ptr<MainThreadQueue::Lane> lane;
};
thread_local LaneCache t_lane;
}  // namespace

MainThreadQueue::MainThreadQueue() : _serial(++g_queueSerial) {}
MainThreadQueue::~MainThreadQueue() = default;

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue* queue = new MainThreadQueue;  // never destroyed: threads may post at exit
    return *queue;
}

MainThreadQueue::Lane& MainThreadQueue::LaneOfThisThread() {
    if (t_lane.queueSerial != _serial) {
        auto lane = std::make_shared<Lane>();
        {
            std::lock_guard lock(_lanesMutex);
            _lanes.push_back(lane);
        }
        t_lane = {_serial, std::move(lane)};
    }
    return *t_lane.lane;
}

void MainThreadQueue::Post(PostedJob job) {
    if (!job) return;
    Lane& lane = LaneOfThisThread();
    std::lock_guard lock(lane.mutex);
    lane.jobs.push_back(std::move(job));
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_lanesMutex);
    size_t count = 0;
    for (const auto& lane : _lanes) {
        std::lock_guard laneLock(lane->mutex);
        count += lane->jobs.size();
    }
    return count;
}

size_t MainThreadQueue::Drain() {
    ENGINE_ASSERT_MAIN_THREAD("MainThreadQueue::Drain");
    if (_inDrain) return 0;
    struct Draining {
        bool& flag;
        ~Draining() { flag = false; }
    } draining{_inDrain = true};
    // Take every lane's jobs before running any: a job posted by a job lands in a lane already
    // taken, so it waits for the next drain.
    _draining.clear();
    size_t count = 0;
    {
        std::lock_guard lock(_lanesMutex);
        std::erase_if(_lanes, [&](const std::shared_ptr<Lane>& lane) {
            {
                std::lock_guard laneLock(lane->mutex);
                lane->jobs.swap(lane->spare);
            }
            count += lane->spare.size();
            if (!lane->spare.empty()) _draining.push_back(lane.get());
            // Only the queue holds the lane of a thread that has ended: nothing can post to it
            // again, so once it is empty it goes.
            return lane->spare.empty() && lane.use_count() == 1;
        });
    }
    for (Lane* lane : _draining) {
        for (PostedJob& job : lane->spare) {
            Contain("a job posted to the main thread", {}, job);
        }
        lane->spare.clear();  // keeps the buffer for the next swap
    }
    return count;
}

void MainThreadQueue::Discard() {
    ENGINE_ASSERT_MAIN_THREAD("MainThreadQueue::Discard");
    std::vector<std::shared_ptr<Lane>> lanes;
    {
        std::lock_guard lock(_lanesMutex);
        lanes = _lanes;
    }
    std::vector<PostedJob> doomed;
    for (const auto& lane : lanes) {
        {
            std::lock_guard lock(lane->mutex);
            doomed.swap(lane->jobs);
        }
        doomed.clear();  // outside the locks: a capture's destructor may post
    }
}

}  // namespace engine
