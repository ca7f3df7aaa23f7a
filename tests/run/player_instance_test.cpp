/*
 * Drives PlayerInstance through its public calls and checks what a run may rely on: room history,
 * restored progress, squad strength, rewards, leader buffs and the destroyed event. The last test
 * covers the cloning of a reward record. Tests that need nodes build their own world, and
 * references from it hold only while that world lives. The profile and the item definitions live
 * outside the world, so the tests that use them set them up themselves.
 */
#include <gtest/gtest.h>

#include "../battlebag/bag_fixture.h"
#include "../progression/current_profile.h"
#include "combat/stats/stat.h"
#include "combat/units/unit_base.h"
#include "engine/scene/scene.h"
#include "foundation/player/game_resource.h"
#include "items/reward_data.h"
#include "map/room_map.h"
#include "run/player_instance.h"
#include "support/expect_log.h"

namespace {

using marlow::RewardData;
using marlow::RewardType;

// A member whose power is whatever the test says.
class FixedPowerUnit : public marlow::UnitBase {
public:
    float power = 0;
    float GetCombatPower() override { return power; }
};

// Rarity and Level keep their RewardData defaults; a test that needs them sets them afterwards.
std::shared_ptr<RewardData> Reward(RewardType type, std::string code, float value) {
    auto reward = std::make_shared<RewardData>();
    reward->RewardType = type;
    reward->CodeReward = std::move(code);
    reward->RewardValue = value;
    return reward;
}

// Each call makes new nodes in the given world, so several squads can stand side by side. An empty
// list gives a player with no members.
marlow::PlayerInstance& SquadOfPower(engine::World& world, std::vector<float> powers) {
    auto& player = world.ActiveScene().CreateNode("Squad").Add<marlow::PlayerInstance>();
    for (float power : powers) {
        auto& unit = world.ActiveScene().CreateNode("Unit").Add<FixedPowerUnit>();
        unit.power = power;
        player.AddNewTeamMember(&player, &unit);
    }
    return player;
}

TEST(PlayerInstance, VisitedRoomsKeepFirstVisitOrderWithoutDuplicates) {
    engine::World world;
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    auto& a = world.ActiveScene().CreateNode("A").Add<marlow::RoomMap>();
    auto& b = world.ActiveScene().CreateNode("B").Add<marlow::RoomMap>();
    player.AssignVisitedRoomMap(&a);
    // Covers a room already visited, a null and a repeat within one batch. Only b is new, so two
    // rooms remain, with a still first.
    marlow::RoomMap* more[] = {&b, &a, nullptr, &b};
    player.AddListVisitedNodeMaps(more);
    ASSERT_EQ(player.VisitedNodeMaps().size(), 2u);
    EXPECT_EQ(player.VisitedNodeMaps()[0].Get(), &a);
    EXPECT_EQ(player.VisitedNodeMaps()[1].Get(), &b);
    EXPECT_FALSE(player.IsVisitedNodeMap(nullptr));
}

TEST(PlayerInstance, RestoredProgressIsNeverNegative) {
    engine::World world;
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    // The negative turn count is raised to 0, while the milestone index passes through unchanged.
    player.RestoreRunProgress(-4, 3);
    EXPECT_EQ(player.CurrentTurnCount, 0);
    EXPECT_EQ(player.RescueMilestoneIndex, 3);
}

TEST(PlayerInstance, PowerComparisonUsesTheTargetsShareOfOwnPower) {
    engine::World world;
    // The members sum to 100, so target powers read as percentages: 126 gives a ratio of 1.26 and
    // -1, 76 gives 0.76 and still 0, 75 gives 0.75 and 1.
    auto& own = SquadOfPower(world, {60, 40});
    struct Case {
        std::vector<float> target;
        int expected;
    };
    // 1.25 exactly is even; a ratio of 0.75 or below means this squad is stronger.
    for (const Case& c : {Case{{126}, -1}, Case{{125}, 0}, Case{{100}, 0}, Case{{76}, 0}, Case{{75}, 1}, Case{{}, 1}}) {
        auto& target = SquadOfPower(world, c.target);
        EXPECT_EQ(own.CompareComPower(target), c.expected) << (c.target.empty() ? 0 : c.target[0]);
    }
    auto& none = SquadOfPower(world, {});
    // With no own power there is nothing to divide by: an empty target still yields 1, and a
    // target of 5 yields -1.
    EXPECT_EQ(none.CompareComPower(SquadOfPower(world, {})), 1);
    EXPECT_EQ(none.CompareComPower(SquadOfPower(world, {5})), -1);
    // Half to even: 2.5 + 0 rounds to 2.
    EXPECT_EQ(SquadOfPower(world, {1.25f, 1.25f}).GetCombatPower(), 2);
}

TEST(PlayerInstance, ResourceRewardsFillTheRunWalletOfABot) {
    marlow::testing::CurrentProfile profile;
    engine::World world;
    auto& bot = world.ActiveScene().CreateNode("Bot").Add<marlow::PlayerInstance>();
    // Read first, so the later comparison holds whatever balance the profile starts with.
    const float shardsBefore = profile.Data().Shard.Value;
    bot.GiveReward(Reward(RewardType::Resource, "Coin", 12));
    bot.GiveReward(Reward(RewardType::Resource, "Gem", 3));
    bot.GiveReward(Reward(RewardType::Resource, "Shard", 5));
    // The code "Coin" is what fills TotalGold. "Gold" adds nothing there, so the total stays 12
    // and not 52.
    bot.GiveReward(Reward(RewardType::Resource, "Gold", 40));
    EXPECT_FLOAT_EQ(bot.TotalGold->Value, 12);
    EXPECT_FLOAT_EQ(bot.TotalGem->Value, 3);
    // A bot's shards stay in the run; only the main player's reach the profile.
    EXPECT_FLOAT_EQ(bot.TotalShard->Value, 5);
    EXPECT_FLOAT_EQ(profile.Data().Shard.Value, shardsBefore);
    bot.Init();
    EXPECT_FLOAT_EQ(bot.TotalGold->Value, 0);
}

TEST(PlayerInstance, PickableRewardsBecomeOneOfferPerRoundedUnit) {
    bagtest::UseBasicCatalogue();
    engine::World world;
    auto& bot = world.ActiveScene().CreateNode("Bot").Add<marlow::PlayerInstance>();
    struct Case {
        float value;
        size_t offers;
    };
    // Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. 0.4 would round to 0, but
    // one offer is the least a known code yields.
    for (const Case& c : {Case{0.4f, 1}, Case{2.5f, 2}, Case{3.5f, 4}}) {
        // The list form replaces the earlier offers; if it appended, the sizes would run 1, 3, 7.
        bot.GiveReward(std::vector{Reward(RewardType::Pickable, "Dot", c.value)});
        EXPECT_EQ(bot.PickableItems().size(), c.offers) << c.value;
    }
    bot.GiveReward(std::vector{Reward(RewardType::Pickable, "Nothing", 1)});
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "no item for code 'Nothing'"));
    EXPECT_TRUE(bot.PickableItems().empty());
    // An empty list still empties the offers.
    bot.GiveReward(std::vector{Reward(RewardType::Pickable, "Dot", 1)});
    bot.GiveReward(std::vector<std::shared_ptr<RewardData>>{});
    EXPECT_TRUE(bot.PickableItems().empty());
    // The definitions are static and would otherwise carry over into later tests.
    marlow::BattleBagItemSO::UseDefinitions({});
}

TEST(PlayerInstance, BagBuffsAreTakenOffTheLeaderWhole) {
    engine::World world;
    auto& player = SquadOfPower(world, {1});
    marlow::UnitBase* leader = player.Leader();
    ASSERT_NE(leader, nullptr);
    const float before = leader->GetMaxStat(marlow::StatType::Armor);
    player.AddBattleBagBuff(marlow::StatType::Armor, 2);
    // Buffs on the same stat add up, 2 + 3 = 5, and the clear must take off both.
    player.AddBattleBagBuff(marlow::StatType::Armor, 3);
    EXPECT_FLOAT_EQ(leader->GetMaxStat(marlow::StatType::Armor), before + 5);
    player.ClearBattleBagBuffsOnLeader();
    EXPECT_FLOAT_EQ(leader->GetMaxStat(marlow::StatType::Armor), before);
    // Removing after the clear must change nothing; a second subtraction would push the armor
    // below its starting value.
    player.RemoveBattleBagBuff(marlow::StatType::Armor);
    EXPECT_FLOAT_EQ(leader->GetMaxStat(marlow::StatType::Armor), before);
}

TEST(PlayerInstance, ADestroyedPlayerTellsThoseWhoKeepStateForIt) {
    engine::World world;
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    std::vector<marlow::PlayerInstance*> dropped;
    engine::Node& listener = world.ActiveScene().CreateNode("Listener");
    marlow::PlayerInstance::OnPlayerDestroyed.Add(listener,
                                                  [&](marlow::PlayerInstance* gone) { dropped.push_back(gone); });
    // Kept only for comparison, since the player must not be read once it is destroyed.
    marlow::PlayerInstance* address = &player;
    player.GetNode().Destroy();
    // A frame runs before the check, which leaves room for a deferred destruction.
    world.Frame(1.0 / 60, false);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], address);
}

TEST(PlayerRunRewardBag, CloneCopiesEveryFieldIntoANewRecord) {
    auto source = Reward(RewardType::Chest, "CHEST_2", 3);
    // Set to chosen values because a clone that dropped fields left at their defaults could still
    // compare equal.
    source->Rarity = marlow::Rarity::Rare;
    source->Level = 4;
    auto copy = marlow::PlayerRunRewardBag::CloneReward(source);
    ASSERT_NE(copy, nullptr);
    // Compares the pointers, while the next check compares the records they point to.
    EXPECT_NE(copy, source);
    EXPECT_EQ(*copy, *source);
    EXPECT_EQ(marlow::PlayerRunRewardBag::CloneReward(nullptr), nullptr);
}

} // namespace
