#include "VelmoraFoundation/ads/FullscreenAdSupport.h"

#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"

namespace VelmoraFoundation::FullscreenAdSupport {

void StartOnDispatcher(engine::Routine routine, const char* what) {
    VLMMainThreadDispatcher* dispatcher = VLMMainThreadDispatcher::Instance();
    if (!dispatcher) {
        VDebug::LogError(std::string(what) + " needs the dispatcher, and none is live; it is dropped");
        return;
    }
    dispatcher->StartCoroutine(std::move(routine));
}

engine::Routine CallAfter(float seconds, std::function<void()> action) {
    co_await engine::RealSeconds{seconds};
    action();
}

}  // namespace VelmoraFoundation::FullscreenAdSupport
