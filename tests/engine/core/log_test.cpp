/*
 * Writes through the shared log and reads its history back, first to match entries by level and
 * text, then to see which lines survive a limit.
 */
#include <gtest/gtest.h>

#include "engine/core/log_history.h"
#include "support/expect_log.h"

TEST(Log, KeepsEntriesForTestsToRead) {
    engine::Log::Info("[Loader] {} of {}", 1, 3);
    engine::Log::Error("[Save] disk full");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[Loader] 1 of 3"));
    // Part of the message is enough for a match, but the level must agree too.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "disk full"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "disk full"));
}

// The game reads none of its log, so a long session keeps only the last lines; a lower limit gives back the rest.
TEST(Log, KeepsOnlyTheLastLinesUpToItsLimit) {
    auto lastLinesInOrder = [](int last) {
        const auto& history = engine::Log::History();
        for (size_t i = 0; i < history.size(); ++i)
            if (history[i].Message != fmt::format("line {}", last - int(history.size() - 1 - i))) return false;
        return true;
    };
    const size_t before = engine::log_history::Limit();
    constexpr int Limit = int(engine::log_history::DefaultLimit);
    engine::log_history::SetLimit(engine::log_history::DefaultLimit);
    const int written = 5 * Limit + 7;
    for (int i = 0; i < written; ++i)
        engine::Log::Info("line {}", i);
    EXPECT_LE(engine::Log::History().size(), size_t(Limit));
    // Anything from half the limit up to the limit passes, which leaves room for dropping old
    // lines in batches.
    EXPECT_GE(engine::Log::History().size(), size_t(Limit / 2));
    EXPECT_TRUE(lastLinesInOrder(written - 1));

    // Lowering the limit must trim at once, without waiting for the next write.
    engine::log_history::SetLimit(10);
    EXPECT_EQ(engine::Log::History().size(), 10u);
    EXPECT_TRUE(lastLinesInOrder(written - 1));
    engine::Log::Info("line {}", written);
    EXPECT_LE(engine::Log::History().size(), 10u);
    EXPECT_TRUE(lastLinesInOrder(written));

    engine::log_history::SetLimit(before);
}
