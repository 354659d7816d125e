/*
 * Measures what animating a crowd costs on the CPU, once with a single clip per character and once
 * in a permanent cross-fade. Both benchmarks build the same crowd from generated clips, then call
 * Advance on each animator directly, so no frame loop or rendering is timed. Clips and bones are
 * tied together by name, which means the two naming schemes must stay equal.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Resources.h"

namespace {

constexpr int CHARACTERS = 100;
constexpr int BONES = 16;  // a chain of four limbs of four bones, as the mannequins have
constexpr float DT = 1.0f / 60.0f;

// A looping clip keying position and rotation of every bone eight times a second.
void AddClip(const std::string& path, float phase) {
    auto clip = std::make_unique<engine::AnimationClip>(path, 1.0f, true);
    for (int b = 0; b < BONES; ++b) {
        engine::BoneTrack& track = clip->Track(fmt::format("Bone{}", b));
        // Nine keys, so that the last falls on the clip's end at 1 s. For bone 6, key 4 is at 0.5
        // s with rotation (10, 10, 0), or (40, 10, 0) with the phase of 30.
        for (int k = 0; k <= 8; ++k) {
            float t = float(k) / 8;
            track.AddRotationKey(t, {10.0f * float(k % 3) + phase, 5.0f * float(b % 4), 0});
            track.AddPositionKey(t, {0, 0.1f + 0.01f * float(k % 2), 0});
        }
    }
    engine::Resources::Add(path, std::move(clip));
}

struct Crowd {
    engine::Engine engine;
    std::vector<engine::Animator*> animators;

    Crowd() {
        AddClip("Bench/Walk", 0);
        AddClip("Bench/Run", 30);
        for (int c = 0; c < CHARACTERS; ++c) {
            engine::GameObject* root = engine::GameObject::Create(fmt::format("Character{}", c));
            // Each new bone becomes the parent of the next, so limb 2 is Bone8 to Bone11 in a
            // chain. The numbering matches the tracks only while BONES / 4 is 4.
            for (int limb = 0; limb < 4; ++limb) {
                engine::Transform* parent = root->transform();
                for (int b = 0; b < BONES / 4; ++b)
                    parent = engine::GameObject::Create(fmt::format("Bone{}", limb * 4 + b), parent)->transform();
            }
            auto* animator = root->AddComponent<engine::Animator>();
            animator->states = {{"Walk", "Bench/Walk"}, {"Run", "Bench/Run"}};
            // Keeps the work of a first advance out of the timed loop.
            animator->Advance(0);
            animators.push_back(animator);
        }
    }
    // Runs before the engine member is destroyed, and clears the clips so that the next Crowd can
    // add the same paths.
    ~Crowd() { engine::Resources::UnloadAll(); }
};

void BM_AnimatorPlay(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state)
        for (engine::Animator* a : crowd.animators) a->Advance(DT);
    // An item is one bone of one character: 1,600 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * CHARACTERS * BONES);
}
BENCHMARK(BM_AnimatorPlay);

// Two clips sampled and blended per bone; the fade is restarted before it ends.
void BM_AnimatorCrossFade(benchmark::State& state) {
    Crowd crowd;
    int frame = 0;
    for (auto _ : state) {
        // 30 frames are 0.5 s, half of the 1 s fade, so both clips are still being sampled on
        // every timed frame.
        if (frame++ % 30 == 0)
            for (engine::Animator* a : crowd.animators)
                a->CrossFadeInFixedTime(a->IsInState("Walk") ? "Run" : "Walk", 1.0f, -1, 0);
        for (engine::Animator* a : crowd.animators) a->Advance(DT);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * CHARACTERS * BONES);
}
BENCHMARK(BM_AnimatorCrossFade);

}  // namespace
