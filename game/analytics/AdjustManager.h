#pragma once
// The game's Adjust glue, a main-scene component holding the level event tokens (scene
// settings). Blank tokens are reported and nothing is sent.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"

class AdjustManager : public engine::Component {
public:
    std::string LevelStartEventToken;
    std::string LevelPassedEventToken;
    std::string LevelFailedEventToken;

    // The last one created; null when none is live.
    static AdjustManager* ins();

    // Error "Enter Event Token" and nothing sent when the token is empty or blank.
    void TrackEvent(const std::string& eventToken);
    // Partner parameters as texts; the same check as the plain form.
    void TrackEvent(const std::string& eventToken, const std::vector<std::pair<std::string, std::string>>& parameters);
    void TrackEventLevelStart();
    void TrackEventLevelPassed();
    void TrackEventLevelFailed();

    static bool IsBlank(const std::string& token);

    void Awake() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(AdjustManager, engine::Component);
};
