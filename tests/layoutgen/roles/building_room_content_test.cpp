/*
 * Rolls a building's whole content, special rooms, enemies and loot together, and checks that a
 * seed repeats it. The other tests check that features left without a room are reported in a fixed
 * order and that an authored spawn room moves the point depths count from. Roll condenses one
 * result into a Summary that compares by value, after the first test has loaded the configs it
 * looks up by name. The warning test reads positions in the shared log history as the order in
 * which the steps ran.
 */
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "campaign/model/map_info.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "layoutgen/roles/building_room_content.h"
#include "support/expect_log.h"

namespace {

using namespace marlow;

// What must repeat for a seed: every room's loot (without its level, which the shared source draws) and enemies,
// and the special rooms.
struct Summary {
    std::map<int32_t, std::vector<std::tuple<RewardType, std::string, float>>> Loot;
    RoomEnemiesById Enemies;
    // Boss, key and lock ids come first and keep their places even when a role is missing (-1);
    // the rescue rooms follow in the resolver's order, which therefore counts in the comparison.
    std::vector<int32_t> Special;
    bool operator==(const Summary&) const = default;
};

// Besides summarising, it checks on each call what must hold whatever the seed: there is a boss
// room known to the gameplay config, the spawn room has no enemies, and each room has a visual
// setup.
Summary Roll(const testsupport::TestBuilding& building, int32_t seed) {
    const auto& rewards = ConfigManager::RoomRewardConfig().at("GenRewards_Office");
    const auto& enemies = ConfigManager::PoolGenEnemyConfig().at("GenEnemys_Office_8");
    MapInfo info;
    info.Rescue.Enabled = true;
    info.KeyLockRoom.Enabled = true;
    auto content =
        BuildingRoomContent::Roll(building.Rooms, {}, 12, 8, building.SpawnRoomId, building.Depth, &building.Adjacency,
                                  nullptr, info, rewards.get(), enemies.get(), {"Rifle", "Shotgun", "SMG"}, seed);
    Summary summary;
    for (const auto& [id, list] : content.RewardsByRoomId)
        for (const auto& reward : list)
            summary.Loot[id].emplace_back(reward.RewardType, reward.CodeReward, reward.RewardValue);
    summary.Enemies = content.EnemiesByRoomId;
    const auto& a = content.Assignments;
    summary.Special = {a.BossRoomId, a.KeyRoomId, a.LockRoomId};
    summary.Special.insert(summary.Special.end(), a.RescueRoomIds.begin(), a.RescueRoomIds.end());
    EXPECT_GE(a.BossRoomId, 0);
    EXPECT_TRUE(content.Gameplay && LayoutRoomGameplayRules::IsBossRoom(content.Gameplay.get(), a.BossRoomId));
    // The whole list is compared, so guards rolled from the enemy pool may not stay beside the
    // boss.
    EXPECT_EQ(content.EnemiesByRoomId.at(a.BossRoomId), (std::vector<EnemyInfo>{{"Enemy_Boss", 1}}));
    EXPECT_TRUE(content.EnemiesByRoomId.at(building.SpawnRoomId).empty());
    EXPECT_EQ(content.VisualSetupByRoomId.size(), building.Rooms.size());
    return summary;
}

TEST(BuildingRoomContent, TheSameSeedGivesTheSameEnemiesAndLoot) {
    ConfigManager::Instance().ReadLocalConfigs();
    for (int32_t seed : {7, 1234, 98765}) {
        // Built once per seed, so the roll with seed + 1 works on the same rooms and can differ
        // only through its draws.
        auto building = testsupport::MakeBuilding(seed, 6, 6);
        Summary first = Roll(building, seed);
        EXPECT_EQ(first, Roll(building, seed)) << seed;
        EXPECT_NE(first, Roll(building, seed + 1)) << seed;
        // The totals over 36 rooms keep the equality above from passing on two nearly empty
        // results.
        size_t loot = 0, guarded = 0;
        for (const auto& [id, list] : first.Loot)
            loot += list.size();
        for (const auto& [id, list] : first.Enemies)
            guarded += !list.empty();
        EXPECT_GT(loot, 20u);
        EXPECT_GT(guarded, 10u);
    }
}

} // namespace

namespace {

// Position of the first warning that contains the text, -1 when none does.
long WarningAt(const std::string& text) {
    // Searches from the oldest entry, so a leftover message with the same text would be found
    // first.
    const auto& history = engine::Log::History();
    for (size_t i = 0; i < history.size(); ++i)
        if (history[i].Level == engine::LogLevel::Warning && history[i].Message.find(text) != std::string::npos)
            return static_cast<long>(i);
    return -1;
}

// The warnings come in the map build's order: the authored loot's own, then the rescue rooms, the key and lock pair,
// and the event rooms; a building without a room graph has no key and lock pair to miss.
TEST(BuildingRoomContent, FeaturesWithoutTheirRoomsAreReportedAfterTheAuthoredLoot) {
    auto building = testsupport::MakeBuilding(3, 3, 3);
    auto gameplay = std::make_shared<BuildingLayoutRoomGameplayConfig>();
    gameplay->EventRooms.push_back({4, TypeEventRoom::GiftRoom});
    RewardData randomWeapon;
    randomWeapon.CodeReward = std::string(LayoutLootRandomCodes::RandomWeapon);
    gameplay->LootConfigs.push_back(LayoutRoomLootConfig{5, {randomWeapon}});
    MapInfo info;
    info.MerchantRoom.Enabled = true;
    info.Rescue.Enabled = true;
    // Nine rooms allow a depth of 8 at most, so a minimum of 50 (and the key range 50 to 60 below)
    // can never be met.
    info.Rescue.MinRoomDepth = 50;
    info.KeyLockRoom.Enabled = true;
    info.KeyLockRoom.MinKeyRoomDepthFromSpawn = 50;
    info.KeyLockRoom.MaxKeyRoomDepthFromSpawn = 60;
    auto content = BuildingRoomContent::Roll(building.Rooms, {}, 6, 3, 0, building.Depth, &building.Adjacency, gameplay,
                                             info, nullptr, nullptr, {}, 1);
    EXPECT_TRUE(info.GiftRoom.Enabled); // the layout's gift room switches the feature on
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "[GiftRoomSetup]"));
    // Compares pointers: the result shares the authored config instead of holding a copy.
    EXPECT_EQ(content.Gameplay, gameplay);
    const long loot = WarningAt("[LayoutRoomAssignmentResolver] Room 5: no candidate for loot '@RandomWeapon'.");
    const long rescue = WarningAt("[RescueRoomSetup] Zone has MinRoomDepth=50 but no qualifying room was found.");
    const long keyLock =
        WarningAt("[LockKeyRoomSetup] Zone has KeyLockRoom.Enabled but no qualifying key/lock room pair was found.");
    const long merchant =
        WarningAt("[MerchantRoomSetup] Zone has MerchantRoom.Enabled but no qualifying room was found.");
    // A missing warning has position -1, so this check anchors the chain: each strict comparison
    // after it proves both that the next warning exists and that it came later.
    EXPECT_GE(loot, 0);
    EXPECT_GT(rescue, loot);
    EXPECT_GT(keyLock, rescue);
    EXPECT_GT(merchant, keyLock);

    // The first roll logged the key and lock warning, which would make the last check fail if it
    // stayed in the history.
    engine::Log::ClearHistory();
    BuildingRoomContent::Roll(building.Rooms, {}, 6, 3, 0, building.Depth, nullptr, gameplay, info, nullptr, nullptr,
                              {}, 1);
    EXPECT_GE(WarningAt("[RescueRoomSetup]"), 0);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "[LockKeyRoomSetup]"));
}

} // namespace

namespace {

TEST(BuildingRoomContent, AnAuthoredSpawnRoomIsWhereDepthsStart) {
    std::vector<RoomDef> rooms{{0, 0, 0, 2, true}, {1, 0, 2, 2, false}, {2, 0, 4, 2, false}};
    // Each link joins the last cell of one room to the first of the next: room 0 covers columns 0
    // and 1, room 1 starts at 2.
    std::vector<CellConnection> links{{1, 0, 2, 0}, {3, 0, 4, 0}};
    BuildingLayoutRoomGameplayConfig gameplay;
    // The entry -1 names no room and is passed over, so room 2 becomes the spawn; without a
    // gameplay config it is room 0, the exit.
    gameplay.PlayerSpawnRooms = {{-1}, {2}};
    EXPECT_EQ(RoomGraphDepthFromSpawn::ResolveSpawnRoomId(&rooms, &gameplay), 2);
    EXPECT_EQ(RoomGraphDepthFromSpawn::ResolveSpawnRoomId(&rooms, nullptr), 0);
    auto depth = RoomGraphDepthFromSpawn::BuildDepthByRoomIdOrEmpty(&rooms, &links, 6, 1, &gameplay, nullptr, 0);
    EXPECT_EQ(depth, (std::map<int32_t, int32_t>{{0, 2}, {1, 1}, {2, 0}}));
}

} // namespace
