#include <gtest/gtest.h>

#include "support/expect_log.h"

TEST(Log, KeepsEntriesForTestsToRead) {
    engine::Log::Info("[Loader] {} of {}", 1, 3);
    engine::Log::Error("[Save] disk full");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[Loader] 1 of 3"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "disk full"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "disk full"));
}
