/*
 * Simulates how ad networks answer, from settings and an optional script. DecideLoad takes the
 * next scripted outcome or else draws against the fill rate that Behaviour caches from the
 * settings. All state sits behind one mutex, which must be held while calling Network or using the
 * reference it returns.
 */
#include "sdk/AdNetworkStandIn.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "sdk/SdkConfig.h"

namespace sdk::ads {
namespace {
struct NetworkState {
    std::deque<LoadOutcome> script;
    int requests = 0;
    NetworkBehaviour behaviour;
    // Starts at the maximum as a mark for "not read yet", so the first Behaviour call reads the
    // settings.
    uint64_t behaviourGeneration = UINT64_MAX;  // the settings generation `behaviour` was read at
};
struct State {
    std::mutex mutex;
    std::map<std::string, NetworkState, std::less<>> networks;
    std::mt19937 random{20240917};
};
State& S() {
    static State s;
    return s;
}
NetworkState& Network(std::string_view name) {
    auto it = S().networks.find(name);
    if (it == S().networks.end()) it = S().networks.emplace(std::string(name), NetworkState{}).first;
    return it->second;
}

NetworkBehaviour Read(std::string_view network) {
    Json section = SdkConfig::Section(network);
    NetworkBehaviour b;
    b.fill = section.value("fill", 1.0);
    b.latencyMs = section.value("latencyMs", 0);
    b.ecpm = section.value("ecpm", 0.0);
    b.showFail = section.value("showFail", false);
    b.countdownSeconds = section.value("countdownSeconds", 0.0);
    return b;
}
}  // namespace

// Read again only after the settings changed: loads and shows ask for it every time.
NetworkBehaviour Behaviour(std::string_view network) {
    uint64_t generation = SdkConfig::Generation();
    {
        std::lock_guard lock(S().mutex);
        NetworkState& state = Network(network);
        if (state.behaviourGeneration == generation) return state.behaviour;
    }
    // Read without holding the mutex. The entry is looked up again afterwards, because
    // ResetForTests may have cleared the map meanwhile.
    NetworkBehaviour behaviour = Read(network);
    std::lock_guard lock(S().mutex);
    NetworkState& state = Network(network);
    state.behaviour = behaviour;
    // Taken before the read, so settings that change during it leave an older number here and the
    // next call reads again.
    state.behaviourGeneration = generation;
    return behaviour;
}

LoadOutcome DecideLoad(std::string_view network) {
    // Must come before the lock: Behaviour takes the same mutex, which is not recursive.
    double fill = Behaviour(network).fill;
    std::lock_guard lock(S().mutex);
    NetworkState& state = Network(network);
    ++state.requests;
    if (!state.script.empty()) {
        LoadOutcome outcome = state.script.front();
        state.script.pop_front();
        return outcome;
    }
    // The draw lies in [0, 1), so a fill of 1 accepts every draw and 0 none.
    return std::uniform_real_distribution<double>(0, 1)(S().random) < fill ? LoadOutcome::Fill : LoadOutcome::Fail;
}

int LoadRequests(std::string_view network) {
    std::lock_guard lock(S().mutex);
    return Network(network).requests;
}

void ScriptLoads(std::string_view network, std::vector<LoadOutcome> outcomes) {
    std::lock_guard lock(S().mutex);
    // Replaces what is left of an earlier script.
    Network(network).script.assign(outcomes.begin(), outcomes.end());
}

void NoNetworkFills() {
    for (const char* network : {"admob", "max", "yandex"}) {
        Json section = SdkConfig::Section(network);
        section["fill"] = 0.0;
        SdkConfig::SetOverrides(network, std::move(section));
    }
}

void ResetForTests() {
    std::lock_guard lock(S().mutex);
    S().networks.clear();
    S().random.seed(20240917);
}

}  // namespace sdk::ads
