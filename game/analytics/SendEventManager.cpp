/*
 * Keeps one instance alive across scene loads and fills the shared started and watch records of
 * SendEventAppMetrica, adding whether the internet is reachable at the moment of the call. The
 * returned reference points into the shared builder, so the next call of the same kind changes it.
 */
#include "game/analytics/SendEventManager.h"

#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/TypeRegistry.h"
#include "game/analytics/SendEventAppMetrica.h"

REGISTER_COMPONENT(SendEventManager);

namespace {
engine::Ref<SendEventManager> s_ins;
}

SendEventManager* SendEventManager::ins() { return s_ins.Get(); }

void SendEventManager::Awake() {
    // A duplicate leaves before touching s_ins, so the older instance stays in place. The check in
    // OnDestroy then keeps the duplicate's removal from clearing it.
    if (s_ins && s_ins.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s_ins = engine::Ref<SendEventManager>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void SendEventManager::OnDestroy() {
    if (s_ins.Get() == this) s_ins = {};
}

const char* SendEventManager::ToName(ResultVideoAdsWatch result) {
    switch (result) {
        case ResultVideoAdsWatch::clicked: return "clicked";
        case ResultVideoAdsWatch::canceled: return "canceled";
        // Covers watched and also a value outside the enum.
        default: return "watched";
    }
}

const EventAppmetrica& SendEventManager::SendAdsStarted(const std::string& ad_type, const std::string& placement) {
    return SendEventAppMetrica::SetVideoAds(SendEventAppMetrica::VideoAdsStarted(), ad_type, placement, "Start",
                                            VelmoraFoundation::PlatformUtil::IsInternetReachable());
}

const EventAppmetrica& SendEventManager::SendVideoAdsWatch(const std::string& ad_type, const std::string& placement,
                                                           ResultVideoAdsWatch result) {
    return SendEventAppMetrica::SetVideoAds(SendEventAppMetrica::VideoAdsWatch(), ad_type, placement, ToName(result),
                                            VelmoraFoundation::PlatformUtil::IsInternetReachable());
}
