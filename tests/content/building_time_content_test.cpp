// The clock's milestones as authored: a milestone the clock cannot land on never fires and holds back every later
// one, so each must lie on the clock's step grid, apart from the others, and every rest must last whole steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "platform/resource_store.h"
#include "run/building_clock.h"

namespace {

using marlow::BuildingTimeConfig;
using marlow::BuildingTimeMilestoneEntry;

std::string BuildingTimeConfigTime(int minutesOfDay) {
    return marlow::BuildingTimeRunState::FormatMinutesOfDay(minutesOfDay);
}

// The problems of one clock document and the rest lengths authored beside it, one line each.
std::vector<std::string> MilestoneProblems(const BuildingTimeConfig& config, const std::vector<int>& restMinutes) {
    std::vector<std::string> problems;
    const int entry = config.GetEntryMinutesOfDay();
    const int step = config.GetMinutesPerTimeUnit();
    std::set<int> seen;
    for (const auto& milestone : config.Milestones) {
        if (!milestone) {
            problems.push_back("a milestone is null");
            continue;
        }
        const int at = milestone->GetMinutesOfDay();
        const std::string name = BuildingTimeConfigTime(at);
        if (((at - entry) % 1440 + 1440) % 1440 % step != 0)
            problems.push_back(name + ": not on the clock's " + std::to_string(step) + "-minute steps");
        if (!seen.insert(at).second) problems.push_back(name + ": two milestones at one time");
    }
    for (int rest : restMinutes)
        if (rest % step != 0)
            problems.push_back("a rest of " + std::to_string(rest) + " minutes is not whole clock steps");
    return problems;
}

std::shared_ptr<BuildingTimeMilestoneEntry> At(int hour, int minute) {
    auto entry = std::make_shared<BuildingTimeMilestoneEntry>();
    entry->Hour = hour;
    entry->Minute = minute;
    return entry;
}

// Every "RestDurationMinutes" anywhere in the document.
void CollectRests(engine::json::View value, std::vector<int>& rests) {
    if (value.IsObject()) {
        for (size_t i = 0; i < value.Size(); ++i) {
            if (value.Key(i) == "RestDurationMinutes" && value.At(i).Int()) rests.push_back(int(*value.At(i).Int()));
            CollectRests(value.At(i), rests);
        }
    } else if (value.IsArray()) {
        for (size_t i = 0; i < value.Size(); ++i)
            CollectRests(value.At(i), rests);
    }
}

TEST(BuildingTimeContent, TheCheckCatchesEveryBreach) {
    struct Case {
        std::vector<std::shared_ptr<BuildingTimeMilestoneEntry>> milestones;
        std::vector<int> rests;
        size_t problems;
    };
    const Case cases[] = {
        {{At(7, 0), At(8, 0), At(2, 0)}, {30, 0}, 0},
        {{At(6, 5)}, {}, 1},           // off the grid
        {{At(7, 0), At(7, 0)}, {}, 1}, // the same time twice
        {{}, {25}, 1},                 // a rest of two and a half steps
    };
    for (const Case& c : cases) {
        BuildingTimeConfig config;
        config.Milestones = c.milestones;
        EXPECT_EQ(MilestoneProblems(config, c.rests).size(), c.problems);
    }
}

// Room segments a run through the smallest building, of eight rooms, walks.
constexpr int MaxStepsToFirstMilestone = 8;

TEST(BuildingTimeContent, TheShippedClockAndRestsKeepToTheSteps) {
    auto text = platform::ResourceStore::Main().ReadText("Configs/BuildingTimeConfig.json");
    ASSERT_TRUE(text);
    BuildingTimeConfig config;
    ASSERT_TRUE(engine::json::Populate(config, std::string_view(*text), "BuildingTimeConfig"));
    // Every campaign run that explores its building meets its first dangerous time, and each one makes the building
    // harder: stronger enemies, and cleared rooms that may fill again.
    ASSERT_FALSE(config.Milestones.empty());
    int firstStep = 1440;
    for (const auto& milestone : config.Milestones) {
        ASSERT_TRUE(milestone);
        const int after = ((milestone->GetMinutesOfDay() - config.GetEntryMinutesOfDay()) % 1440 + 1440) % 1440;
        firstStep = std::min(firstStep, after / config.GetMinutesPerTimeUnit());
        EXPECT_GT(milestone->EnemyStatMultiplier, 1) << BuildingTimeConfigTime(milestone->GetMinutesOfDay());
        EXPECT_GT(milestone->RoomRespawnChance, 0) << BuildingTimeConfigTime(milestone->GetMinutesOfDay());
        EXPECT_LE(milestone->RoomRespawnChance, 1) << BuildingTimeConfigTime(milestone->GetMinutesOfDay());
    }
    EXPECT_LE(firstStep, MaxStepsToFirstMilestone);
    std::vector<int> rests;
    for (const char* file : {"Configs/CampaignConfig.json", "Configs/BuildingLayoutCatalog.json",
                             "Configs/TutorialFirstPlayBuildingConfig.json"}) {
        auto document = platform::ResourceStore::Main().ReadText(file);
        ASSERT_TRUE(document) << file;
        engine::json::Value value;
        ASSERT_TRUE(engine::json::Parse(*document, value, file));
        CollectRests(value.Read(), rests);
    }
    EXPECT_FALSE(rests.empty());
    for (const std::string& problem : MilestoneProblems(config, rests))
        ADD_FAILURE() << problem;
}

} // namespace
