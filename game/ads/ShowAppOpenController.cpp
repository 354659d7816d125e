/*
 * Adds a list of waiting callbacks to the framework's app-open flow: a request queues its callback
 * and starts the show, and the closing notification runs those queued.
 */
#include "game/ads/ShowAppOpenController.h"

#include "GameLib/UIManager.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(ShowAppOpenController);

void ShowAppOpenController::SerializeFields(engine::Archive&) {}

void ShowAppOpenController::Awake() { _coverRegistration = GameLib::UIManager::SetAppOpenAd(*this); }

bool ShowAppOpenController::IsAdLoaded() const {
    return VelmoraFoundation::VLMAppOpenAd::GetInstance(CurrentAdUnitId()).isAdLoaded();
}

void ShowAppOpenController::ShowIfAvailable(std::function<void()> onAdClosed) {
    // Queued before the show starts, so a show that ends at once still finds it.
    if (onAdClosed) _waiting.push_back(std::move(onAdClosed));
    ShowIfAvailable();
}

void ShowAppOpenController::InvokeOnAdClosed() {
    BaseShowAoaController::InvokeOnAdClosed();
    // The list is moved out first, so a callback that requests another show adds to a fresh list
    // instead of changing the one being looped over.
    std::vector<std::function<void()>> waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& callback : waiting) callback();
}
