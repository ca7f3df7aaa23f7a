/*
 * Exercises the step that swaps weapon-slot placeholders in a reward pool for the weapons of a
 * run. One test hands a small pool straight to the resolver; the other goes through a map's
 * settings, where the reward id selects a pool from the loaded configs. In both, the resolved pool
 * is a separate object from the stored one.
 */
#include <gtest/gtest.h>

#include "campaign/model/map_info.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "foundation/config/config_manager.h"
#include "layoutgen/rewards/room_reward_config.h"

namespace {

using namespace marlow;

RoomRewardPoolEntryDto Entry(std::string code) {
    RoomRewardPoolEntryDto entry;
    entry.rewardType = "Pickable";
    entry.codeReward = std::move(code);
    entry.weight = 1;
    entry.maxDistance = 9;
    return entry;
}

TEST(RoomRewardWeaponResolverPools, WeaponSlotsOfAPoolBecomeTheRunsWeapons) {
    RoomRewardMergedConfig source;
    source.rewardExpLoot = 7;
    source.countBands = {{0, 9, 1, 2}};
    source.battleExpByHpLoss = {{0, 0, 10}};
    // Slots count from 1: Weapon_1 takes Rifle, Weapon_3 finds only two weapons and is dropped,
    // and Weapon_0 is no slot, so it stays as an ordinary code.
    source.pool = {Entry("Weapon_1"), Entry("Weapon_3"), Entry("Weapon_0"), Entry("Star"), Entry("")};
    source.pool[3].weightlevel.reset();
    auto resolved = RoomRewardWeaponResolver::Resolve(&source, {"Rifle", "Bat"});
    ASSERT_TRUE(resolved);
    std::vector<std::string> codes;
    for (const auto& entry : resolved->pool)
        codes.push_back(entry.codeReward.value_or(""));
    EXPECT_EQ(codes, (std::vector<std::string>{"Rifle", "Weapon_0", "Star"})); // slot 3 is empty; no code dropped
    // Index 2 is Star, whose level weights were cleared in the source; the result still has one
    // weight of 1.
    EXPECT_EQ(resolved->pool[2].weightlevel, (std::vector<float>{1}));
    EXPECT_FLOAT_EQ(resolved->rewardExpLoot, 7);
    EXPECT_EQ(resolved->countBands.size(), 1u);
    // The loot exp and the count bands are carried over, but the hp-loss table is not.
    EXPECT_TRUE(resolved->battleExpByHpLoss.empty());
    EXPECT_EQ(source.pool[0].codeReward, "Weapon_1"); // the source is left as it was
    EXPECT_FALSE(RoomRewardWeaponResolver::Resolve(nullptr, {"Rifle"}));
}

TEST(RoomRewardWeaponResolverPools, MapSettingsFindTheirResolvedPool) {
    ConfigManager::Instance().ReadLocalConfigs();
    MapInfo info;
    info.GenerateRewardID = "GenRewards_Apartment";
    info.LevelWeaponIds = {"Knife", "Bat", "Revolver"};
    auto stored = info.GetRoomRewardConfig();
    auto resolved = info.GetResolvedRoomRewardConfig("Chapter_Apartment");
    ASSERT_TRUE(stored && resolved);
    EXPECT_NE(stored, resolved);
    for (const auto& entry : resolved->pool)
        EXPECT_FALSE(RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(entry.codeReward.value_or("")));
    info.GenerateRewardID = "GenRewards_Nowhere";
    EXPECT_FALSE(info.GetResolvedRoomRewardConfig("Chapter_Apartment"));
    EXPECT_FALSE(info.GetPoolGenEnemyConfig());
}

} // namespace
