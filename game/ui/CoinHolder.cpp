/*
 * Keeps the coin balance in a preference and lets a label catch up with it. IncreaseCoin and
 * DecreaseCoin check the value, store the result and return the routine of Count, which changes
 * only the label. Count starts from the old balance it was handed, and GetCoin reads the store
 * again at the end.
 */
#include "game/ui/CoinHolder.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/sound/SoundManager.h"

REGISTER_COMPONENT(CoinHolder);

void CoinHolder::SerializeFields(engine::Archive& a) { a.Field("coinText", coinText); }

int CoinHolder::Balance() {
    using Type = engine::PreferenceStore::Type;
    const Type type = engine::PlayerPrefs::TypeOf(COIN_KEY);
    if (type == Type::Int || type == Type::None) return engine::PlayerPrefs::GetInt(COIN_KEY, 0);
    engine::Log::Warning("CoinHolder: \"{}\" is not stored as an integer; the balance reads as 0", COIN_KEY);
    return 0;
}

void CoinHolder::GetCoin() { Show(Balance()); }

void CoinHolder::Show(int coins) {
    if (engine::Text* text = coinText.Get()) text->text = std::to_string(coins);
}

engine::Routine CoinHolder::IncreaseCoin(int value, std::function<void()> callback) {
    const int balance = Balance();
    if (value <= 0) {
        engine::Log::Warning("CoinHolder: an increase of {} coins is refused; the balance stays {}", value, balance);
        if (callback) callback();
        return {};
    }
    // Compares by subtraction because the sum itself could overflow; `value` is positive here, so
    // the subtraction cannot.
    const int stored = balance > std::numeric_limits<int>::max() - value ? std::numeric_limits<int>::max() : balance + value;
    engine::PlayerPrefs::SetInt(COIN_KEY, stored);
    // This function is no coroutine itself: the balance is stored by the call, even if the
    // returned routine is never started.
    return Count(balance, value, 1, std::move(callback));
}

engine::Routine CoinHolder::DecreaseCoin(int value, std::function<void()> callback) {
    const int balance = Balance();
    if (value <= 0 || value > balance) {
        engine::Log::Warning("CoinHolder: a decrease of {} coins is refused; the balance stays {}", value, balance);
        if (callback) callback();
        return {};
    }
    engine::PlayerPrefs::SetInt(COIN_KEY, balance - value);
    return Count(balance, value, -1, std::move(callback));
}

engine::Routine CoinHolder::Count(int from, int value, int direction, std::function<void()> callback) {
    const float wait = COUNT_DURATION / float(value);  // every wait lasts at least a frame
    const int steps = value / COUNT_STEP;
    // The first pass shows the old balance. For a value of 25 the label shows +0, +10 and +20,
    // with waits of 0.02 s.
    for (int i = 0; i <= steps; ++i) {
        // In 64 bits: near the largest int the shown count may pass what could be stored.
        const long long shown = (long long)from + (long long)direction * COUNT_STEP * i;
        Show(int(std::min<long long>(shown, std::numeric_limits<int>::max())));
        co_await engine::RealSeconds{wait};
    }
    co_await engine::RealSeconds{SETTLE_DELAY};
    SoundManager::Play(&SoundManager::coin);
    // Supplies the remainder the steps of ten left out, and picks up a balance changed during the
    // count.
    GetCoin();
    if (callback) callback();
}
