/*
 * Checks the queue through which any thread hands work to the main thread. A posted job waits
 * until a frame drains the queue; a job posted during that drain waits for the next frame. The
 * tests post from the main thread, from running jobs and from other threads, then step the engine
 * with Frames() and look at what ran and in which order. The last test covers the opposite case:
 * engine calls made directly from another thread must stop a debug build.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace enginetest;

class MainThreadQueueTest : public EngineTest {};

TEST_F(MainThreadQueueTest, JobsRunNextFrameInPostingOrderAndARepostWaitsAFrame) {
    std::vector<int> ran;
    PostToMainThread([&] { ran.push_back(1); });
    PostToMainThread([&] { ran.push_back(2); });
    // A job that posts itself again runs once per frame, never in the drain that runs it.
    std::function<void()> again = [&] {
        ran.push_back(0);
        PostToMainThread(again);
    };
    PostToMainThread(again);
    EXPECT_TRUE(ran.empty()) << "posting does not run anything";
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 0}));
    // Each frame runs the one job left by the frame before and posts the next, so two frames add
    // exactly two zeros.
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 0, 0, 0}));
}

TEST_F(MainThreadQueueTest, AThrowingJobIsLoggedAndTheOthersRun) {
    LogCapture log;
    int after = 0;
    PostToMainThread([] { throw std::runtime_error("consent form gone"); });
    PostToMainThread([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("consent form gone"));
    PostToMainThread([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 2) << "the queue goes on after a failure";
}

TEST_F(MainThreadQueueTest, LargeCapturesAndMoveOnlyCapturesAreCarried) {
    std::string seen;
    // 200 bytes captured by value are more than callable wrappers usually store inline, so this
    // job exercises the path for large captures.
    std::array<char, 200> big{};
    big[0] = 'x';
    auto owned = std::make_unique<std::string>("rewarded");
    PostToMainThread([&, big] { seen += big[0]; });
    // A unique_ptr capture makes the lambda move-only. std::function accepts only copyable
    // callables, so the queue has to take its jobs in some other form.
    PostToMainThread([&, owned = std::move(owned)] { seen += *owned; });
    Frames(1);
    EXPECT_EQ(seen, "xrewarded");
}

TEST(MainThreadQueueTeardown, JobsLeftAtAnEnginesEndAreDroppedNotRunByTheNext) {
    // The use count shows whether the job still exists: the test holds one reference and the
    // pending job's capture holds another.
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        Engine first;
        // No frame runs before this engine's scope ends, so the job is still pending when the
        // engine is destroyed.
        PostToMainThread([&ran, token] { ran = true; });
    }
    EXPECT_EQ(token.use_count(), 1) << "the dropped job's capture is released";
    Engine second;
    second.Run(1);
    EXPECT_FALSE(ran);
}

class MainThreadQueueThreads : public EngineTest {};

TEST_F(MainThreadQueueThreads, EveryProducersJobsRunInItsOrderAndAPostBeforeTheFrameRunsInIt) {
    constexpr int PRODUCERS = 4, JOBS = 5000;
    std::vector<std::vector<int>> seen(PRODUCERS);
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p)
        producers.emplace_back([&, p] {
            EXPECT_FALSE(IsMainThread());
            for (int i = 0; i < JOBS; ++i) {
                PostToMainThread([&seen, p, i] {
                    EXPECT_TRUE(IsMainThread());
                    seen[p].push_back(i);
                });
            }
            // Counted after this producer's last post, so once the main thread reads 4 here no
            // more jobs can arrive.
            finished.fetch_add(1);
        });
    while (finished.load() < PRODUCERS) Frames(1);
    for (std::thread& t : producers) t.join();
    Frames(1);  // everything was posted before this frame began
    for (int p = 0; p < PRODUCERS; ++p) {
        ASSERT_EQ(seen[p].size(), size_t(JOBS)) << "producer " << p;
        // Job i must sit at index i, which rules out lost, repeated and reordered jobs in one
        // comparison. Order between different producers is not checked, since it depends on thread
        // timing.
        for (int i = 0; i < JOBS; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
    EXPECT_EQ(MainThreadQueue::Instance().PendingCount(), 0u);
}

TEST_F(MainThreadQueueThreads, PostingDoesNotWaitForARunningJob) {
    // The job waits on the main thread until another thread has posted: a queue that held its
    // lock while running jobs would never let the post through.
    std::atomic<bool> posted{false};
    bool secondRan = false;
    PostToMainThread([&] {
        std::thread producer([&] {
            PostToMainThread([&] { secondRan = true; });
            // Set only after the post has returned, so seeing it true proves the post got through
            // while the outer job was still running.
            posted = true;
        });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!posted && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        producer.join();
    });
    Frames(1);
    EXPECT_TRUE(posted);
    EXPECT_FALSE(secondRan) << "posted during the drain: next frame";
    Frames(1);
    EXPECT_TRUE(secondRan);
}

#ifndef NDEBUG
// Debug builds stop, naming the call, when a thread other than the main one touches engine state.
TEST_F(MainThreadQueueTest, TouchingEngineStateOffTheMainThreadStopsNamingTheCall) {
    // The threadsafe style starts the test program afresh for each death test instead of only
    // forking it, which matters because the checked statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* object = GameObject::Create("banner");
    Ref<GameObject> ref = object;
    Event<> changed;
    struct Case {
        const char* call;
        std::function<void()> touch;
    };
    const Case cases[] = {
        {"GameObject::Create", [] { GameObject::Create("x"); }},
        {"Ref resolution", [&] { (void)ref.Get(); }},
        {"Destroy", [&] { Destroy(object); }},
        {"Event::Invoke", [&] { changed.Invoke(); }},
        {"TweenManager::Start", [] { Tweens::DelayedCall(1, [] {}); }},
        {"SceneManager::LoadScene", [] { SceneManager::LoadScene("Anything"); }},
    };
    for (const Case& c : cases) {
        // The statement runs in a child process, so Destroy(object) in one case leaves the object
        // intact for the cases after it. The pattern is matched against what the child writes to
        // stderr.
        EXPECT_DEATH(std::thread(c.touch).join(), std::string(c.call) + ".* called off the main thread") << c.call;
    }
}
#endif
