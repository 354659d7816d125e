/*
 * Fills event records in place, in one function-local static builder for each event name, and
 * returns them by reference. A Set call overwrites values in the shared builder, so a record
 * returned earlier changes when the same builder is filled again; copy it to keep it. Nothing here
 * resets a builder between calls, so a parameter added by other means stays until InitDefault or
 * CustomParameters replaces the record.
 */
#include "game/analytics/SendEventAppMetrica.h"

namespace SendEventAppMetrica {
namespace {
std::map<std::string, EventAppmetrica::Value> LevelDefaults() {
    return {{"level_number", -1}, {"level_name", "init"}, {"level_count", -1}, {"level_diff", "init"},
            {"level_loop", -1},   {"level_random", false}, {"level_type", "init"}, {"game_mode", "init"}};
}
std::map<std::string, EventAppmetrica::Value> VideoDefaults() {
    return {{"ad_type", "init"}, {"placement", "init"}, {"result", "init"}, {"connection", false}};
}
void SetLevel(RecordBuilder& b, const LevelValues& l) {
    b.SetEvent("level_number", l.level_number);
    b.SetEvent("level_name", l.level_name);
    b.SetEvent("level_count", l.level_count);
    b.SetEvent("level_diff", l.level_diff);
    b.SetEvent("level_loop", l.level_loop);
    b.SetEvent("level_random", l.level_random);
    b.SetEvent("level_type", l.level_type);
    b.SetEvent("game_mode", l.game_mode);
}
}  // namespace

RecordBuilder& LevelStart() {
    static RecordBuilder b("level_start", LevelDefaults());
    return b;
}
RecordBuilder& LevelFinish() {
    static RecordBuilder b("level_finish", [] {
        auto d = LevelDefaults();
        // The insert adds only missing keys, so the eight level defaults stay as they are and the
        // finish record starts with twelve parameters.
        d.insert({{"result", "init"}, {"time", -1}, {"progress", -1}, {"continue", -1}});
        return d;
    }());
    return b;
}
RecordBuilder& VideoAdsAvailable() {
    static RecordBuilder b("video_ads_available", VideoDefaults());
    return b;
}
RecordBuilder& VideoAdsStarted() {
    static RecordBuilder b("video_ads_started", VideoDefaults());
    return b;
}
RecordBuilder& VideoAdsWatch() {
    static RecordBuilder b("video_ads_watch", VideoDefaults());
    return b;
}

const EventAppmetrica& SetLevelStart(const LevelValues& level) {
    SetLevel(LevelStart(), level);
    return LevelStart().GetEventAppmetrica();
}

const EventAppmetrica& SetLevelFinish(const LevelValues& level, const std::string& result, int time, int progress, int continueAds) {
    RecordBuilder& b = LevelFinish();
    SetLevel(b, level);
    b.SetEvent("result", result);
    b.SetEvent("time", time);
    b.SetEvent("progress", progress);
    b.SetEvent("continue", continueAds);
    return b.GetEventAppmetrica();
}

// The builder keeps its own event name, so pass one of the three video builders. A level builder
// would gain these four keys and still be named as a level event.
const EventAppmetrica& SetVideoAds(RecordBuilder& b, const std::string& adType, const std::string& placement,
                                   const std::string& result, bool connection) {
    b.SetEvent("ad_type", adType);
    b.SetEvent("placement", placement);
    b.SetEvent("result", result);
    b.SetEvent("connection", connection);
    return b.GetEventAppmetrica();
}

}  // namespace SendEventAppMetrica
