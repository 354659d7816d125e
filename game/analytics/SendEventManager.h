#pragma once
// Builds the video-ad records (SendEventAppMetrica). The first instance survives scene loads;
// a later one removes its own object.
#include <string>

#include "engine/core/Component.h"

struct EventAppmetrica;

class SendEventManager : public engine::Component {
public:
    enum class ResultVideoAdsWatch { watched = 0, clicked = 1, canceled = 2 };

    static SendEventManager* ins();

    const EventAppmetrica& SendAdsStarted(const std::string& ad_type, const std::string& placement);
    const EventAppmetrica& SendVideoAdsWatch(const std::string& ad_type, const std::string& placement, ResultVideoAdsWatch result);
    static const char* ToName(ResultVideoAdsWatch result);

    void Awake() override;
    void OnDestroy() override;
};
