// Every shipped level, for many map seeds, resolves to a building that validates, has its exits, and in which every
// room can be reached.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "campaign/model/campaign_config.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "campaign/sizes/campaign_building_layout_resolver.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/model/building_layout.h"

using namespace marlow;

namespace {

// Map seeds tried for each level with a generated building. A level with a fixed building stops
// after its first.
constexpr int SeedsPerLevel = 25;

// Problems of one building, empty when it is playable.
std::string Check(const BuildingLayout& layout) {
    // Only the first message is passed on, which is enough to name the problem in the failing
    // assertion.
    if (auto messages = layout.Validate(false, true); !messages.empty()) return messages.front();
    const std::vector<int32_t> exits = layout.GetExitRoomIds();
    // This must come before the search, which starts from the first exit and has no starting room
    // when the list is empty.
    if (exits.empty()) return "no exit";
    const RoomAdjacency graph = layout.BuildRoomAdjacency(true);
    // A breadth-first search from one exit. A room enters the queue only when it is newly added to
    // the seen set, so loops in the graph cannot keep the search running.
    std::set<int32_t> seen{exits.front()};
    std::deque<int32_t> open{exits.front()};
    while (!open.empty()) {
        const int32_t room = open.front();
        open.pop_front();
        for (int32_t next : graph.at(room))
            if (seen.insert(next).second) open.push_back(next);
    }
    // Comparing counts is enough because each room enters the set once by its id; a smaller set
    // means that some room was never reached.
    if (seen.size() != layout.Rooms().size()) return "a room cannot be reached";
    return {};
}

TEST(ShippedLevels, EveryLevelGivesAPlayableBuildingForEverySeed) {
    ConfigManager::Instance().ReadLocalConfigs();
    // The cache is dropped after the configs are read, so no layout cached by an earlier test
    // takes part.
    BuildingLayoutCatalogSO::ResetCache();
    const std::shared_ptr<CampaignConfig>& campaign = ConfigManager::CampaignConfig();
    ASSERT_TRUE(campaign);
    int buildings = 0;
    // A failed ASSERT leaves only this lambda, so one bad level ends its own seeds and the loop
    // below goes on to the next level.
    auto checkLevel = [&](const CampaignChapter* chapter, const CampaignLevel& level, const std::string& where) {
        for (int seed = 1; seed <= SeedsPerLevel; ++seed) {
            std::shared_ptr<BuildingLayout> layout;
            std::string error;
            // Messages print the loop's seed, not the value passed on. A failure at seed 3 is
            // reproduced with 3 * 7919 = 23757.
            ASSERT_TRUE(CampaignBuildingLayoutResolver::TryResolve(chapter, &level, seed * 7919, layout, error))
                << where << " seed " << seed << ": " << error;
            const std::string problem = Check(*layout);
            ASSERT_EQ(problem, "") << where << " seed " << seed;
            ++buildings;
            if (level.UsesFixedBuildingLayout()) break; // an authored building is the same for every seed
        }
    };
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered())
        for (const auto& [key, level] : chapter->Levels)
            checkLevel(chapter, level, chapter->ChapterId + " level " + key);
    ASSERT_TRUE(campaign->TutorialLevel);
    checkLevel(nullptr, *campaign->TutorialLevel, "the tutorial level");
    // Guards against passing on a nearly empty campaign. Twenty generated levels at 25 seeds each
    // give exactly 500, which is not yet enough.
    EXPECT_GT(buildings, 500) << "every level was tried";
}

} // namespace
