#pragma once
// The way other threads' callbacks (ad, consent and vendor libraries) reach the game thread: a
// thin layer over the engine's main-thread queue. The engine drains the queue right after
// input; the dispatcher drains it again in its Update until it is empty, so what actions queue
// while they run (and what other threads queue meanwhile) also runs in that frame, after what
// was queued before. Each thread's actions keep their order; a throwing action is logged and
// the drain goes on.
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"

namespace VelmoraFoundation {

class VLMMainThreadDispatcher : public engine::Component {
public:
    // The live dispatcher (game thread), or null before VelmoraSDK has made one.
    static VLMMainThreadDispatcher* Instance();

    // Any thread: `act` runs on the game thread at the next drain, also when it is queued
    // before the first dispatcher exists. Runs as a direct call; only the wrapper allocates.
    template <class F>
    static void Enqueue(F&& act) {
        engine::PostToMainThread(std::forward<F>(act));
    }
    // Any thread: the routine is made and started on the dispatcher at the next drain and then
    // steps once per frame. Dropped, with an error, when no dispatcher is live by then. The
    // factory is gone once it has returned: the routine takes what it needs as parameters.
    static void EnqueueRoutine(std::function<engine::Routine()> routine);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace VelmoraFoundation
