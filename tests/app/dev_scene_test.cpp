// The developer's panel: every button has its text in every language, and the calendar button lands past Monday.
#include <gtest/gtest.h>

#include <chrono>

#include "app/dev/dev_scene.h"
#include "engine/core/clock.h"
#include "foundation/localization/localization_manager.h"

namespace {

TEST(DevScene, EveryButtonHasItsText) {
    auto& texts = marlow::LocalizationManager::Instance();
    texts.Load(marlow::LocalizationManager::DefaultTablePath, marlow::LocalizationManager::DefaultSettingsPath);
    ASSERT_FALSE(marlow::dev::DevEntries().empty());
    for (const auto& entry : marlow::dev::DevEntries()) {
        std::string text;
        EXPECT_TRUE(texts.TryGet(entry.key, text)) << entry.key;
        EXPECT_NE(entry.run, nullptr) << entry.key;
    }
}

TEST(DevScene, ThePastMondayButtonMovesTheCalendarToJustAfterTheNextMonday) {
    using namespace std::chrono;
    engine::Clock& clock = engine::Clock::Main();
    const std::pair<sys_days, sys_days> cases[] = {
        {2025y / 1 / 8, 2025y / 1 / 13}, // a Wednesday: the coming Monday
        {2025y / 1 / 6, 2025y / 1 / 13}, // a Monday already under way: the next one
        {2025y / 1 / 12, 2025y / 1 / 13},
    };
    for (const auto& [start, monday] : cases) {
        clock.UseVirtualUtc(start + hours(9));
        for (const auto& entry : marlow::dev::DevEntries())
            if (entry.key == "dev_monday") entry.run();
        EXPECT_EQ(clock.UtcNow(), monday + minutes(1));
    }
}

} // namespace
