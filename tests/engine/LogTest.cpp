#include <gtest/gtest.h>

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
    Log::Info("after");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "after");
}
