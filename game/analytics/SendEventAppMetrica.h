#pragma once
// Builders of the event records named for AppMetrica reporting. Each holds its last record in
// memory; nothing in this game sends them on.
#include <map>
#include <string>
#include <variant>

struct EventAppmetrica {
    using Value = std::variant<std::string, int, bool>;
    std::string nameEvent;
    std::map<std::string, Value> parameters;
};

namespace SendEventAppMetrica {

// One builder: a fixed event name and the defaults of its parameters.
class RecordBuilder {
public:
    RecordBuilder(std::string nameEvent, std::map<std::string, EventAppmetrica::Value> defaults)
        : _defaults{std::move(nameEvent), std::move(defaults)}, _current(_defaults) {}
    const EventAppmetrica& InitDefault() { return _current = _defaults; }
    void SetEvent(const std::string& nameParameter, EventAppmetrica::Value value) { _current.parameters[nameParameter] = std::move(value); }
    const EventAppmetrica& CustomParameters(std::map<std::string, EventAppmetrica::Value> parameters) {
        return _current = EventAppmetrica{_defaults.nameEvent, std::move(parameters)};
    }
    const EventAppmetrica& GetEventAppmetrica() const { return _current; }

private:
    EventAppmetrica _defaults, _current;
};

struct LevelValues {
    int level_number = -1;
    std::string level_name = "init";
    int level_count = -1;
    std::string level_diff = "init";
    int level_loop = -1;
    bool level_random = false;
    std::string level_type = "init", game_mode = "init";
};

RecordBuilder& LevelStart();
RecordBuilder& LevelFinish();
RecordBuilder& VideoAdsAvailable();
RecordBuilder& VideoAdsStarted();
RecordBuilder& VideoAdsWatch();

// The eight level values; the finish record also result, time, progress and continue.
const EventAppmetrica& SetLevelStart(const LevelValues& level);
const EventAppmetrica& SetLevelFinish(const LevelValues& level, const std::string& result, int time, int progress, int continueAds);
// ad_type, placement, result, connection.
const EventAppmetrica& SetVideoAds(RecordBuilder& builder, const std::string& adType, const std::string& placement,
                                   const std::string& result, bool connection);

}  // namespace SendEventAppMetrica
