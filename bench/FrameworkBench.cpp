// The framework's hot paths. Dispatcher: producer threads enqueue small actions while the game
// thread drains once a (50 µs) frame until nothing is left, as the dispatcher's Update does,
// against a std::mutex + std::deque<std::function<void()>> baseline drained the same way in the
// same run (items/s; allocs/item counts every heap allocation of the run, the threads' own
// included). Analytics: one catalogue event into the sink's buffer (router, Firebase stand-in
// with its rules, line written). Idle frame: a frame of the framework objects with nothing queued.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "MutexDequeBaseline.h"
#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/common/VelmoraSDK.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/serial/Resources.h"
#include "game/analytics/GameAnalytics.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"

namespace {
using namespace VelmoraFoundation;
// 1 << 16 is 65,536 items, so an iteration with four producers moves 262,144 and the cost of
// starting its threads is spread thinly over them.
constexpr int ITEMS_PER_PRODUCER = 1 << 16;

// A very short frame, so that the queue's costs, not the frame's length, set the pace.
constexpr auto FRAME = std::chrono::microseconds(50);

// The dispatcher as the game thread runs it: its Update drains until nothing is left.
class Dispatcher {
public:
    Dispatcher() : _dispatcher(engine::GameObject::Create("Dispatcher")->AddComponent<VLMMainThreadDispatcher>()) {}
    template <class F>
    void Post(F&& f) {
        VLMMainThreadDispatcher::Enqueue(std::forward<F>(f));
    }
    void Drain() { _dispatcher->Update(); }

private:
    engine::Engine _engine;
    VLMMainThreadDispatcher* _dispatcher;
};

template <class Queue>
void EnqueueAndDrain(benchmark::State& state) {
    const int producers = int(state.range(0));
    Queue queue;
    int64_t ran = 0;
    uint64_t allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        int64_t target = ran + int64_t(producers) * ITEMS_PER_PRODUCER;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&queue, &ran] {
                int64_t* counter = &ran;
                for (int i = 0; i < ITEMS_PER_PRODUCER; ++i) queue.Post([counter] { ++*counter; });
            });
        while (ran < target) {
            queue.Drain();
            // The rest of the frame: the game drains once a frame, not in a tight loop.
            auto frameEnd = std::chrono::steady_clock::now() + FRAME;
            while (std::chrono::steady_clock::now() < frameEnd) {
            }
        }
        for (auto& t : threads) t.join();
    }
    state.SetItemsProcessed(ran);
    state.counters["allocs/item"] = double(bench::Allocations() - allocationsBefore) / double(ran);
}

void BM_DispatcherEnqueueDrain(benchmark::State& state) { EnqueueAndDrain<Dispatcher>(state); }
// The baseline keeps the dispatcher's promise too: what is queued while it drains runs that frame.
struct MutexDequeDispatcher {
    MutexDeque queue;
    template <class F>
    void Post(F&& f) {
        queue.Post(std::forward<F>(f));
    }
    void Drain() {
        while (queue.Drain() > 0) {
        }
    }
};

void BM_BaselineMutexDeque(benchmark::State& state) { EnqueueAndDrain<MutexDequeDispatcher>(state); }
BENCHMARK(BM_DispatcherEnqueueDrain)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineMutexDeque)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// Firebase started, the router up, the sink writing to a scratch file.
class Analytics {
public:
    // The resource folders, the latency override and the sink are set up before the managers
    // initialise, so that their start-up already runs with these settings. The engine is a member
    // and therefore exists before this body runs.
    Analytics() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        VelmoraAppSettingsLoader::SetResourceFolder(std::string(XENOSCAN_SOURCE_DIR) + "/VelmoraFoundation/Resources");
        sdk::SdkConfig::SetOverrides("firebase", {{"latencyMs", 0}});
        // The process id in the name keeps benchmark processes running side by side from sharing a
        // file.
        path = std::filesystem::temp_directory_path() / ("xs-bench-" + std::to_string(::getpid()) + ".jsonl");
        sdk::AnalyticsSink::Open(path.string());
        AnalyticsManager::Instance().Initialize();
        FirebaseManager::Instance().Initialize(false);
        // Alternates between waiting for the answer thread and running one frame, four times over,
        // so that start-up replies are handled before the timing begins.
        for (int i = 0; i < 4; ++i) {
            sdk::AnswerThread::WaitIdle();
            engine.Run(1);
        }
    }
    // The sink is closed before its file is removed. The reset also drops overrides that a
    // benchmark added later, such as the consent ones, so they don't reach the next benchmark. The
    // engine is still alive here, since members are destroyed after this body.
    ~Analytics() {
        sdk::AnalyticsSink::Close();
        std::filesystem::remove(path);
        sdk::SdkConfig::Reset();
    }
    engine::Engine engine;
    std::filesystem::path path;
};

template <class Log>
void EventIntoSink(benchmark::State& state, Log log) {
    Analytics analytics;
    int n = 0;
    for (auto _ : state) {
        log();
        // Flushes after events 1,024, 2,048 and so on with the clock stopped, so the figure covers
        // building and buffering an event but not this write to the file.
        if (++n % 1024 == 0) {
            state.PauseTiming();
            sdk::AnalyticsSink::Flush();
            state.ResumeTiming();
        }
    }
}

void BM_LogAdLoaded(benchmark::State& state) {
    EventIntoSink(state, [] {
        BuiltinAnalytics::LogAdLoaded(AdPlatform::Admob, "standin/admob/interstitial/default", AdFormat::Interstitial,
                                      "admob", "admob-source-1", 0.42f);
    });
}
void BM_LogLevelStart(benchmark::State& state) {
    EventIntoSink(state, [] { GameAnalytics::LogLevelStart(3, 2, 5); });
}
BENCHMARK(BM_LogAdLoaded);
BENCHMARK(BM_LogLevelStart);

void BM_IdleFrameWithTheFramework(benchmark::State& state) {
    Analytics analytics;  // Firebase up; the consent flow below answers at once
    // Set before the VelmoraSDK component is created, so that it meets these values when it
    // starts.
    sdk::SdkConfig::SetOverrides("consent", {{"latencyMs", 0}, {"autoAnswerSeconds", 0}});
    engine::Engine& engine = analytics.engine;
    if (state.range(0)) engine::GameObject::Create("VelmoraSDK")->AddComponent<VelmoraSDK>();
    // Ten rounds let start-up work finish first; otherwise its allocations would be counted as
    // those of idle frames.
    for (int i = 0; i < 10; ++i) {
        sdk::AnswerThread::WaitIdle();
        engine.Run(1);
    }
    uint64_t before = bench::Allocations();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(state.iterations());
}
// 0: the engine alone, the baseline; 1: with the framework's objects.
BENCHMARK(BM_IdleFrameWithTheFramework)->Arg(0)->Arg(1);

}  // namespace
