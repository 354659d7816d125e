/*
 * Checks that log lines go to the innermost live LogCapture, that a hook may itself log, and that
 * lines logged from several threads are all captured. The hook and the console level are shared by
 * the whole program, so the tests put back what they change.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

TEST(Log, CaptureSeesLevelsAndRestoresPreviousHook) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("disk {} low", 3);
        Log::Error("bad {}", "file");
        EXPECT_EQ(inner.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(inner.Contains("bad file"));
    }
    // With the inner capture gone the outer one hears again, and it holds this line alone: the two
    // above went only to the inner.
    Log::Info("after");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "after");
}

TEST(Log, AHookThatLogsNeitherDeadlocksNorHearsItself) {
    int calls = 0;
    Log::Hook previous = Log::SetHook([&](LogLevel, std::string_view text) {
        ++calls;
        Log::Info("seen: {}", text);  // under the log's lock this would never return
    });
    Log::Warning("disk low");
    Log::SetHook(std::move(previous));
    EXPECT_EQ(calls, 1) << "the hook's own line is written, not handed back to it";
}

TEST(LogThreads, LinesFromSeveralThreadsAllReachTheCapture) {
    constexpr int THREADS = 4, LINES = 500;
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Error);  // keep the test's output short
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Info("thread {} line {}", t, i);
        });
    for (std::thread& thread : threads) thread.join();
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_EQ(capture.Count(LogLevel::Info), THREADS * LINES);
    EXPECT_TRUE(capture.Contains("thread 3 line 499"));
}
