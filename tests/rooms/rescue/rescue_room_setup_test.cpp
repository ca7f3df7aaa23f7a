/*
 * Runs the rescue room setup on generated buildings and checks which room ids it picks and which
 * guards it puts in a room. The picks are drawn from a seed, so the tests loop over many seeds and
 * check rules that must hold for every pick instead of fixed ids. Depth and room data come from
 * the same building, and room ids double as indexes into its room list. The guard test needs no
 * building: a hand-made depth map and pool are enough.
 */
#include <gtest/gtest.h>

#include "../../layoutgen/roles/building_fixture.h"
#include "campaign/model/map_info.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "rooms/rescue/rescue_room_setup.h"

namespace {

using namespace marlow;
using testsupport::MakeBuilding;

// The defaults make the rate certain and set no depth limit, so a test changes only the setting it
// is about.
MapInfo RescueOn(float rate = 1, int maxRooms = 3, int minDepth = 0) {
    MapInfo info;
    info.Rescue.Enabled = true;
    info.Rescue.RescueRateInLevel = rate;
    info.Rescue.MaxRescueRooms = maxRooms;
    info.Rescue.MinRoomDepth = minDepth;
    return info;
}

TEST(RescueRoomSetup, PicksAreDeepEnoughFreeAndRepeatable) {
    BuildingLayoutRoomGameplayConfig gameplay;
    gameplay.EventRooms.push_back({5, TypeEventRoom::GiftRoom});
    gameplay.LootConfigs.push_back(marlow::LayoutRoomLootConfig{6, {}});
    gameplay.EnemyConfigs.push_back(marlow::LayoutRoomEnemyConfig{});
    gameplay.EnemyConfigs.back()->RoomId = 7;
    gameplay.EnemyConfigs.back()->IsBossRoom = true;
    const MapInfo info = RescueOn(1, 3, 2);
    size_t picked = 0;
    for (int32_t seed = 0; seed < 300; ++seed) {
        auto building = MakeBuilding(seed, 4, 4);
        auto ids = RescueRoomSetup::TryPickRescueRoomIds(&building.Rooms, &building.Depth, &info, seed, &gameplay);
        EXPECT_EQ(ids, RescueRoomSetup::TryPickRescueRoomIds(&building.Rooms, &building.Depth, &info, seed, &gameplay));
        EXPECT_LE(ids.size(), 3u);
        picked += ids.size();
        for (int32_t id : ids) {
            EXPECT_FALSE(building.Rooms[static_cast<size_t>(id)].IsExit);
            EXPECT_GE(building.Depth.at(id), 2);
            EXPECT_NE(id, 5);
            EXPECT_NE(id, 7);
        }
    }
    // More than one room per seed on average; with few or no picks the checks inside the loop
    // would pass without testing much.
    EXPECT_GT(picked, 300u);
}

TEST(RescueRoomSetup, RateCountAndSwitches) {
    auto building = MakeBuilding(3, 4, 4);
    auto pick = [&](const MapInfo& info, int32_t seed) {
        return RescueRoomSetup::TryPickRescueRoomIds(&building.Rooms, &building.Depth, &info, seed, nullptr);
    };
    EXPECT_TRUE(pick(MapInfo{}, 1).empty());   // off
    EXPECT_TRUE(pick(RescueOn(0), 1).empty()); // never in this level
    EXPECT_TRUE(pick(RescueOn(1, 0), 1).empty());
    EXPECT_TRUE(pick(RescueOn(1, -2), 1).empty());
    // A rate of 1 draws no chance first, so the same seed picks differently than with a rate just below it.
    int differ = 0;
    for (int32_t seed = 0; seed < 50; ++seed)
        differ += pick(RescueOn(1), seed) != pick(RescueOn(0.99999f), seed);
    EXPECT_GT(differ, 10);
}

TEST(RescueRoomSetup, GuardsAreTheDepthsForcedGroup) {
    PoolGenEnemyConfig pool;
    pool.listGenEnemy = {{0, 0, 9, {{"Enemy_School_Bully", 2}}}};
    std::map<int32_t, int32_t> depths{{4, 3}};
    std::map<int32_t, std::vector<EnemyInfo>> enemies{{4, {}}};
    RescueRoomSetup::ForceEnemiesForRescueRoom(4, &depths, &pool, 10, &enemies);
    EXPECT_EQ(enemies.at(4).size(), 2u);
    RescueRoomSetup::ForceEnemiesForRescueRoom(8, &depths, &pool, 10, &enemies); // no depth: nothing
    EXPECT_FALSE(enemies.contains(8));
    // The expected seed is 4 ^ 10 = 14, mixed into the constant as unsigned and only then cast to
    // a signed value.
    EXPECT_EQ(RescueRoomSetup::GuardSeed(4, 10), static_cast<int32_t>(4u ^ 10u ^ 0x7F4A7C15u));
}

} // namespace
