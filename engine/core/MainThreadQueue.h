#pragma once
// Work handed to the main thread from any other (ad and analytics SDK callbacks, the HTTP
// worker). The Engine drains the queue once a frame, right after input:
//  - everything posted before the drain starts runs in that frame, in each thread's posting
//    order (jobs of different threads follow no order between them);
//  - a job posted while the drain runs (a job that posts again) runs next frame;
//  - every posting thread has its own lane with its own lock, so producers never contend with
//    each other; jobs are taken out under the lane's lock and run outside it, so posting never
//    waits for a job;
//  - a small callable (a capture of up to six pointers) is stored in place: no allocation once
//    the queue's buffers have grown to the frame's load;
//  - a job that throws is logged and the rest of the drain goes on.
//
//   engine::PostToMainThread([self = engine::Ref<Banner>(this), loaded] {
//       if (Banner* b = self.Get()) b->OnLoaded(loaded);
//   });
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/PostedJob.h"

namespace engine {

class MainThreadQueue {
public:
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // The process's queue (threads post without knowing which Engine runs).
    static MainThreadQueue& Instance();

    // Any thread.
    void Post(PostedJob job);
    size_t PendingCount() const;

    // Main thread: runs the jobs posted before the call; returns how many ran. A drain
    // called from inside a job does nothing.
    size_t Drain();
    // Main thread: drops what is waiting (an Engine's teardown: the jobs were for its world).
    void Discard();

    struct Lane;

private:
    Lane& LaneOfThisThread();

    const uint64_t _serial;  // tells this queue's lanes from those of a queue made before it
    mutable std::mutex _lanesMutex;
    std::vector<std::shared_ptr<Lane>> _lanes;  // guarded by _lanesMutex; in registration order
    std::vector<Lane*> _draining;               // main thread only: the lanes of the drain running
    bool _inDrain = false;                      // main thread only
};

// Queues `callable` to run on the main thread in the next drain; any thread may call it.
template <class F>
void PostToMainThread(F&& callable) {
    MainThreadQueue::Instance().Post(PostedJob(std::forward<F>(callable)));
}

}  // namespace engine
