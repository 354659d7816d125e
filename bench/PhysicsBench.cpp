// Ray casts into a crowd: 100 characters of 5 colliders each (500 in all) on bone chains, as
// a tap on the screen meets them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {
// With the five colliders that BuildCrowd gives each character, this makes the 500 in the
// benchmarks' names.
constexpr int CHARACTERS = 100;
constexpr int RAYS = 256;

// The transforms are borrowed from the scene, so a Crowd is built after the Engine and must not be
// used once that is gone. The benchmarks declare the Engine first, which destroys the Crowd before
// it.
struct Crowd {
    std::vector<Transform*> roots;
    std::vector<Ray> rays;
};

// Each character: root > hips (capsule) > chest (box) > neck > head (sphere), plus two arm
// boxes on the chest; roots spread over a 40 x 40 m square, turned at random.
Crowd BuildCrowd() {
    Crowd crowd;
    // The fixed seed repeats the same crowd and rays in each run of a build, which keeps timings
    // comparable. Adding or reordering draws from it changes all that follows.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f), turn(0.0f, 360.0f), height(0.0f, 2.0f);
    for (int i = 0; i < CHARACTERS; ++i) {
        GameObject* root = GameObject::Create("Character");
        // The offset of 25 puts the square at z 5 to 45, wholly in front of the rays' origin at z
        // -5.
        root->transform()->SetPosition({spread(random), 0, spread(random) + 25.0f});
        root->transform()->SetEulerAngles({0, turn(random), 0});
        crowd.roots.push_back(root->transform());
        GameObject* hips = GameObject::Create("Hips", root->transform());
        // Local heights add up along the chain: hips at 0.9, chest at 1.35, neck at 1.6 and head
        // at 1.75. A world shape thus depends on each transform above it.
        hips->transform()->SetLocalPosition({0, 0.9f, 0});
        auto* body = hips->AddComponent<CapsuleCollider>();
        body->radius = 0.25f;
        body->height = 1.0f;
        GameObject* chest = GameObject::Create("Chest", hips->transform());
        chest->transform()->SetLocalPosition({0, 0.45f, 0});
        chest->AddComponent<BoxCollider>()->size = {0.45f, 0.4f, 0.25f};
        for (float side : {-1.0f, 1.0f}) {
            GameObject* arm = GameObject::Create("Arm", chest->transform());
            arm->transform()->SetLocalPosition({side * 0.3f, -0.1f, 0});
            arm->transform()->SetLocalEulerAngles({0, 0, side * 10.0f});
            arm->AddComponent<BoxCollider>()->size = {0.1f, 0.6f, 0.1f};
        }
        GameObject* neck = GameObject::Create("Neck", chest->transform());
        neck->transform()->SetLocalPosition({0, 0.25f, 0});
        GameObject* head = GameObject::Create("Head", neck->transform());
        head->transform()->SetLocalPosition({0, 0.15f, 0});
        head->AddComponent<SphereCollider>()->radius = 0.12f;
    }
    Vector3 eye(0, 1.6f, -5);
    // Each direction is a target point minus the eye, with the target inside the crowd's square at
    // a height of 0 to 2. The farthest target is about 54 away (20 across, 50 ahead), so the
    // casts' limit of 100 reaches past the whole crowd.
    for (int i = 0; i < RAYS; ++i)
        crowd.rays.emplace_back(eye, Vector3(spread(random), height(random), spread(random) + 25.0f) - eye);
    return crowd;
}

// A rate is casts divided by the measured time; inverting it gives time per cast. For example,
// 1,000,000 casts in 0.5 s come out as 500 ns. `casts` must not be zero, as it is a divisor.
void Report(benchmark::State& state, uint64_t allocationsBefore, int64_t casts) {
    state.counters["allocs/cast"] = double(bench::Allocations() - allocationsBefore) / double(casts);
    state.counters["ns/cast"] =
        benchmark::Counter(double(casts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Raycast500Colliders(benchmark::State& state) {
    Engine engine;
    Crowd crowd = BuildCrowd();
    int64_t casts = 0, hits = 0;
    RaycastHit hit;
    Physics::Raycast(crowd.rays[0], hit, 100.0f);  // builds the world shapes once
    uint64_t before = bench::Allocations();
    for (auto _ : state) {
        // Cycles through the 256 rays, so the result averages over near, far and missing casts; a
        // hit adds 1 and a miss adds 0.
        hits += Physics::Raycast(crowd.rays[casts % RAYS], hit, 100.0f);
        ++casts;
    }
    Report(state, before, casts);
    // A shift in this ratio means the casts are doing different work, so the timings can't be
    // compared directly with earlier ones.
    state.counters["hit ratio"] = double(hits) / double(casts);
}
BENCHMARK(BM_Raycast500Colliders);

// The crowd moved since the last cast (they walk and animate), so every shape is rebuilt.
void BM_Raycast500CollidersAfterTheCrowdMoved(benchmark::State& state) {
    Engine engine;
    Crowd crowd = BuildCrowd();
    int64_t casts = 0;
    float step = 0.001f;
    RaycastHit hit;
    uint64_t before = bench::Allocations();
    for (auto _ : state) {
        // Moving a root carries its five colliders with it. The 100 position writes are inside the
        // timed loop, so ns/cast includes them as well as the rebuild and the cast.
        for (Transform* root : crowd.roots) root->SetPosition(root->position() + Vector3(step, 0, 0));
        // Alternates +0.001 and -0.001, so the crowd sways in place instead of drifting away from
        // the rays as iterations add up.
        step = -step;
        benchmark::DoNotOptimize(Physics::Raycast(crowd.rays[casts % RAYS], hit, 100.0f));
        ++casts;
    }
    Report(state, before, casts);
}
BENCHMARK(BM_Raycast500CollidersAfterTheCrowdMoved);

// Gathers the hits along a ray instead of the nearest alone. There is no warm-up cast, so building
// the shapes for the first time falls into the timing and the allocation count.
void BM_RaycastAll500Colliders(benchmark::State& state) {
    Engine engine;
    Crowd crowd = BuildCrowd();
    int64_t casts = 0;
    uint64_t before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::RaycastAll(crowd.rays[casts % RAYS], 100.0f));
        ++casts;
    }
    Report(state, before, casts);
}
BENCHMARK(BM_RaycastAll500Colliders);

// What the registry and the bounds test save: finding the colliders in the scene and casting
// against each exact shape.
void BM_SceneScanBaseline500Colliders(benchmark::State& state) {
    Engine engine;
    Crowd crowd = BuildCrowd();
    int64_t casts = 0;
    RaycastHit hit;
    uint64_t before = bench::Allocations();
    for (auto _ : state) {
        const Ray& ray = crowd.rays[casts % RAYS];
        // Each hit shortens the range for the colliders that follow: after a hit at 30, only
        // something closer than that can replace it. The scan therefore finds the nearest hit in
        // whatever order the colliders come, and stays at 100 if the ray misses them all.
        float nearest = 100.0f;
        for (Collider* c : FindObjectsOfType<Collider>())
            if (c->Raycast(ray, hit, nearest)) nearest = hit.distance;
        benchmark::DoNotOptimize(nearest);
        ++casts;
    }
    Report(state, before, casts);
}
BENCHMARK(BM_SceneScanBaseline500Colliders);

void BM_Step100FallingBodies(benchmark::State& state) {
    Engine engine;
    Crowd crowd = BuildCrowd();
    // The body sits on the root while the colliders are on its descendants, so one falling body
    // carries five shapes.
    for (Transform* root : crowd.roots) root->gameObject()->AddComponent<Rigidbody>();
    // The number of iterations isn't known beforehand, so the ground is put far out of reach;
    // bodies that landed would change the work per step.
    Physics::groundHeight = -1e9f;  // keep them falling
    for (auto _ : state) Physics::Step(0.02f);
    // The ground height is static and outlives this Engine, so it is put back for the benchmarks
    // that run afterwards.
    Physics::ResetSettings();
}
BENCHMARK(BM_Step100FallingBodies)->Unit(benchmark::kMicrosecond);
}  // namespace
