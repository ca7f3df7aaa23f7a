/*
 * Follows enemies from the authored groups to a balanced battle: groups are rolled into rooms by
 * depth, eligible rooms then roll a difficulty with a target health loss, and the scaler searches
 * for the enemy stat scale that meets such a target. The random parts run on fixed seeds, so a
 * result repeats from run to run. The battle numbers are small enough to work out by hand. The
 * stat tables come from a look-up passed in by the test, except in the last test, which goes
 * through the shared configuration manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "combat/units/agent_config.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/model/room_def.h"

namespace {

using namespace marlow;
using Scaler = RoomBattleDifficultyScaler;

// Both ends of the distance window count as inside: a group for 1 to 4 can still be chosen at
// depth 4.
GenEnemyInfo Group(float weight, int minDistance, int maxDistance, std::vector<EnemyInfo> enemies) {
    return {weight, minDistance, maxDistance, std::move(enemies)};
}

TEST(RoomEnemyGenerator, FormationSlotsKeepEmptyPlaces) {
    // The empty entry takes one slot despite its count of 3, the rat takes two, and the count of 0
    // is read as 1, which gives 1 + 2 + 1 = 4 slots.
    auto slots = EnemyFormationLayout::ExpandToFormationSlots({{"", 3}, {"Enemy_Apartment_Rat", 2}, {"X", 0}});
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(EnemyFormationLayout::IsEmptySlot(&slots[0]));
    EXPECT_EQ(slots[1], (EnemyInfo{"Enemy_Apartment_Rat", 1}));
    EXPECT_EQ(slots[2], (EnemyInfo{"Enemy_Apartment_Rat", 1}));
    EXPECT_EQ(slots[3], (EnemyInfo{"X", 1}));
    EXPECT_TRUE(EnemyFormationLayout::IsEmptySlot(nullptr));
}

TEST(RoomEnemyGenerator, SpawnRateByDepth) {
    PoolGenEnemyConfig config;
    EXPECT_FLOAT_EQ(config.GetSpawnRateForDepth(3), 0.5f);
    // The list is indexed by depth and clamped at both ends: -1 reads the first rate and 5 reads
    // the last.
    config.RateSpawnEnemy = {0.2f, 1.0f};
    EXPECT_FLOAT_EQ(config.GetSpawnRateForDepth(-1), 0.2f);
    EXPECT_FLOAT_EQ(config.GetSpawnRateForDepth(5), 1.0f);
}

TEST(RoomEnemyGenerator, BuildingRollHonoursChanceDepthAndSeed) {
    PoolGenEnemyConfig config;
    // Chance 0 at depth 0, a half at depth 1 and 1 from depth 2 on. Depth 2 lies in the first
    // window alone, depths 4 and 5 in the second alone, and depth 3 in both.
    config.RateSpawnEnemy = {0, 0.5f, 1};
    config.listGenEnemy = {Group(1, 1, 3, {{"Enemy_A", 1}}), Group(3, 3, 9, {{"Enemy_B", 2}})};
    std::vector<RoomDef> rooms;
    RoomDepthById depths;
    for (int id = 0; id < 30; ++id) {
        rooms.push_back({id, 0, 0, 2, false});
        // Room 9 would have depth 3, where the chance is 1, so its empty list below can come only
        // from the missing depth.
        if (id != 9) depths[id] = id % 6;
    }
    auto roll = [&](int32_t seed) {
        // A fresh source for each call is what lets two rolls with the same seed be compared.
        SeededRandom rng(seed);
        return RoomEnemyGenerator::RollEnemies(&rooms, {}, 6, 4, &config, &rng, &depths, nullptr);
    };
    RoomEnemiesById enemies = roll(42);
    // Rooms without enemies still get an entry, which the look-ups by id rely on.
    ASSERT_EQ(enemies.size(), rooms.size());
    EXPECT_TRUE(enemies.at(9).empty()); // unreachable
    for (const auto& [id, slots] : enemies) {
        int depth = id % 6;
        if (id == 9) continue;
        if (depth == 0) EXPECT_TRUE(slots.empty()) << id;                // chance 0 at the spawn
        if (depth >= 2 && depth != 3) EXPECT_FALSE(slots.empty()) << id; // chance 1, one group holds the depth
        // At depths 4 and 5 the second group is the only candidate, and its count of 2 becomes two
        // slots.
        if (depth > 3) EXPECT_EQ(slots.size(), 2u) << id;
    }
    EXPECT_EQ(enemies, roll(42));
    PoolGenEnemyConfig* none = nullptr;
    SeededRandom rng(1);
    auto empty = RoomEnemyGenerator::RollEnemies(&rooms, {}, 6, 4, none, &rng, &depths, nullptr);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](const auto& entry) { return entry.second.empty(); }));
}

TEST(RoomEnemyGenerator, ForcedGroupFallsBackToTheFirstWindow) {
    PoolGenEnemyConfig config;
    // With both weights at 0 a weighted draw has nothing to pick from, so list order decides.
    // Depth 1 lies in both windows and takes the first group, depth 4 lies in the second alone,
    // and depth 7 in neither.
    config.listGenEnemy = {Group(0, 0, 2, {{"Enemy_Zero", 1}}), Group(0, 1, 4, {{"Enemy_Late", 1}})};
    SeededRandom rng(8);
    EXPECT_EQ(RoomEnemyGenerator::ForceEnemyListForDepth(&config, 1, &rng)[0].nameID, "Enemy_Zero");
    EXPECT_EQ(RoomEnemyGenerator::ForceEnemyListForDepth(&config, 4, &rng)[0].nameID, "Enemy_Late");
    EXPECT_TRUE(RoomEnemyGenerator::ForceEnemyListForDepth(&config, 7, &rng).empty());
}

TEST(RoomBattleDifficulty, TiersFollowTheirWeights) {
    RoomBattleDifficultyConfig config; // defaults: every weight 0
    SeededRandom rng(5);
    EXPECT_FALSE(config.IsEnabled());
    // A total weight of 0 means no tier at all, not an even choice between them.
    EXPECT_EQ(config.Roll(&rng), RoomBattleDifficulty::None);
    config.Hard->Weight = 5;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(config.Roll(&rng), RoomBattleDifficulty::Hard);
    config.Easy->Weight = 1;
    config.Normal.reset(); // a missing tier counts as weight 0
    std::set<RoomBattleDifficulty> seen;
    // Easy has a chance of 1 in 6, so 200 rolls are ample to see both tiers.
    for (int i = 0; i < 200; ++i)
        seen.insert(config.Roll(&rng));
    EXPECT_EQ(seen, (std::set<RoomBattleDifficulty>{RoomBattleDifficulty::Easy, RoomBattleDifficulty::Hard}));

    BattleDifficultyTier low{1, 1, 2};
    float lowest = 10;
    for (int i = 0; i < 500; ++i)
        lowest = std::min(lowest, low.RollHpLossPercent(&rng));
    // Reaching exactly 0 shows that low rolls are clamped. Without a generator the tier gives its
    // unrolled value.
    EXPECT_FLOAT_EQ(lowest, 0); // down to 0, never below
    EXPECT_FLOAT_EQ(low.RollHpLossPercent(nullptr), 1);
}

TEST(RoomBattleDifficulty, EachEligibleRoomRollsOnItsOwnSeed) {
    PoolGenEnemyConfig pool;
    pool.BattleDifficulty.emplace();
    pool.BattleDifficulty->Easy->Weight = 1;
    pool.BattleDifficulty->Normal->Weight = 1;
    std::vector<RoomDef> rooms;
    RoomEnemiesById enemies;
    for (int id = 0; id < 8; ++id) {
        rooms.push_back({id, 0, 0, 2, false});
        enemies[id] = {{"Enemy_A", 1}};
    }
    // The room has slots but nobody to fight, so it must not roll.
    enemies[5] = {{"", 1}, {"", 1}}; // only empty slots
    BuildingLayoutRoomGameplayConfig gameplay;
    gameplay.NoEncounterRooms.push_back({2});
    gameplay.HealRooms.push_back({3, 0.25f, 30});
    gameplay.EnemyConfigs.push_back(LayoutRoomEnemyConfig{});
    // The entries are held through a pointer-like handle, hence the arrow after back().
    gameplay.EnemyConfigs.back()->RoomId = 4;
    std::vector<int> events{6};

    auto rolls = Scaler::RollRoomDifficulties(&rooms, &gameplay, &enemies, &events, 0, &pool, 77);
    std::set<int> rolled;
    for (const auto& [id, roll] : rolls)
        rolled.insert(id);
    // Room 0 drops out through the 0 passed after the events, 2 as a room without encounters, 3 as
    // a heal room, 4 through its authored enemies, 5 for having only empty slots, and 6 as an
    // event room.
    EXPECT_EQ(rolled, (std::set<int>{1, 7}));

    // A room's roll depends only on the seed and its id: seed ^ (id * 7919) ^ 0x6a09e667.
    EXPECT_EQ(Scaler::RoomSeed(77, 3), static_cast<int32_t>(77u ^ 23757u ^ 0x6a09e667u));
    // Rolling room 7 alone gives the same result as rolling the whole building, so adding or
    // removing other rooms cannot change it.
    SeededRandom own(Scaler::RoomSeed(77, 7));
    Scaler::RoomRoll expected;
    ASSERT_TRUE(Scaler::TryRoll(&*pool.BattleDifficulty, &own, expected));
    EXPECT_EQ(rolls.at(7).Difficulty, expected.Difficulty);
    EXPECT_FLOAT_EQ(rolls.at(7).TargetHpLossPercent, expected.TargetHpLossPercent);
}

// A squad of one 1000-HP leader with 5 armor that deals 100 a second, against the given enemies.
Scaler::BattleModel Model(std::vector<Scaler::EnemyModel> enemies, float armor = 5,
                          std::vector<Scaler::ShieldSource> shields = {}) {
    Scaler::PlayerSide player;
    player.ExpectedDamageRate = 100;
    // The fields are health, armor, resistance and whether the unit is the leader.
    player.Units = {{1000, armor, 0, true}};
    player.ShieldSources = std::move(shields);
    std::vector<EnemyInfo> slots;
    // The transparent comparator lets the look-up below search by string_view without building a
    // string. The look-up hands out pointers into this map, so the map must stay unchanged while
    // the model is built.
    std::map<std::string, Scaler::EnemyStatTable, std::less<>> tables;
    for (size_t i = 0; i < enemies.size(); ++i) {
        // Distinct names give each enemy its own stat table, even when two enemies are equal.
        std::string name = "E" + std::to_string(i);
        slots.push_back({name, 1});
        tables[name] = {{StatType::Health, enemies[i].Health},
                        {StatType::Damage, enemies[i].Damage},
                        {StatType::CritChance, enemies[i].CritChance}};
    }
    slots.push_back({"", 1});        // an empty slot is skipped
    slots.push_back({"Unknown", 1}); // so is a unit without a configuration
    Scaler::BattleModel model;
    // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
    EXPECT_TRUE(Scaler::TryBuildBattleModel(
        &player, &slots,
        [&](std::string_view name) -> const Scaler::EnemyStatTable* {
            auto found = tables.find(name);
            return found == tables.end() ? nullptr : &found->second;
        },
        model));
    return model;
}

TEST(RoomBattleDifficultyScaler, ExpectedLossModel) {
    // Two enemies of 100 HP and 20 damage: alive 1 s and 2 s, each hit costs 20 - 5 = 15.
    Scaler::EnemyModel enemy;
    enemy.Health = 100;
    enemy.Damage = 20;
    auto model = Model({enemy, enemy});
    // Four slots went in; the empty one and the unknown one were dropped.
    ASSERT_EQ(model.Enemies.size(), 2u);
    // The squad kills one enemy after the other at 100 HP a second, so the second keeps hitting
    // while the first is being killed. The loss is 45 of 1000 HP, or 4.5 percent.
    EXPECT_FLOAT_EQ(model.ExpectedLoss(1), 15 * 1 + 15 * 2);
    EXPECT_FLOAT_EQ(Scaler::EstimateHpLossPercent(model, 1), 4.5f);
    // Hits below the armor still cost 1.
    EXPECT_FLOAT_EQ(Model({enemy}, 100).ExpectedLoss(1), 1);
    // A shield triggering once a second over the 2 s battle blocks 1.5 triggers' worth, up to the leader's share.
    auto shielded = Model({enemy, enemy}, 5, {{4, 1}});
    // The shield holds back 4 * 1.5 = 6 of the 45, which leaves 39.
    EXPECT_FLOAT_EQ(shielded.ExpectedLoss(1), 45 - 4 * 1.5f);
}

TEST(RoomBattleDifficultyScaler, SolvesTheScaleForATarget) {
    Scaler::EnemyModel enemy;
    enemy.Health = 100;
    enemy.Damage = 20;
    auto model = Model({enemy, enemy});
    // The target of 20 percent is 200 of the 1000 HP. Feeding the scale back into the estimate
    // checks the solver against the model, with no expected scale written down.
    float scale = Scaler::ComputeEnemyStatScale(model, 20);
    EXPECT_NEAR(Scaler::EstimateHpLossPercent(model, scale), 20, 0.01);
    // Targets out of reach end at the limits of the scale, while 0 and NaN are no target at all
    // and give 0.
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(model, 0.0001f), Scaler::MinScale);
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(model, 1e9f), Scaler::MaxScale);
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(model, 0), 0);
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(model, std::nanf("")), 0);

    // A copy, because the untouched model is used again below.
    Scaler::BattleModel harmless = model;
    harmless.EffectivePlayerRate = 0; // the squad deals nothing
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(harmless, 20), Scaler::MaxScale);
    // Enemies that never die deal damage without end, so the estimate is infinite and the solver
    // answers with its upper limit.
    EXPECT_TRUE(std::isinf(Scaler::EstimateHpLossPercent(harmless, 1)));
    // -1 marks a scale that has no estimate; it is not a percentage.
    EXPECT_FLOAT_EQ(Scaler::EstimateHpLossPercent(model, 0), -1);

    Scaler::PlayerSide idle;
    idle.Units = {{1000, 0, 0, true}};
    std::vector<EnemyInfo> slots{{"E0", 1}};
    // The squad has no damage rate set and the look-up knows no unit, so there is no battle to
    // solve and the scale is 0.
    EXPECT_FLOAT_EQ(Scaler::ComputeEnemyStatScale(&idle, &slots, 20, [](std::string_view) { return nullptr; }), 0);
}

TEST(RoomBattleDifficultyScaler, SquadDefenceIsWeightedByHealth) {
    std::vector<Scaler::SquadUnit> squad{{300, 10, 0.5f, true}, {100, 2, 0.9f, false}, {0, 99, 1, false}};
    float hp, armor, resistance;
    // ASSERT stops the test here on failure, before the unset outputs are read.
    ASSERT_TRUE(Scaler::TryGetSquadDefense(&squad, hp, armor, resistance));
    EXPECT_FLOAT_EQ(hp, 400);
    // (300 * 10 + 100 * 2) / 400 = 8, and for resistance (150 + 90) / 400 = 0.6. The third unit
    // has no health, so its armor of 99 carries no weight.
    EXPECT_FLOAT_EQ(armor, 8);
    EXPECT_FLOAT_EQ(resistance, 0.6f);
    std::vector<Scaler::SquadUnit> dead{{0, 1, 1, true}};
    // A total health of 0 would leave nothing to divide by, so the call reports failure.
    EXPECT_FALSE(Scaler::TryGetSquadDefense(&dead, hp, armor, resistance));
}

} // namespace

namespace {

TEST(RoomBattleDifficultyScaler, EnemyStatsComeFromTheAgentConfigurations) {
    using namespace marlow;
    auto rat = std::make_shared<AgentConfig>();
    rat->Stats = {{StatType::Health, 50}, {StatType::Damage, 8}, {StatType::SpeedAttack, 2}, {StatType::CritDamage, 3}};
    // This replaces configurations shared by the whole process, which is why the test empties them
    // again at its end.
    ConfigManager::SetAgnetConfigs({{"Enemy_Apartment_Rat", rat}});
    Scaler::PlayerSide player;
    player.ExpectedDamageRate = 10;
    player.Units = {{100, 0, 0, true}};
    std::vector<EnemyInfo> slots{{"Enemy_Apartment_Rat", 1}, {"Enemy_Missing", 1}};
    Scaler::BattleModel model;
    // The empty look-up makes the model read its stats from the configuration manager. The name
    // missing there is skipped and does not fail the build.
    ASSERT_TRUE(Scaler::TryBuildBattleModel(&player, &slots, {}, model));
    ASSERT_EQ(model.Enemies.size(), 1u);
    EXPECT_FLOAT_EQ(model.Enemies[0].ActionRate, 2);
    // The multiplier is read but does not enter the loss below, because the rat has no critical
    // chance.
    EXPECT_FLOAT_EQ(model.Enemies[0].CritMultiplier, 3);
    EXPECT_FLOAT_EQ(model.ExpectedLoss(1), 5 * 2 * 8); // alive 5 s, two hits of 8 a second
    ConfigManager::SetAgnetConfigs({});
}

} // namespace
