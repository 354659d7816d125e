#pragma once
// What the AdMob display adapters share: a random request id, the hand-over of AdMob's
// callbacks (on its thread) to the game thread for an adapter that still holds the same view.
#include <memory>
#include <string>

#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"

namespace VelmoraFoundation::AdmobDisplaySupport {

// A random version-4 UUID text.
std::string NewUuid();

// A callable for AdMob's thread that runs `apply(adapter)` on the game thread when the adapter
// lives and still holds `view`.
template <class Adapter, class View, class F>
auto Posting(const std::weak_ptr<Adapter>& adapter, const std::shared_ptr<View>& view,
             std::shared_ptr<View> Adapter::*held, F apply) {
    std::weak_ptr<View> weakView = view;
    return [adapter, weakView, held, apply](const auto&... args) {
        VLMMainThreadDispatcher::Enqueue([adapter, weakView, held, apply, args...] {
            auto a = adapter.lock();
            auto v = weakView.lock();
            if (a && v && (*a).*held == v) apply(*a, args...);
        });
    };
}

}  // namespace VelmoraFoundation::AdmobDisplaySupport
