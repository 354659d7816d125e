#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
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
    void LateUpdate() override { g_order.push_back("late"); }
    int updates = 0;
};
}  // namespace

class EngineFrame : public EngineTest {};

TEST_F(EngineFrame, PhasesRunInTheFrameOrder) {
    GameObject::Create("p")->AddComponent<Phases>();
    Frames(1);  // 1/60 s: no fixed step is due yet; the routine starts
    g_order.clear();
    Frames(2);
    EXPECT_EQ(g_order, (std::vector<std::string>{"fixed", "update", "routine", "tween", "late",
                                                 "posted", "fixed", "update", "routine", "late"}));
}
