/*
 * Checks how rooms get their roles and what those roles do to enemies, loot, fight strength and
 * map icons. Two tests resolve roles for many random and generated buildings and test rules that
 * must hold for each result, above all that the boss sits in a deepest free room. The others use
 * small fixed inputs to show how authored entries replace procedural picks and rolled tables,
 * often with one room per case. Random results are either repeated with a second source of the
 * same seed, limited to a known set or counted over many draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "building_fixture.h"
#include "campaign/model/map_info.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/core/seeded_random.h"
#include "generated_building.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/roles/boss_room_setup.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "layoutgen/roles/room_visual_category_resolver.h"
#include "run/game_play_manager.h"
#include "support/expect_log.h"

namespace {

using namespace marlow;
using Resolver = LayoutRoomAssignmentResolver;
using testsupport::MakeBuilding;

// The key range of 2 to 4 and a lock only one step from the key fit small buildings, so that pairs
// turn up often enough to test the boss against them.
MapInfo AllMechanicsOn() {
    MapInfo info;
    info.Rescue.Enabled = true;
    info.KeyLockRoom.Enabled = true;
    info.KeyLockRoom.MinKeyRoomDepthFromSpawn = 2;
    info.KeyLockRoom.MaxKeyRoomDepthFromSpawn = 4;
    info.KeyLockRoom.MinLockRoomDepthFromKey = 1;
    return info;
}

TEST(RoomRoles, TheBossIsADeepestRoomThatNoOtherRoleClaims) {
    const MapInfo info = AllMechanicsOn();
    int withKey = 0, withRescue = 0, withoutBoss = 0;
    for (int32_t seed = 1; seed <= 1500; ++seed) {
        // Sizes run from 2 to 6 floors and 3 to 6 rooms per floor; seed 7, for example, gives 4
        // floors of 6 rooms.
        auto building = MakeBuilding(seed, 2 + seed % 5, 3 + seed % 4);
        auto a =
            Resolver::ResolveSpecialRooms(&building.Rooms, nullptr, &building.Depth, &building.Adjacency, &info, seed);
        // Asks the boss setup's own exclusion rule, fed with the roles this result assigned, so
        // the depth check below compares the boss only with rooms it could have taken.
        auto eligible = [&](const RoomDef& room) {
            return !BossRoomSetup::IsExcludedBossRoom(room, a.PlayerSpawnRoomId, &a.RescueRoomIds, a.KeyRoomId,
                                                      a.LockRoomId, &a.EventRooms, nullptr);
        };
        if (a.BossRoomId < 0) {
            // Only a building whose other roles took every room but the spawn and the exits has no boss.
            for (const auto& room : building.Rooms)
                EXPECT_TRUE(!eligible(room) || building.Depth.at(room.Id) == 0) << seed;
            ++withoutBoss;
            continue;
        }
        // Indexing by id works because MakeBuilding adds rooms in id order, floor by floor; a
        // fixture with gaps in its ids would need a lookup.
        const auto& boss = building.Rooms[static_cast<size_t>(a.BossRoomId)];
        EXPECT_FALSE(boss.IsExit) << seed;
        EXPECT_NE(a.BossRoomId, building.SpawnRoomId) << seed;
        EXPECT_NE(a.BossRoomId, a.KeyRoomId) << seed;
        EXPECT_NE(a.BossRoomId, a.LockRoomId) << seed;
        EXPECT_EQ(std::count(a.RescueRoomIds.begin(), a.RescueRoomIds.end(), a.BossRoomId), 0) << seed;
        // No eligible room lies deeper.
        for (const auto& room : building.Rooms)
            if (eligible(room)) EXPECT_LE(building.Depth.at(room.Id), building.Depth.at(a.BossRoomId)) << seed;
        // Stops the test here on failure, since the next line dereferences it.
        ASSERT_TRUE(a.ProceduralBossEnemy);
        EXPECT_EQ(a.ProceduralBossEnemy->CustomEnemies, (std::vector<EnemyInfo>{{"Enemy_Boss", 1}}));
        withKey += a.KeyRoomId >= 0;
        withRescue += !a.RescueRoomIds.empty();
    }
    // These totals over 1500 seeds keep the checks above from passing only because hardly any
    // building had a key or rescue room, or a boss at all.
    EXPECT_GT(withKey, 300);
    EXPECT_GT(withRescue, 300);
    EXPECT_LT(withoutBoss, 30);
}

TEST(RoomRoles, GeneratedBuildingsGetTheirBossInADeepestFreeRoom) {
    const MapInfo info = AllMechanicsOn();
    int generated = 0;
    for (int shape = 0; shape <= 4; ++shape)
        for (int32_t seed = 1; seed <= 40; ++seed) {
            testsupport::TestBuilding building;
            // The generator may give up on a size and shape; such a seed is skipped here and made
            // up for by the minimum count at the end.
            if (!testsupport::GenerateBuilding(8 + seed % 3, 8 + seed % 5, shape, seed, building)) continue;
            ++generated;
            auto a = Resolver::ResolveSpecialRooms(&building.Rooms, nullptr, &building.Depth, &building.Adjacency,
                                                   &info, seed);
            // Stricter than for the small random buildings, where the other roles may use up the
            // rooms: here a missing boss is a failure.
            ASSERT_GE(a.BossRoomId, 0) << shape << " " << seed;
            EXPECT_NE(a.BossRoomId, building.SpawnRoomId);
            EXPECT_NE(a.BossRoomId, a.KeyRoomId);
            EXPECT_NE(a.BossRoomId, a.LockRoomId);
            EXPECT_EQ(std::count(a.RescueRoomIds.begin(), a.RescueRoomIds.end(), a.BossRoomId), 0);
            int bossDepth = building.Depth.at(a.BossRoomId);
            for (const auto& room : building.Rooms) {
                if (room.Id == a.BossRoomId) EXPECT_FALSE(room.IsExit);
                // Rooms without a depth entry are left out, as at() would throw for them.
                if (!BossRoomSetup::IsExcludedBossRoom(room, a.PlayerSpawnRoomId, &a.RescueRoomIds, a.KeyRoomId,
                                                       a.LockRoomId, &a.EventRooms, nullptr) &&
                    building.Depth.contains(room.Id))
                    EXPECT_LE(building.Depth.at(room.Id), bossDepth) << shape << " " << seed;
            }
        }
    // Five shapes with 40 seeds make 200 attempts, so more than three quarters must produce a
    // building.
    EXPECT_GT(generated, 150);
}

// Drives the boss pick directly with hand-made depths: a tie, rooms taken by other roles, a lone
// spawn room and a map without a boss unit.
TEST(RoomRoles, BossPickEdges) {
    // 0 (spawn, exit) - 1 - 2, and 1 - 3: rooms 2 and 3 share the greatest depth.
    std::vector<RoomDef> rooms{{0, 0, 0, 2, true}, {1, 0, 2, 2, false}, {2, 0, 4, 2, false}, {3, 1, 2, 2, false}};
    std::map<int32_t, int32_t> depth{{0, 0}, {1, 1}, {2, 2}, {3, 2}};
    MapInfo info; // BossSpawnMinGraphDistance 3: deeper than this building, so the deepest rooms
    for (int32_t seed : {1, 2, 3, 4}) {
        // The pick draws from a source of its own, seeded with the map seed xor this constant.
        // Repeating that one draw tells which of the tied rooms must win: 0 means room 2 and 1
        // means room 3, so candidates stay in room order.
        SeededRandom rng(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ 0x4b0551a3u));
        int32_t expected = rng.Next(2) == 0 ? 2 : 3;
        EXPECT_EQ(BossRoomSetup::TryPickBossRoomId(&rooms, &depth, &info, seed, -1, nullptr, -1, -1, nullptr, nullptr),
                  expected);
    }
    std::vector<int32_t> rescue{2, 3};
    // With both deepest rooms taken by rescues the pick falls back to room 1 at depth 1; once that
    // is the key room, only the spawn is left and the result is -1.
    EXPECT_EQ(BossRoomSetup::TryPickBossRoomId(&rooms, &depth, &info, 1, -1, &rescue, -1, -1, nullptr, nullptr), 1);
    EXPECT_EQ(BossRoomSetup::TryPickBossRoomId(&rooms, &depth, &info, 1, -1, &rescue, 1, -1, nullptr, nullptr), -1);
    // A zone distance of 0 still never puts the boss at depth 0.
    info.BossSpawnMinGraphDistance = 0;
    // Neither an exit nor given as the spawn room, so depth 0 is the one thing that rules this
    // room out.
    std::vector<RoomDef> alone{{0, 0, 0, 2, false}};
    std::map<int32_t, int32_t> spawnOnly{{0, 0}};
    EXPECT_EQ(BossRoomSetup::TryPickBossRoomId(&alone, &spawnOnly, &info, 1, -1, nullptr, -1, -1, nullptr, nullptr),
              -1);

    // Without a boss unit there is no procedural boss.
    info.BossUnitId.clear();
    // Rooms 1 to 3 could still hold a boss, so the empty unit id alone accounts for the -1.
    auto a = Resolver::ResolveSpecialRooms(&rooms, nullptr, &depth, nullptr, &info, 1);
    EXPECT_EQ(a.BossRoomId, -1);
    EXPECT_FALSE(a.ProceduralBossEnemy);
}

// Authored rooms switch off the procedural choice of the same role, while the boss, which has no
// authored room here, is still picked around them.
TEST(RoomRoles, AuthoredRolesWinOverTheSeed) {
    auto building = MakeBuilding(21, 4, 4);
    BuildingLayoutRoomGameplayConfig gameplay;
    gameplay.PlayerSpawnRooms.push_back({0});
    // The repeated 6 is taken once and -1 is dropped, which leaves a single rescue room.
    gameplay.RescueRooms = {{6}, {6}, {-1}};
    gameplay.KeyRooms.push_back({9}); // a key without a lock: no procedural pair
    gameplay.EventRooms.push_back({10, TypeEventRoom::MerchantRoom});
    MapInfo info = AllMechanicsOn();
    auto a = Resolver::ResolveSpecialRooms(&building.Rooms, &gameplay, &building.Depth, &building.Adjacency, &info, 3);
    EXPECT_EQ(a.RescueRoomIds, (std::vector<int32_t>{6}));
    EXPECT_TRUE(a.SkipProceduralRescueGeneration);
    EXPECT_TRUE(a.SkipProceduralKeyLockGeneration);
    EXPECT_EQ(a.KeyRoomId, 9);
    EXPECT_EQ(a.LockRoomId, -1);
    EXPECT_EQ(a.PlayerSpawnRoomId, 0);
    EXPECT_NE(a.BossRoomId, 10);

    // Writes the picked boss into the gameplay config, so that role queries which see only the
    // config find it as well.
    Resolver::ApplyProceduralBossToGameplay(&a, &gameplay);
    EXPECT_EQ(LayoutRoomGameplayRules::GetTier1Role(&gameplay, a.BossRoomId), LayoutRoomGameplayRules::Tier1Role::Boss);

    // Starts from default settings: an authored rescue, key or merchant room turns its mechanic
    // on, a key without a lock included, while gift and heal have no room and stay off.
    MapInfo off;
    Resolver::EnsureAuthoredMechanicsEnabled(&gameplay, &off);
    EXPECT_TRUE(off.Rescue.Enabled);
    EXPECT_TRUE(off.KeyLockRoom.Enabled);
    EXPECT_TRUE(off.MerchantRoom.Enabled);
    EXPECT_FALSE(off.GiftRoom.Enabled);
    EXPECT_FALSE(off.HealRoom.Enabled);
}

// A building of rooms 0..7, all at depth = id, every room with enemies and a coin.
struct Tables {
    std::vector<RoomDef> Rooms;
    std::map<int32_t, int32_t> Depth;
    RoomEnemiesById Enemies;
    RoomRewardsById Rewards;
    PoolGenEnemyConfig Pool;
    RoomRewardMergedConfig RewardConfig;

    // Each test gets a fresh copy of these tables, since the override functions change them in
    // place.
    Tables() {
        for (int id = 0; id < 8; ++id) {
            Rooms.push_back({id, 0, id * 2, 2, id == 7});
            Depth[id] = id;
            Enemies[id] = {{"Enemy_Apartment_Rat", 1}};
            Rewards[id] = {{RewardType::Resource, "Coin"}};
        }
        Pool.listGenEnemy = {{1, 0, 9, {{"Enemy_Apartment_Roach", 3}}}, {1, 0, 9, {{"Enemy_Apartment_Mold", 1}}}};
        // The only entry in the reward pool, so a roll from it can give nothing but Bat_1 and the
        // tests need not know the draws.
        RoomRewardPoolEntryDto entry;
        entry.rewardType = "Pickable";
        entry.codeReward = "Bat_1";
        entry.weight = 1;
        entry.maxDistance = 9;
        RewardConfig.pool = {entry};
        RewardConfig.countBands = {{0, 9, 1, 1}};
    }
};

// Gives each room its own case: 0 to 3 must end up empty, 4 to 6 guarded in different ways, and 7
// has no authored entry and keeps its rolled enemy.
TEST(RoomRoles, AuthoredEnemiesOverTheRolledOnes) {
    Tables t;
    BuildingLayoutRoomGameplayConfig gameplay;
    gameplay.PlayerSpawnRooms.push_back({0});
    gameplay.EnemyConfigs.push_back(LayoutRoomEnemyConfig{});
    gameplay.EnemyConfigs.back()->RoomId = 0; // boss entry on the spawn room: ignored
    gameplay.EnemyConfigs.back()->IsBossRoom = true;
    // An event room without a type still loses its enemies.
    gameplay.EventRooms.push_back({1, TypeEventRoom::None});
    gameplay.HealRooms.push_back({2, 0.25f, 30});
    gameplay.NoEncounterRooms = {{3}, {4}};
    LayoutRoomEnemyConfig both;
    both.RoomId = 5;
    both.CustomEnemies = {{"Enemy_Boss", 1}};
    both.EnemyPoolEntryIndex = 0; // the custom list wins
    gameplay.EnemyConfigs.push_back(both);
    LayoutRoomEnemyConfig fromPool;
    fromPool.RoomId = 6;
    fromPool.EnemyPoolEntryIndex = 0;
    gameplay.EnemyConfigs.push_back(fromPool);

    std::vector<int32_t> rescue{4}; // also a no-encounter room: it still gets its guards
    // The rescue list is passed separately and outranks the no-encounter entry for room 4.
    Resolver::ApplyAuthoredEnemyOverrides(&t.Rooms, &gameplay, &t.Enemies, &t.Pool, &t.Depth, 11, &rescue);
    for (int id : {0, 1, 2, 3})
        EXPECT_TRUE(t.Enemies.at(id).empty()) << id;
    EXPECT_FALSE(t.Enemies.at(4).empty());
    EXPECT_EQ(t.Enemies.at(5), (std::vector<EnemyInfo>{{"Enemy_Boss", 1}}));
    // Pool entry 0 lists one enemy with a count of 3, which becomes three entries in the room.
    EXPECT_EQ(t.Enemies.at(6).size(), 3u);
    EXPECT_EQ(t.Enemies.at(7), (std::vector<EnemyInfo>{{"Enemy_Apartment_Rat", 1}}));
}

// Spawn, event, heal and boss rooms lose their rolled loot; authored loot brings it back for heal
// room 3 and boss room 5, but not for the spawn room.
TEST(RoomRoles, AuthoredLootOverTheRolledOne) {
    Tables t;
    BuildingLayoutRoomGameplayConfig gameplay;
    gameplay.PlayerSpawnRooms.push_back({0});
    gameplay.LootConfigs.push_back(
        LayoutRoomLootConfig{0, {{RewardType::Resource, "Gem"}}}); // blocked on the spawn room
    gameplay.EventRooms.push_back({1, TypeEventRoom::GiftRoom});
    gameplay.HealRooms.push_back({2, 0.25f, 30});
    gameplay.HealRooms.push_back({3, 0.25f, 30});
    gameplay.LootConfigs.push_back(LayoutRoomLootConfig{3, {{RewardType::Resource, "Gem", Rarity::None, 5}}});
    LayoutRoomEnemyConfig boss;
    boss.IsBossRoom = true;
    boss.RoomId = 4;
    gameplay.EnemyConfigs.push_back(boss);
    boss.RoomId = 5;
    gameplay.EnemyConfigs.push_back(boss);
    gameplay.LootConfigs.push_back(LayoutRoomLootConfig{5, {{RewardType::Resource, "Gem"}}});
    RewardData leveled{RewardType::None, "", Rarity::None, 0, 7}; // an empty code: rolled, level 7 kept
    RewardData kept{RewardType::None, "", Rarity::None, 0, 0};    // level 0 keeps the rolled level
    // Three authored items for room 6, of which two survive: with no weapons in the list the
    // random weapon has no candidate, so it is dropped with a warning.
    gameplay.LootConfigs.push_back(LayoutRoomLootConfig{6, {leveled, kept, {RewardType::Pickable, "@RandomWeapon"}}});

    std::vector<std::string> noWeapons;
    SeededRandom rng(5);
    Resolver::ApplyAuthoredLootOverrides(&gameplay, &t.Rewards, &t.RewardConfig, &rng, &noWeapons, &t.Depth, &t.Rooms);
    for (int id : {0, 1, 2, 4})
        EXPECT_TRUE(t.Rewards.at(id).empty()) << id;
    EXPECT_EQ(t.Rewards.at(3), (std::vector<RewardData>{{RewardType::Resource, "Gem", Rarity::None, 5}}));
    EXPECT_EQ(t.Rewards.at(5).size(), 1u); // a boss room keeps its authored loot
    ASSERT_EQ(t.Rewards.at(6).size(), 2u);
    EXPECT_EQ(t.Rewards.at(6)[0].Level, 7);
    // The rarity goes with the final level rather than the authored field: level 7 gives 5, and
    // the rolled level 1 gives None.
    EXPECT_EQ(t.Rewards.at(6)[0].Rarity, static_cast<Rarity>(5));
    EXPECT_EQ(t.Rewards.at(6)[0].CodeReward, "Bat_1");
    EXPECT_EQ(t.Rewards.at(6)[1].Level, 1);
    EXPECT_EQ(t.Rewards.at(6)[1].Rarity, Rarity::None);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Room 6: no candidate for loot '@RandomWeapon'."));

    // Rescue rooms with authored loot, here 3 and 6, are left out, so the pool roll cannot replace
    // what was written for them.
    std::vector<int32_t> rescue{3, 6, 7};
    EXPECT_EQ(Resolver::CollectRescueRoomIdsForPoolLoot(rescue, &gameplay), (std::vector<int32_t>{7}));
}

TEST(RoomRoles, RandomZoneWeaponsComeFromTheFirstThreeSlots) {
    // Only Rifle, the empty slot and Bat lie within the first three; Knife is fourth and must
    // never appear.
    std::vector<std::string> weapons{"Rifle", "", "Bat", "Knife"};
    std::set<std::string> seen;
    SeededRandom rng(1);
    for (int i = 0; i < 100; ++i) {
        auto reward = Resolver::RollRandomZoneWeapon(&weapons, &rng);
        // Has to hold on all 100 draws, so the empty slot is passed over and does not make a roll
        // come back without a reward.
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->RewardType, RewardType::Pickable);
        seen.insert(reward->CodeReward);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Bat", "Rifle"}));
}

// Covers the strength and experience lookups made while a run is going, first with multipliers
// passed in and then with those of the active run.
TEST(RoomRoles, RunQueriesAboutAuthoredEnemyRooms) {
    BuildingLayoutRoomGameplayConfig gameplay;
    LayoutRoomEnemyConfig entry;
    entry.RoomId = 2;
    entry.ManualMultiple = 1.5f;
    entry.OverrideBattleExp = true;
    entry.FixedBattleExp = -3;
    gameplay.EnemyConfigs.push_back(entry);
    entry.RoomId = 3;
    entry.IsBossRoom = true;
    // The same entry is reused for room 3, so the fixed experience of -3 stays in it and only the
    // cleared override flag disables it.
    entry.ManualMultiple = 0;
    entry.OverrideBattleExp = false;
    gameplay.EnemyConfigs.push_back(entry);
    // Normal enemies count double and the boss fourfold.
    RunEnemyStatMultipliers run{2, 4};

    float scale = 0;
    // Starts as true so that the false expected for room 2 proves the call wrote it.
    bool boss = true;
    ASSERT_TRUE(Resolver::TryResolveLayoutEnemyStatScale(&gameplay, 2, &run, scale, boss));
    // The room's own 1.5 times the run's 2 for normal enemies.
    EXPECT_FLOAT_EQ(scale, 3);
    EXPECT_FALSE(boss);
    ASSERT_TRUE(Resolver::TryResolveLayoutEnemyStatScale(&gameplay, 3, &run, scale, boss));
    // A multiplier of 0 is replaced by 1 with a warning, leaving the run's boss value of 4.
    EXPECT_FLOAT_EQ(scale, 4);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Room 3 ManualMultiple must be > 0"));
    // Both a room without an entry and missing run multipliers give false here, while the direct
    // form below falls back to the normal run value or to 1.
    EXPECT_FALSE(Resolver::TryResolveLayoutEnemyStatScale(&gameplay, 9, &run, scale, boss));
    EXPECT_FALSE(Resolver::TryResolveLayoutEnemyStatScale(&gameplay, 2, nullptr, scale, boss));
    EXPECT_FLOAT_EQ(Resolver::ResolveLayoutEnemyStatScale(nullptr, &run), 2);
    EXPECT_FLOAT_EQ(Resolver::ResolveLayoutEnemyStatScale(nullptr, nullptr), 1);

    // The running run's multipliers stand in for the given ones.
    EXPECT_FALSE(Resolver::TryGetRoomPowerMultiplier(&gameplay, 2, scale, boss)) << "outside a run";
    {
        // The query takes no run argument and finds this manager by itself; both the manager and
        // its world end with the block, so later lines are outside a run again.
        engine::World world;
        auto& controller = world.ActiveScene().CreateNode("GamePlayManager").Add<GamePlayManager>();
        controller.RunEnemyMultipleStat = 2;
        controller.RunBossMultipleStat = 5;
        ASSERT_TRUE(Resolver::TryGetRoomPowerMultiplier(&gameplay, 2, scale, boss));
        EXPECT_FLOAT_EQ(scale, 3);
        EXPECT_FALSE(boss);
        ASSERT_TRUE(Resolver::TryGetRoomPowerMultiplier(&gameplay, 3, scale, boss));
        // The boss value 5 of the manager applies now, not the 4 passed in before.
        EXPECT_FLOAT_EQ(scale, 5);
        EXPECT_TRUE(boss);
        EXPECT_FALSE(Resolver::TryGetRoomPowerMultiplier(&gameplay, 9, scale, boss));
    }

    int exp = -1;
    EXPECT_TRUE(Resolver::TryGetFixedBattleExp(&gameplay, 2, exp));
    // The authored -3 is raised to 0, so a fixed value cannot take experience away; the -1 before
    // the call shows that 0 was written.
    EXPECT_EQ(exp, 0);
    EXPECT_FALSE(Resolver::TryGetFixedBattleExp(&gameplay, 3, exp));
}

// Manual categories win; otherwise the room's role and what its enemy and reward lists still hold
// decide the picture.
TEST(RoomRoles, VisualCategories) {
    Tables t;
    // Room 2 keeps its coin and loses its enemies, while room 3 loses both, which separates
    // NoEncounter from None.
    t.Enemies[2].clear();
    t.Enemies[3].clear();
    t.Rewards[3].clear();
    BuildingLayoutRoomGameplayConfig gameplay;
    // Room 1 names Heal but is not marked manual, so that category must not count as a manual
    // choice.
    gameplay.RoomVisualConfigs = {LayoutRoomVisualConfig{0, true, RoomVisualCategory::Exit, false},
                                  LayoutRoomVisualConfig{1, false, RoomVisualCategory::Heal, true}};
    LayoutRoomEnemyConfig boss;
    boss.RoomId = 4;
    boss.IsBossRoom = true;
    gameplay.EnemyConfigs.push_back(boss);
    gameplay.HealRooms.push_back({5, 0.25f, 30});
    std::vector<int32_t> rescue{6};

    // The resolver draws from the engine's shared random source, so seeding it makes the 500 draws
    // below repeatable.
    engine::Random::Seed(3);
    auto setup =
        RoomVisualCategoryResolver::BuildSetupByRoomId(&t.Rooms, &gameplay, &t.Rewards, &t.Enemies, &rescue, nullptr);
    EXPECT_EQ(setup.at(0).Category, RoomVisualCategory::Exit);
    EXPECT_TRUE(setup.at(0).IsManualCategory);
    EXPECT_TRUE(setup.at(1).ShowRescuePreview); // no manual category: resolved, the preview flag kept
    EXPECT_FALSE(setup.at(1).IsManualCategory);
    EXPECT_EQ(setup.at(2).Category, RoomVisualCategory::NoEncounter);
    EXPECT_EQ(setup.at(3).Category, RoomVisualCategory::None);
    EXPECT_EQ(setup.at(4).Category, RoomVisualCategory::Boss);
    // The heal room and the rescue room both show as Random although the tables still give them
    // enemies.
    EXPECT_EQ(setup.at(5).Category, RoomVisualCategory::Random);
    EXPECT_EQ(setup.at(6).Category, RoomVisualCategory::Random);
    // Rooms with enemies (and loot) show Threat about one time in five, never NoEncounter.
    int threats = 0;
    for (int i = 0; i < 500; ++i) {
        auto category =
            RoomVisualCategoryResolver::BuildSetupByRoomId(&t.Rooms, nullptr, &t.Rewards, &t.Enemies, nullptr, nullptr)
                .at(7)
                .Category;
        ASSERT_TRUE(category == RoomVisualCategory::Threat || category == RoomVisualCategory::Random);
        threats += category == RoomVisualCategory::Threat;
    }
    // With 500 draws at 0.2 the standard deviation is about 0.018, so 0.06 leaves more than three
    // of them on each side.
    EXPECT_NEAR(threats / 500.0, 0.2, 0.06);

    // Random borrows the NoEncounter picture, and Boss has no emoticon at all.
    EXPECT_EQ(RoomVisualCategoryResolver::GetEmoticonSpriteName(RoomVisualCategory::Random), "NoEncounter");
    EXPECT_EQ(RoomVisualCategoryResolver::GetEmoticonSpriteName(RoomVisualCategory::Threat), "threat");
    EXPECT_FALSE(RoomVisualCategoryResolver::GetEmoticonSpriteName(RoomVisualCategory::Boss));
}

} // namespace

namespace {

TEST(RoomRoles, AuthoredWeaponSlotsBecomeTheRunsWeapons) {
    // Slot codes count from 1: Weapon_2 is the second weapon, Shotgun, while Weapon_5 lies past
    // the three weapons and is dropped with a warning. Star is no slot code and passes through.
    std::vector<RewardData> authored{{RewardType::Pickable, "Weapon_2", Rarity::None, 1, 3},
                                     {RewardType::Pickable, "Weapon_5"},
                                     {RewardType::Pickable, "Star"}};
    std::vector<std::string> weapons{"Rifle", "Shotgun", "SMG"};
    // Both sources start from the same seed, so equal next values at the end show that resolving
    // took nothing from the first.
    SeededRandom rng(1), reference(1);
    auto rewards = Resolver::ResolveLootRoomRewards(&authored, nullptr, 3, nullptr, nullptr, &rng, &weapons);
    ASSERT_EQ(rewards.size(), 2u);
    // Only the code is replaced; the authored amount 1 and level 3 stay.
    EXPECT_EQ(rewards[0], (RewardData{RewardType::Pickable, "Shotgun", Rarity::None, 1, 3}));
    EXPECT_EQ(rewards[1].CodeReward, "Star");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Cannot resolve authored loot 'Weapon_5'"));
    EXPECT_EQ(rng.NextDouble(), reference.NextDouble()); // written codes take no draw
}

} // namespace
