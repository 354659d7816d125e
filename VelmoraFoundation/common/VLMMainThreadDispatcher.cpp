/*
 * Keeps one live dispatcher in s_instance and starts queued routines on it. EnqueueRoutine only
 * posts; the factory runs later, during a drain. Awake claims the instance and OnDestroy releases
 * it.
 */
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"

#include "VelmoraFoundation/common/VDebug.h"
#include "engine/core/GameObject.h"
#include "engine/serial/TypeRegistry.h"

namespace VelmoraFoundation {
namespace {
engine::Ref<VLMMainThreadDispatcher> s_instance;
}  // namespace

REGISTER_COMPONENT_AS(VLMMainThreadDispatcher, "VLMMainThreadDispatcher");

VLMMainThreadDispatcher* VLMMainThreadDispatcher::Instance() { return s_instance.Get(); }

void VLMMainThreadDispatcher::EnqueueRoutine(std::function<engine::Routine()> routine) {
    // The instance is looked up inside the posted action, so the calling thread never touches
    // s_instance and a dispatcher created before the drain still gets the routine.
    engine::PostToMainThread([routine = std::move(routine)] {
        VLMMainThreadDispatcher* dispatcher = Instance();
        if (!dispatcher) {
            VDebug::LogError("a routine was queued with no dispatcher live; it is dropped");
            return;
        }
        dispatcher->StartCoroutine(routine());
    });
}

void VLMMainThreadDispatcher::Awake() {
    if (s_instance && s_instance.Get() != this) {
        // A second framework object (a reloaded start scene): the first dispatcher stays in charge.
        SetEnabled(false);
        return;
    }
    s_instance = engine::Ref<VLMMainThreadDispatcher>(this);
}

void VLMMainThreadDispatcher::Update() {
    while (engine::MainThreadQueue::Instance().Drain() > 0) {
    }
}

void VLMMainThreadDispatcher::OnDestroy() {
    // A disabled duplicate gets destroyed too; this check keeps it from clearing the first one's
    // reference.
    if (s_instance.Get() == this) s_instance = {};
}

}  // namespace VelmoraFoundation
