// Tweens: the per-frame cost of 10,000 running tweens, and the cost of starting one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr int TWEENS = 10000;
constexpr float DT = 1.0f / 60;

// Steps `manager` once per iteration; reports ns and allocations per tween step.
void StepFrames(benchmark::State& state, TweenManager& manager) {
    manager.Update(DT, DT);  // warm-up: every tween captures its start value
    uint64_t before = bench::Allocations();
    for (auto _ : state) manager.Update(DT, DT);
    if (manager.ActiveCount() != TWEENS) state.SkipWithError("tweens ended early");
    double steps = double(state.iterations()) * TWEENS;
    state.counters["allocs/step"] = double(bench::Allocations() - before) / steps;
    state.counters["ns/step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStepFloat10k(benchmark::State& state) {
    TweenManager manager;
    manager.Reserve(TWEENS);
    std::vector<float> values(TWEENS);
    for (float& v : values) Tweens::To(&v, 1, 1.0f).SetLoops(-1, LoopType::Yoyo);
    StepFrames(state, manager);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenStepFloat10k)->Unit(benchmark::kMicrosecond);

// Includes the weak lookup of the transform and Transform::SetPosition (a root object, so no
// parent maths), which the tween library itself does not control.
void BM_TweenStepMove10k(benchmark::State& state) {
    World world;
    TweenManager manager;
    manager.Reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        Tweens::Move(t, Vector3(float(i), 1, 2), 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    StepFrames(state, manager);
}
BENCHMARK(BM_TweenStepMove10k)->Unit(benchmark::kMicrosecond);

// The same 10,000 transforms written directly: the floor a move tween step sits on.
void BM_TweenBaselineSetPosition10k(benchmark::State& state) {
    World world;
    std::vector<Ref<Transform>> transforms;
    for (int i = 0; i < TWEENS; ++i) transforms.push_back(GameObject::Create("plain")->transform());
    float x = 0;
    for (auto _ : state) {
        x += DT;
        for (auto& t : transforms) t->SetPosition(Vector3(x, 1, 2));
    }
    state.counters["ns/write"] = benchmark::Counter(double(state.iterations()) * TWEENS,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenBaselineSetPosition10k)->Unit(benchmark::kMicrosecond);

// Starting tweens into a warmed pool: `start` begins one tween; the time and allocations of
// the starts alone are measured, recycling the slots in between is not.
template <class Start>
void StartTweens(benchmark::State& state, Start start) {
    World world;
    TweenManager manager;
    Transform* t = GameObject::Create("target")->transform();
    float value = 0;
    constexpr int BATCH = 1000;
    manager.Reserve(BATCH);
    auto recycle = [&] {
        manager.KillAll();
        manager.Update(0, 0);
    };
    for (int i = 0; i < BATCH; ++i) start(t, &value);  // warm-up: slots get their capacity
    recycle();
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::Allocations();
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < BATCH; ++i) start(t, &value);
        auto end = std::chrono::steady_clock::now();
        allocations += bench::Allocations() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        recycle();
    }
    double starts = double(state.iterations()) * BATCH;
    state.counters["allocs/start"] = double(allocations) / starts;
    state.counters["ns/start"] = benchmark::Counter(starts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenStartFloat(benchmark::State& state) {
    StartTweens(state, [](Transform*, float* v) { Tweens::To(v, 1, 1.0f); });
}
BENCHMARK(BM_TweenStartFloat)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TweenStartMoveWithSettings(benchmark::State& state) {
    StartTweens(state, [](Transform* t, float* v) {
        Tweens::Move(t, Vector3(1, 2, 3), 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.1f)
            .SetId("menu")
            .OnComplete([t, v] { *v += t->position().x; });
    });
}
BENCHMARK(BM_TweenStartMoveWithSettings)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A path of four waypoints: its points go into the slot's recycled storage.
void BM_TweenStartPath(benchmark::State& state) {
    const Vector3 waypoints[] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    StartTweens(state, [&](Transform* t, float*) { Tweens::Path(t, waypoints, 2.0f).SetPathClosed(); });
}
BENCHMARK(BM_TweenStartPath)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
