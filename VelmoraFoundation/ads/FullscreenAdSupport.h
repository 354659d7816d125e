#pragma once
// What the three full-screen format managers share: the choice of the adapter to show, the
// delayed loads of the back-off, the waterfall walk and the per-unit instance maps.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VelmoraFoundation/common/Errors.h"
#include "VelmoraFoundation/common/MiscUtil.h"
#include "engine/core/Routine.h"

namespace VelmoraFoundation {
class AdFormatUnitsConfig;
class PlatformSettings;
struct AdUnitConfig;
}  // namespace VelmoraFoundation

namespace VelmoraFoundation::FullscreenAdSupport {

// What a format manager's start finds for its unit in the current platform's settings.
struct UnitLookup {
    const AdUnitConfig* unit = nullptr;  // none without settings, or for an unknown id
    bool unknown = false;                // the id is not in the settings (logged): it never loads
};
UnitLookup FindUnit(AdFormatUnitsConfig PlatformSettings::*units, const std::string& adUnitId);

// The loaded adapter with the highest value, the earlier on a tie; a first adapter that is
// loaded and reports no value is taken at once.
template <class Adapter>
Adapter* ChooseAdapter(const std::vector<std::shared_ptr<Adapter>>& adapters) {
    Adapter* chosen = nullptr;
    double best = -1000;
    for (size_t i = 0; i < adapters.size(); ++i) {
        Adapter* adapter = adapters[i].get();
        if (!adapter->isLoaded() || !(adapter->adValue() > best)) continue;
        chosen = adapter;
        best = adapter->adValue();
        if (i == 0 && best == 0) break;
    }
    return chosen;
}

// The loaded source of the first loaded adapter, or "none".
template <class Adapter>
std::string FirstLoadedSource(const std::vector<std::shared_ptr<Adapter>>& adapters) {
    for (const auto& adapter : adapters)
        if (adapter->isLoaded()) return adapter->loadedAdSource();
    return "none";
}

// The list's own pointer to `adapter`, weakly.
template <class Adapter>
std::weak_ptr<Adapter> Weak(const std::vector<std::shared_ptr<Adapter>>& adapters, const Adapter* adapter) {
    for (const auto& a : adapters)
        if (a.get() == adapter) return a;
    return {};
}

// Starts `routine` on the dispatcher; without one it is dropped with an error.
void StartOnDispatcher(engine::Routine routine, const char* what);

// Runs `action` after `seconds` of real time (a routine of its own, kept out of line: clang
// cannot emit coroutines of inline templates with sanitizers).
engine::Routine CallAfter(float seconds, std::function<void()> action);

// Calls the adapter's LoadAd after `seconds` of real time. Each call waits on its own.
template <class Adapter>
void LoadAdAfter(std::weak_ptr<Adapter> adapter, int seconds) {
    StartOnDispatcher(CallAfter(float(seconds),
                                [adapter = std::move(adapter)] {
                                    if (auto a = adapter.lock()) a->LoadAd();
                                }),
                      "a delayed ad load");
}

// The one-at-a-time loading of a waterfall unit.
template <class Adapter>
struct Waterfall {
    int currentAdapterIndex = 0;
    int waterfallRetryAttempts = 0;

    // From the current index, the first adapter that may load again (one that does not skip
    // reloads, or has not failed since its last success); the index stops on it.
    Adapter* FindNextRetryable(const std::vector<std::shared_ptr<Adapter>>& adapters) {
        int n = int(adapters.size());
        for (int tested = 0; tested < n; ++tested) {
            if (currentAdapterIndex >= n) currentAdapterIndex = 0;
            Adapter* adapter = adapters[size_t(currentAdapterIndex)].get();
            if (!adapter->skipReloadOnFailure() || adapter->loadingRetryAttempts() == 0) return adapter;
            currentAdapterIndex = (currentAdapterIndex + 1) % n;
        }
        return nullptr;
    }

    void LoadCurrent(const std::vector<std::shared_ptr<Adapter>>& adapters) {
        if (Adapter* adapter = FindNextRetryable(adapters)) adapter->LoadAd();
    }

    // On to the next adapter now; after a whole failed pass, from the start after the back-off.
    void LoadNextAdapterOrRetry(const std::vector<std::shared_ptr<Adapter>>& adapters) {
        int n = int(adapters.size());
        ++currentAdapterIndex;
        if (currentAdapterIndex >= n) {
            currentAdapterIndex = 0;
            ++waterfallRetryAttempts;
            if (n == 0) return;
            if (Adapter* adapter = FindNextRetryable(adapters))
                LoadAdAfter(Weak(adapters, adapter), MiscUtil::GetWaitTimeInSeconds(waterfallRetryAttempts));
            return;
        }
        LoadCurrent(adapters);
    }
};

// The managers of one format by unit id, created on first request. Kept for the process (and
// never destroyed: adapters unsubscribe from network objects that may be gone at exit).
template <class Manager>
class Instances {
public:
    static std::shared_ptr<Manager> Get(const std::string& adUnitId) {
        if (adUnitId.empty()) throw ArgumentError("adUnitId", "Ad unit ID cannot be null or empty");
        auto& map = Map();
        auto it = map.find(adUnitId);
        if (it == map.end()) it = map.emplace(adUnitId, std::shared_ptr<Manager>(new Manager(adUnitId))).first;
        return it->second;
    }
    static std::map<std::string, std::shared_ptr<Manager>>& Map() {
        static auto* map = new std::map<std::string, std::shared_ptr<Manager>>();
        return *map;
    }
};

}  // namespace VelmoraFoundation::FullscreenAdSupport
