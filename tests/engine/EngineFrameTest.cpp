#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/Resources.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace enginetest;

namespace {
std::vector<std::string> g_order;

class Phases : public Component {
public:
    void FixedUpdate() override { g_order.push_back("fixed"); }
    void Update() override {
        g_order.push_back("update");
        if (updates == 0) {
            StartCoroutine([]() -> Routine {
                for (;;) {
                    co_await NextFrame{};
                    g_order.push_back("routine");
                }
            }());
        }
        // A tween started in Update takes its first step in the same frame.
        if (updates == 1) Tweens::DelayedCall(0, [] { g_order.push_back("tween"); }, false);
        // A posted job runs at the start of the next frame, before anything reads state.
        if (updates == 1) PostToMainThread([] { g_order.push_back("posted"); });
        ++updates;
    }
    void AnimationUpdate() override { g_order.push_back("animation"); }
    void ParticleUpdate() override { g_order.push_back("particles"); }
    void AudioUpdate() override { g_order.push_back("audio"); }
    void LateUpdate() override { g_order.push_back("late"); }
    int updates = 0;
};

// Plays an animator and a particle system from its Update when told to.
class Player : public Component {
public:
    Ref<Animator> animator;
    Ref<ParticleSystem> particles;
    bool play = false;
    void Update() override {
        if (!play) return;
        play = false;
        animator->Play("PoseB");
        particles->Play();
    }
};
}  // namespace

class EngineFrame : public EngineTest {};

TEST_F(EngineFrame, PhasesRunInTheFrameOrder) {
    GameObject::Create("p")->AddComponent<Phases>();
    Frames(1);  // 1/60 s: no fixed step is due yet; the routine starts
    g_order.clear();
    Frames(2);
    EXPECT_EQ(g_order, (std::vector<std::string>{"fixed", "update", "routine", "tween", "animation", "particles",
                                                 "audio", "late", "posted", "fixed", "update", "routine",
                                                 "animation", "particles", "audio", "late"}));
}

// Animators and particle systems advance after every script's Update, so a Play lands in the
// frame it was called in, whether the script was enabled before or after what it plays.
TEST_F(EngineFrame, APlayFromUpdateLandsThatFrameWhateverTheEnableOrder) {
    for (bool scriptFirst : {true, false}) {
        SCOPED_TRACE(scriptFirst ? "script enabled first" : "script enabled last");
        GameObject* script = scriptFirst ? GameObject::Create("script") : nullptr;
        GameObject* figure = GameObject::Create("figure");
        GameObject::Create("Hips", figure->transform());
        auto* animator = figure->AddComponent<Animator>();
        animator->states = {{"Idle", "Anim/Idle"}, {"PoseB", "Anim/PoseB"}};
        auto* particles = figure->AddComponent<ParticleSystem>();
        particles->main.playOnAwake = false;
        particles->emission.rateOverTime = 0;
        particles->emission.bursts = {{0, 5}};
        if (!script) script = GameObject::Create("script");
        auto* player = script->AddComponent<Player>();
        player->animator = animator;
        player->particles = particles;
        Frames(1);

        player->play = true;
        Frames(1);
        EXPECT_FLOAT_EQ(figure->transform()->Find("Hips")->localPosition().y, 3) << "posed by PoseB";
        EXPECT_EQ(particles->particleCount(), 5) << "the burst at time 0";
        Destroy(script);
        Destroy(figure);
        Frames(1);
    }
    Resources::UnloadAll();
}
