#pragma once
// The coin counter of a popup. The balance itself is the integer preference "coin" (absent: 0),
// changed only by IncreaseCoin and DecreaseCoin: they store the new balance before their first
// wait (so a preference batch around the call holds it) and then count the label there in
// steps of 10, on unscaled time, so the count goes on while a rewarded ad holds the game clock.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class CoinHolder : public engine::Component {
public:
    static inline const std::string COIN_KEY = "coin";
    static constexpr int COUNT_STEP = 10;
    static constexpr float COUNT_DURATION = 0.5f;  // the whole count, however large
    static constexpr float SETTLE_DELAY = 0.5f;    // after the count, before the sound

    engine::Ref<engine::Text> coinText;

    // The stored balance; a "coin" stored as another type reads as 0 (logged).
    static int Balance();

    // Shows the stored balance.
    void GetCoin();
    // Routines (start them with StartCoroutine): store the balance plus or minus `value` at once
    // (a sum saturates at the largest int), count the label there, wait, play the coin sound,
    // show the stored balance, then call `callback`. A value that is not positive, or a
    // decrease beyond the balance, stores nothing: logged, and `callback` runs at once.
    engine::Routine IncreaseCoin(int value, std::function<void()> callback);
    engine::Routine DecreaseCoin(int value, std::function<void()> callback);

    SERIALIZE_FIELDS(CoinHolder, engine::Component);

private:
    engine::Routine Count(int from, int value, int direction, std::function<void()> callback);
    void Show(int coins);
};
