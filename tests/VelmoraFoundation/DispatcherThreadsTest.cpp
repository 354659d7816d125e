/*
 * Checks the order, frame and thread rules of the queue that hands work from other threads to the
 * game thread. Enqueue may be called from any thread, and engine.Run drains the queue on the
 * thread running the test, so plain vectors written by the actions need no lock. Actions capture
 * locals by reference, so each test drains the queue before those locals go out of scope.
 */
#include <atomic>
#include <thread>

#include "FrameworkFixture.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
// With the framework's dispatcher live, as from the first frame of the game.
class DispatcherThreads : public FrameworkTest {
protected:
    // The fixture's constructor has already reset the framework; the one frame brings the new
    // component to life before a test uses it.
    void SetUp() override {
        dispatcher = engine::GameObject::Create("dispatcher")->AddComponent<VLMMainThreadDispatcher>();
        engine.Run(1, frameworktest::DT);
    }
    VLMMainThreadDispatcher* dispatcher = nullptr;
};

// Endless by design: it adds one each time it is resumed and ends when its dispatcher is
// destroyed. The counter is held by reference and must outlive the routine.
engine::Routine CountFrames(int& steps) {
    for (;;) {
        ++steps;
        co_await engine::NextFrame{};
    }
}
}  // namespace

TEST_F(DispatcherThreads, ProducersItemsRunOnceEachInTheirOrder) {
    constexpr int PRODUCERS = 4, ITEMS = 100'000;
    std::vector<std::vector<int>> seen(PRODUCERS);  // game thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < ITEMS; ++i) VLMMainThreadDispatcher::Enqueue([&seen, p, i] { seen[p].push_back(i); });
            // Raised after the last Enqueue, so once all four have counted, everything is queued
            // and one more frame is enough to empty it.
            ++finished;
        });
    while (finished < PRODUCERS) engine.Run(1, frameworktest::DT);  // drain while they produce
    for (auto& t : producers) t.join();
    engine.Run(1, frameworktest::DT);
    for (int p = 0; p < PRODUCERS; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(ITEMS)) << p;
        for (int i = 0; i < ITEMS; ++i) ASSERT_EQ(seen[p][i], i) << p;
    }
}

TEST_F(DispatcherThreads, AnEnqueueFromAnotherThreadDuringTheDrainRunsThatFrameAfterEarlierOnes) {
    std::vector<std::string> order;
    std::vector<int64_t> frames;
    // These two flags force the overlap: the other thread enqueues after the first action has
    // begun, and that action doesn't return until the new item is queued. If Enqueue waited for a
    // running action, both sides would hang here.
    std::atomic<bool> firstRunning{false}, secondQueued{false};
    std::thread other([&] {
        while (!firstRunning) std::this_thread::yield();
        VLMMainThreadDispatcher::Enqueue([&] {
            order.push_back("from other thread");
            frames.push_back(engine::Time::frameCount());
        });
        secondQueued = true;
    });
    VLMMainThreadDispatcher::Enqueue([&] {
        firstRunning = true;
        while (!secondQueued) std::this_thread::yield();  // a producer is never blocked by a running action
        order.push_back("first");
        frames.push_back(engine::Time::frameCount());
    });
    VLMMainThreadDispatcher::Enqueue([&] { order.push_back("second"); });
    engine.Run(1, frameworktest::DT);
    other.join();
    // "second" was queued before the drain began, so the late item comes third, yet still in the
    // same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "from other thread"}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(DispatcherThreads, NestedAndThrowingActions) {
    std::vector<std::string> order;
    std::vector<int64_t> frames;
    engine::LogCapture log;
    VLMMainThreadDispatcher::Enqueue([&] {
        order.push_back("outer");
        frames.push_back(engine::Time::frameCount());
        VLMMainThreadDispatcher::Enqueue([&] {
            order.push_back("nested");
            frames.push_back(engine::Time::frameCount());
        });
    });
    // The exception is logged and the drain goes on. The nested item was added behind the two
    // already waiting, which is why it runs last.
    VLMMainThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
    VLMMainThreadDispatcher::Enqueue([&] { order.push_back("after the throw"); });
    engine.Run(1, frameworktest::DT);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "after the throw", "nested"}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_TRUE(log.Contains("action failed"));
}

TEST_F(FrameworkTest, AnEarlyEnqueueWaitsForTheFirstDrain) {
    bool ran = false;
    VLMMainThreadDispatcher::Enqueue([&] { ran = true; });
    EXPECT_FALSE(ran);
    // No dispatcher component exists in this test: the engine's own frame drains the queue without
    // one.
    EXPECT_EQ(VLMMainThreadDispatcher::Instance(), nullptr);
    engine.Run(1, frameworktest::DT);
    EXPECT_TRUE(ran);
}

TEST_F(DispatcherThreads, ALaterDispatcherIsInertAndRoutinesRunOnTheFirst) {
    auto* second = engine::GameObject::Create("second")->AddComponent<VLMMainThreadDispatcher>();
    EXPECT_EQ(VLMMainThreadDispatcher::Instance(), dispatcher);
    EXPECT_FALSE(second->enabled());

    int steps = 0;
    // A function that makes the routine is queued, not the routine itself. Its first step falls in
    // the first of the three frames, hence 3 and not 2.
    VLMMainThreadDispatcher::EnqueueRoutine([&steps] { return CountFrames(steps); });
    engine.Run(3, frameworktest::DT);
    EXPECT_EQ(steps, 3);
    engine::Destroy(dispatcher->gameObject());
    engine.Run(1, frameworktest::DT);
    // The second dispatcher isn't promoted when the first one goes.
    EXPECT_EQ(VLMMainThreadDispatcher::Instance(), nullptr);
}
