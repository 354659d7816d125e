/*
 * Measures how fast a file-backed preference store writes and reads integers and 64-character
 * strings. Each benchmark call opens a store of its own in a new temporary folder and builds its
 * keys beforehand, so formatting them is not timed. The read benchmarks also fill the store before
 * the clock starts. One iteration is a full pass over the 100,000 keys, and the reported rate
 * counts single operations.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int OPERATIONS = 100'000;

// A file-backed store in its own temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and the
        // finished name is read back from it.
        std::string pattern = (fs::temp_directory_path() / "prefsbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _dir = pattern;
        _store = std::make_unique<engine::PreferenceStore>((_dir / "prefs.db").string());
    }
    ~TempStore() {
        // The store is destroyed first, so that it has finished with its file before the folder is
        // deleted.
        _store.reset();
        if (!_dir.empty()) fs::remove_all(_dir);
    }
    engine::PreferenceStore& Store() { return *_store; }

private:
    fs::path _dir;
    std::unique_ptr<engine::PreferenceStore> _store;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    keys.reserve(OPERATIONS);
    for (int i = 0; i < OPERATIONS; ++i) keys.push_back(fmt::format("settings.key{}", i));
    return keys;
}

const std::string VALUE(64, 's');

// The first iteration adds the keys to an empty store; later ones write the same keys again, so
// the rate blends inserts and overwrites.
void BM_PrefsSetInt(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys();
    for (auto _ : state)
        for (int i = 0; i < OPERATIONS; ++i) temp.Store().SetInt(keys[i], i);
    state.SetItemsProcessed(state.iterations() * OPERATIONS);
}
// Writes wait on the disk, so their rate is taken from wall time.
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrefsSetString(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys();
    for (auto _ : state)
        for (int i = 0; i < OPERATIONS; ++i) temp.Store().SetString(keys[i], VALUE);
    state.SetItemsProcessed(state.iterations() * OPERATIONS);
}
BENCHMARK(BM_PrefsSetString)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys();
    for (int i = 0; i < OPERATIONS; ++i) temp.Store().SetInt(keys[i], i);
    for (auto _ : state) {
        // Needs 64 bits: the values 0 to 99,999 add up to 4,999,950,000, which is more than a
        // 32-bit integer holds.
        int64_t sum = 0;
        for (int i = 0; i < OPERATIONS; ++i) sum += temp.Store().GetInt(keys[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * OPERATIONS);
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMillisecond);

void BM_PrefsGetString(benchmark::State& state) {
    TempStore temp;
    const std::vector<std::string> keys = Keys();
    for (int i = 0; i < OPERATIONS; ++i) temp.Store().SetString(keys[i], VALUE);
    for (auto _ : state) {
        // Adding up the sizes uses every returned string, so the reads can't be optimised away; a
        // pass totals 6,400,000 bytes.
        size_t bytes = 0;
        for (int i = 0; i < OPERATIONS; ++i) bytes += temp.Store().GetString(keys[i]).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * OPERATIONS);
}
BENCHMARK(BM_PrefsGetString)->Unit(benchmark::kMillisecond);

}  // namespace
