/*
 * Serves rewarded ads from a slot whose fallback is a simulated ad. Show passes the duration, the
 * reward flag and the outcome callback to a cover as menu parameters; the cover's Init unpacks
 * them, Update counts the time down, and the callback is emptied as it is taken, so it runs at
 * most once whether the cover times out or is closed from outside.
 */
#include "game/ads/RewardedAdsStandIn.h"

#include <any>
#include <cmath>
#include <utility>

#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ads/RewardedAdCover.h"

namespace {
engine::ServiceSlot<IRewardedAds>& Slot() {
    // A function-local static is built on first use, so the slot and its fallback exist even when
    // another static's initialization asks for the service.
    static engine::ServiceSlot<IRewardedAds> slot(&RewardedAds::StandIn());
    return slot;
}
}  // namespace

IRewardedAds& RewardedAds::Get() { return *Slot().Get(); }

engine::ServiceRegistration RewardedAds::Install(IRewardedAds& ads) { return Slot().Install(ads); }

RewardedAdsStandIn& RewardedAds::StandIn() {
    static RewardedAdsStandIn standIn;
    return standIn;
}

// Unknown text leaves the caller's mode unchanged.
bool RewardedAdsStandIn::ParseMode(const std::string& text, Mode& mode) {
    if (text == "grant") mode = Mode::Grant;
    else if (text == "skip") mode = Mode::Skip;
    else if (text == "none") mode = Mode::NoFill;
    else return false;
    return true;
}

bool RewardedAdsStandIn::IsAdAvailable() const {
    const engine::GameObject* cover = _cover.Get();
    // A cover that is destroyed or inactive no longer blocks the next ad.
    return mode != Mode::NoFill && !(cover && cover->activeInHierarchy());
}

void RewardedAdsStandIn::Show(const std::string& placement, std::function<void()> onFailedToShow,
                              std::function<void(bool)> onClosed) {
    if (!IsAdAvailable()) {
        engine::Log::Info("rewarded stand-in: no ad for '{}'", placement);
        if (onFailedToShow) onFailedToShow();
        return;
    }
    const bool reward = mode == Mode::Grant;
    // Granting stays for 1.5 s, skipping for 1.5 / 2 = 0.75 s.
    const float stays = reward ? REWARD_DELAY : REWARD_DELAY / 2;
    // The order and exact types must match the casts in RewardedAdCover::Init: any_cast does not
    // convert, so a double in place of the float would come out as null there.
    GameLib::BaseUIMenu* cover = GameLib::UIManager::Push(COVER, {std::any(stays), std::any(reward), std::any(onClosed)});
    _cover = cover ? cover->gameObject() : nullptr;
    if (!cover) {
        engine::Log::Error("rewarded stand-in: cannot open the cover \"UI/{}\"", COVER);
        if (onFailedToShow) onFailedToShow();
        return;
    }
    engine::Log::Info("rewarded stand-in: showing an ad for '{}' ({})", placement, reward ? "rewarded" : "skipped");
}

REGISTER_COMPONENT(RewardedAdCover);

void RewardedAdCover::SerializeFields(engine::Archive& a) { a.Field("countdownText", countdownText); }

void RewardedAdCover::Init(const GameLib::MenuParams& initParams) {
    // State from an earlier opening is cleared first. If the parameters do not fit, the time stays
    // 0 and the callback empty, so the next Update closes the cover and reports nothing.
    _left = 0;
    _reward = false;
    _onClosed = nullptr;
    if (initParams.size() == 3) {
        const float* left = std::any_cast<float>(&initParams[0]);
        const bool* reward = std::any_cast<bool>(&initParams[1]);
        const auto* closed = std::any_cast<std::function<void(bool)>>(&initParams[2]);
        if (left && reward && closed) {
            _left = *left;
            _reward = *reward;
            _onClosed = *closed;
        }
    }
    if (!_onClosed) engine::Log::Error("RewardedAdCover: opened without its duration, reward and outcome");
    ShowCountdown();
}

// When Update closes the cover it has already taken the callback, so nothing is reported a second
// time here. A cover whose object is being destroyed reports nothing either.
void RewardedAdCover::OnDisable() {
    // Closed from outside before its time (the cover's layer emptied): closed without a reward.
    if (std::function<void(bool)> closed = std::exchange(_onClosed, nullptr); closed && !gameObject()->destroyPending())
        closed(false);
}

void RewardedAdCover::Update() {
    _left -= engine::Time::unscaledDeltaTime();
    if (_left > 0) {
        ShowCountdown();
        return;
    }
    // Taken before Pop, because disabling the cover runs OnDisable, which would otherwise report
    // false for an ad that ran its full time.
    std::function<void(bool)> closed = std::exchange(_onClosed, nullptr);
    Pop();
    if (closed) closed(_reward);
}

void RewardedAdCover::ShowCountdown() {
    // Rounding up keeps the display from reaching 0 early: 1.5 s left shows 2, and 0.4 s shows 1.
    if (engine::Text* text = countdownText.Get())
        text->text = _reward ? fmt::format("Reward in {:.0f}", std::ceil(std::max(_left, 0.0f)))
                             : fmt::format("Closing in {:.0f}", std::ceil(std::max(_left, 0.0f)));
}
