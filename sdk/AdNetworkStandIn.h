#pragma once
// What the three ad network stand-ins share: their behaviour sections ("admob", "max",
// "yandex": fill rate, latencyMs, ecpm in USD per thousand impressions, showFail,
// countdownSeconds) and the decision of each load. Tests may script the next loads of a
// network; scripted outcomes are used up first, then the fill rate decides (a fixed seed).
// Any thread.
#include <string_view>
#include <vector>

namespace sdk::ads {

struct NetworkBehaviour {
    double fill = 1;
    int latencyMs = 0;
    double ecpm = 0;
    bool showFail = false;
    double countdownSeconds = 0;

    // The revenue of one impression, in USD.
    double ImpressionRevenue() const { return ecpm / 1000.0; }
};

NetworkBehaviour Behaviour(std::string_view network);

enum class LoadOutcome {
    Fill,
    Fail,
    Silent,  // the network never answers
};

LoadOutcome DecideLoad(std::string_view network);
// How many loads the network was asked for since the last reset (tests).
int LoadRequests(std::string_view network);

void ScriptLoads(std::string_view network, std::vector<LoadOutcome> outcomes);
// From now on no network fills (each keeps its other settings): no ad covers the game at a
// moment of its own, as loads land in real time.
void NoNetworkFills();
void ResetForTests();

}  // namespace sdk::ads
