// The main-thread queue: producer threads post small jobs while the main thread drains once a
// (50 µs) frame, against the usual std::mutex + std::deque<std::function<void()>> dispatcher
// measured in the same run. Items/s counts jobs posted and run; allocs/item is every heap
// allocation of the run divided by the jobs (each iteration's new threads and their first
// buffers included).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "MutexDequeBaseline.h"
#include "engine/core/MainThreadQueue.h"

namespace {

constexpr int JOBS_PER_PRODUCER = 1 << 16;
// A very short frame, so that the queue's costs, not the frame's length, set the pace.
constexpr auto FRAME = std::chrono::microseconds(50);

struct EngineQueue {
    engine::MainThreadQueue queue;
    template <class F>
    void Post(F&& f) {
        queue.Post(engine::PostedJob(std::forward<F>(f)));
    }
    size_t Drain() { return queue.Drain(); }
};

// A job capturing `BYTES` bytes: 16 (a pointer and a value), 48 (what an ad callback carries:
// a handle, an event code, a revenue, a few more words).
template <size_t BYTES>
struct Payload {
    int64_t* sum;
    std::array<int64_t, BYTES / 8 - 1> values;
};

template <class Queue, size_t BYTES>
void BM_PostAndDrain(benchmark::State& state) {
    const int producers = int(state.range(0));
    const int64_t total = int64_t(producers) * JOBS_PER_PRODUCER;
    Queue queue;
    int64_t sum = 0;
    uint64_t allocations = bench::Allocations();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&queue, &sum] {
                for (int i = 0; i < JOBS_PER_PRODUCER; ++i) {
                    Payload<BYTES> payload{&sum, {}};
                    payload.values[0] = i;
                    queue.Post([payload] { *payload.sum += payload.values[0]; });
                }
            });
        for (int64_t ran = 0; ran < total;) {
            ran += int64_t(queue.Drain());
            // The rest of the frame: the engine drains once a frame, not in a tight loop.
            auto frameEnd = std::chrono::steady_clock::now() + FRAME;
            while (std::chrono::steady_clock::now() < frameEnd) {
            }
        }
        for (std::thread& t : threads) t.join();
    }
    benchmark::DoNotOptimize(sum);
    int64_t items = int64_t(state.iterations()) * total;
    state.SetItemsProcessed(items);
    state.counters["allocs/item"] = double(bench::Allocations() - allocations) / double(items);
}

void Producers(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond); }

BENCHMARK(BM_PostAndDrain<EngineQueue, 16>)->Apply(Producers);
BENCHMARK(BM_PostAndDrain<MutexDeque, 16>)->Apply(Producers);
BENCHMARK(BM_PostAndDrain<EngineQueue, 48>)->Apply(Producers);
BENCHMARK(BM_PostAndDrain<MutexDeque, 48>)->Apply(Producers);

}  // namespace
