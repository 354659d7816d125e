// Routines, scene loading and object search: the costs every frame and every level load pay.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <filesystem>
#include <fstream>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

using namespace engine;

namespace {
// An empty component whose only job is to own the routines.
class BenchHost : public Component {};
// Serves as the payload of the generated scene and as the target of the object search. It is
// registered because the scene file names it by type.
class Marker : public Component {
public:
    int value = 0;
    SERIALIZE_FIELDS(Marker, Component) { archive.Field("value", value); }
};
REGISTER_COMPONENT(Marker);

// Adds one per resume, which lets the benchmark check that no routine was missed. The pointer
// lives in the coroutine, so the counter must be valid whenever it is resumed.
Routine Forever(int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

// The baseline: the same loop as a bare coroutine resumed by hand.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not run on creation; the first resume makes the first increment.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle that frees nothing: whoever holds it must call destroy.
    std::coroutine_handle<promise_type> handle;
};
Bare BareForever(int64_t* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

constexpr int ROUTINES = 10000;

void BM_RoutineResume10k(benchmark::State& state) {
    Engine engine;
    BenchHost* host = GameObject::Create("host")->AddComponent<BenchHost>();
    int64_t counter = 0;
    for (int i = 0; i < ROUTINES; ++i) host->StartCoroutine(Forever(&counter));
    // One full step before the baselines are read keeps the cost of starting the routines out of
    // the allocation count.
    engine.Step(1.0 / 60);
    uint64_t before = bench::Allocations();
    int64_t frame = engine::Time::frameCount();
    int64_t counted = counter;
    for (auto _ : state) {
        // Drives the routine scheduler alone instead of a whole engine step. The frame number must
        // rise on each pass, since the routines wait for the next frame.
        engine.world().routines().SetClock(++frame, 0, 0);
        engine.world().RunRoutines();
    }
    // Guards the figures: with 50 iterations the counter must have grown by exactly 500,000,
    // otherwise the run is reported as an error.
    if (counter - counted != int64_t(state.iterations()) * ROUTINES) state.SkipWithError("routines did not all resume");
    state.counters["allocs/wait"] =
        double(bench::Allocations() - before) / double(state.iterations() * ROUTINES);
    // An inverted rate, which is seconds per resume: 10,000 resumes in 1 ms give 1e-7, shown as
    // 100n.
    state.counters["ns/resume"] =
        benchmark::Counter(double(state.iterations() * ROUTINES), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResume10k)->Unit(benchmark::kMicrosecond);

void BM_RawCoroutineResume10k(benchmark::State& state) {
    int64_t counter = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < ROUTINES; ++i) handles.push_back(BareForever(&counter).handle);
    for (auto _ : state)
        for (auto h : handles) h.resume();
    state.counters["ns/resume"] =
        benchmark::Counter(double(state.iterations() * ROUTINES), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The loops never finish, so their frames have to be freed by hand, outside the timing.
    for (auto h : handles) h.destroy();
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RawCoroutineResume10k)->Unit(benchmark::kMicrosecond);

// A 1,000-object scene file: 100 groups of 1 parent + 9 children with a component each.
std::string WriteBigScene() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "xenoscan-bench-resources";
    fs::create_directories(root / "Scenes");
    Json objects = Json::array();
    int id = 0;
    for (int g = 0; g < 100; ++g) {
        // Ids run on through parents and children: group 0 takes 1 to 10, group 1 takes 11 to 20.
        Json parent = {{"name", "Group" + std::to_string(g)}, {"id", ++id},
                       {"transform", {{"position", {g, 0, 0}}}},
                       {"components", Json::array({{{"type", "Marker"}, {"value", g}}})}};
        Json children = Json::array();
        for (int c = 0; c < 9; ++c)
            children.push_back({{"name", "Child"}, {"id", ++id},
                                {"transform", {{"position", {0, c, 0}}, {"rotation", {0, c * 10, 0}}}},
                                {"components", Json::array({{{"type", "Marker"}, {"value", c}}})}});
        parent["children"] = children;
        objects.push_back(parent);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // benchmark loads it.
    std::ofstream(root / "Scenes" / "Big.json") << Json{{"objects", objects}}.dump();
    return root.string();
}

void BM_LoadScene1000Objects(benchmark::State& state) {
    std::string root = WriteBigScene();
    Engine engine;
    Resources::SetRoot(root);
    for (auto _ : state) {
        Scene* scene = SceneManager::LoadScene("Big", true);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        // Unloading between loads stops scenes from piling up in the world, and the paused timer
        // leaves its cost out of the result.
        engine.world().UnloadScene(scene);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_FindObjectOfType5000(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 5000; ++i) GameObject::Create("plain");
    // The only match is created after 5,000 objects without a Marker, the long case for a search
    // in creation order.
    GameObject::Create("last")->AddComponent<Marker>();
    for (auto _ : state) benchmark::DoNotOptimize(FindObjectOfType<Marker>());
}
BENCHMARK(BM_FindObjectOfType5000)->Unit(benchmark::kMicrosecond);
}  // namespace

