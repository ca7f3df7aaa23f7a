// The first (tutorial) run as shipped: its fixed building is sound, deep enough for the deep-room lesson and ends in
// the boss room; the clock lesson is listed for it; the building hands out its run-time form.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battlebag/battle_bag_upgrade_config.h"
#include "campaign/model/campaign_config.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "engine/json/json.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/model/building_layout.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"
#include "tutorial/tutorial_flags_config.h"

namespace {

using namespace marlow;

template <class T>
T Read(const std::string& file) {
    T value;
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
    EXPECT_TRUE(text) << file;
    if (text) EXPECT_TRUE(engine::json::Populate(value, *text, file)) << file;
    return value;
}

// The deep-room lesson opens on a room at least this deep.
constexpr int DeepRoomLessonDepth = 5;

TEST(FirstRunContent, TheFixedBuildingIsSoundDeepEnoughAndEndsInTheBossRoom) {
    const auto config = Read<TutorialFirstPlayBuildingConfig>("Configs/TutorialFirstPlayBuildingConfig.json");
    ASSERT_TRUE(config.FixedLayout);
    const BuildingLayoutSO& layout = config.FixedLayout->Layout;
    EXPECT_EQ(layout.ValidateLayout(false), std::vector<std::string>{});
    const auto gameplay = BuildingLayoutRoomGameplayConfig::CopyFrom(&layout);
    const std::map<int32_t, int32_t> depth = RoomGraphDepthFromSpawn::BuildDepthByRoomIdOrEmpty(
        &layout.Rooms, &layout.Connections, layout.Width, layout.Height, gameplay.get(), layout.GetValidCells(),
        layout.UnderGroundHeight);
    ASSERT_EQ(depth.size(), layout.Rooms.size()) << "every room can be reached";
    int deepest = 0;
    for (const auto& [room, d] : depth)
        deepest = std::max(deepest, d);
    EXPECT_GE(deepest, DeepRoomLessonDepth);
    int bosses = 0;
    for (const auto& enemies : gameplay->EnemyConfigs)
        if (enemies && enemies->IsBossRoom) {
            ++bosses;
            EXPECT_EQ(depth.at(enemies->RoomId), deepest) << "the boss waits at the end of the way";
        }
    EXPECT_EQ(bosses, 1);

    // The campaign's tutorial level plays this building.
    const auto campaign = Read<CampaignConfig>("Configs/CampaignConfig.json");
    std::shared_ptr<const NamedBuildingLayout> found;
    ASSERT_TRUE(campaign.TutorialLevel);
    ASSERT_TRUE(BuildingLayoutCatalogSO::TryGetLayout(campaign.TutorialLevel->BuildingLayoutId, found));
    EXPECT_EQ(found->Layout.LayoutId, layout.LayoutId);
    ASSERT_TRUE(campaign.TutorialMapInfo);
    EXPECT_LE(campaign.TutorialMapInfo->GetResolvedTutorialWeaponIds().size(), 3u);
}

TEST(FirstRunContent, TheClockLessonIsListedForTheFirstRun) {
    auto flags = Read<TutorialFlagsConfig>("Configs/TutorialFlagsConfig.json");
    flags.NormalizeAfterLoad();
    EXPECT_TRUE(flags.MatchesTimeLineRun(std::string(CampaignConfig::TutorialChapterId), 1));
    for (int id = 1; id <= 15; ++id)
        EXPECT_TRUE(flags.IsEnabled(TutorialId(id))) << engine::EnumName(TutorialId(id));
}

// The crowded-bag lesson recycles one item and then expands at once: what the cheapest item recycles for (a tier-1
// item without a value of its own is worth 1) must pay for the first expansion.
TEST(FirstRunContent, OneCheapRecyclePaysTheFirstExpansion) {
    auto upgrades = Read<BattleBagUpgradeConfig>("Configs/BattleBagUpgradeConfig.json");
    ASSERT_FALSE(upgrades.Upgrades.empty());
    EXPECT_LE(upgrades.Upgrades.front().RecycleCost, 1);
}

TEST(FirstRunContent, TheFixedBuildingHandsOutItsRunTimeFormAndWarnsWhenItHasNone) {
    const auto config = Read<TutorialFirstPlayBuildingConfig>("Configs/TutorialFirstPlayBuildingConfig.json");
    std::shared_ptr<BuildingLayout> layout;
    ASSERT_TRUE(config.TryApplyFixedLayout(layout));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Width(), config.FixedLayout->Layout.Width);
    EXPECT_EQ(layout->Rooms().size(), config.FixedLayout->Layout.Rooms.size());

    TutorialFirstPlayBuildingConfig empty;
    EXPECT_FALSE(empty.TryApplyFixedLayout(layout));
    EXPECT_EQ(layout, nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Fixed Building Layout is not assigned"));

    // A building with faults still hands out its form; each fault is a warning.
    TutorialFirstPlayBuildingConfig broken = config;
    broken.FixedLayout = std::make_shared<NamedBuildingLayout>(*config.FixedLayout);
    broken.FixedLayout->Layout.Rooms[1].Id = broken.FixedLayout->Layout.Rooms[0].Id;
    EXPECT_TRUE(broken.TryApplyFixedLayout(layout));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[TutorialFirstPlayBuildingConfig] Fixed layout: "));

    // One without a size cannot be built: refused, with its check's warning, rather than handed out empty.
    TutorialFirstPlayBuildingConfig sizeless = config;
    sizeless.FixedLayout = std::make_shared<NamedBuildingLayout>(*config.FixedLayout);
    sizeless.FixedLayout->Layout.Width = 0;
    engine::Log::ClearHistory();
    EXPECT_FALSE(sizeless.TryApplyFixedLayout(layout));
    EXPECT_EQ(layout, nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[TutorialFirstPlayBuildingConfig] Fixed layout: "));
}

} // namespace
