/*
 * Checks how a room turns its enemy roll into a squad, who counts as an opponent there, and what
 * happens to experience, loot and the roll afterwards. The fixture registers a squad template and
 * hands the room a roll; CheckSpawnEnemy then does the work of a first entry and records that it
 * is done. Later calls work from that record, so the order of setting the roll, the multiplier and
 * the event type before the spawn matters. The tests read the result back through the room's list
 * of groups, its experience cache and its difficulty.
 */
#include <gtest/gtest.h>

#include "combat/battle/group_unit.h"
#include "combat/units/unit_registry_fixture.h"
#include "items/reward_data.h"
#include "map/room_map.h"
#include "run/player_instance.h"
#include "support/expect_log.h"

using marlow::EnemyInfo;
using marlow::GroupUnit;
using marlow::RoomMap;

namespace {

// The key that ties the template registered in the constructor to the room's GroupUnitPrefab. A
// room given no such key cannot build a squad.
constexpr const char* EnemySquad = "Test/Map/EnemySquad";

class RoomEncounter : public combattest::RegistryScene {
protected:
    // The members are initialised before this body runs, so the room already exists when its
    // template name is set.
    RoomEncounter() {
        engine::World::RegisterTemplate(EnemySquad, [](engine::Node& root) { root.Add<GroupUnit>(); });
        room.GroupUnitPrefab = EnemySquad;
    }

    // Players are groups too and share the room's list, so they are sorted out by their dynamic
    // type. Empty references are skipped before the cast.
    std::vector<GroupUnit*> EnemySquads() const {
        std::vector<GroupUnit*> squads;
        for (const auto& ref : room.GroupsInNode())
            if (ref && !dynamic_cast<marlow::PlayerInstance*>(ref.Get())) squads.push_back(ref.Get());
        return squads;
    }
    // The room is given the address of the member, not of the parameter, which would be gone once
    // this returns.
    void Roll(std::vector<EnemyInfo> entries) {
        roll = std::move(entries);
        room.SetRunEnemies(&roll);
    }

    RoomMap& room = world.ActiveScene().CreateNode("Kitchen").Add<RoomMap>();
    std::vector<EnemyInfo> roll;
};

TEST_F(RoomEncounter, FirstEntrySpawnsOneUnitPerFilledSlotOnceAndCountsTheirExperience) {
    // Three slots: a filled one with the number 3, an empty one, and a filled one. The squad must
    // come out with three places and two units.
    Roll({{"Enemy_Test_Rat", 3}, {"", 1}, {"Enemy_Test_Brute", 1}});
    room.CheckSpawnEnemy(nullptr, nullptr);
    ASSERT_EQ(EnemySquads().size(), 1u);
    GroupUnit& squad = *EnemySquads()[0];
    ASSERT_EQ(squad.ListUnits().size(), 3u);
    EXPECT_EQ(squad.ListUnits()[0]->UnitID, "Enemy_Test_Rat"); // one unit, whatever the entry's number
    EXPECT_FALSE(squad.ListUnits()[1]);                        // the empty slot keeps its place
    EXPECT_EQ(squad.ListUnits()[2]->UnitID, "Enemy_Test_Brute");
    EXPECT_EQ(squad.CurrRoom(), &room);
    // One rat gives 5 and one brute 12. The rat's number does not multiply its share, or the sum
    // would be 27.
    EXPECT_EQ(room.rewardExpCache, 5 + 12);
    EXPECT_TRUE(room.HasLayoutEnemiesSpawned());
    EXPECT_TRUE(room.RoomHasLivingEnemyGroup());

    // A second entry must neither add a squad nor count the experience again, which would make the
    // cache 34.
    room.CheckSpawnEnemy(nullptr, nullptr);
    EXPECT_EQ(EnemySquads().size(), 1u);
    EXPECT_EQ(room.rewardExpCache, 17);
}

TEST_F(RoomEncounter, RoomsWithoutAFightSpawnNothing) {
    // A loot room: its experience replaces what was counted (no run here, so none). A roll of empty formation slots
    // alone is a loot room too, not a squad of nobody that the room would offer as an opponent.
    for (const std::vector<EnemyInfo>& entries : {std::vector<EnemyInfo>{}, std::vector<EnemyInfo>{{"", 1}, {"", 2}}}) {
        RoomMap& loot = world.ActiveScene().CreateNode("Loot").Add<RoomMap>();
        loot.GroupUnitPrefab = EnemySquad;
        roll = entries;
        loot.SetRunEnemies(&roll);
        // A leftover value, so that the 0 expected below shows the cache being replaced and not
        // merely left alone.
        loot.rewardExpCache = 9;
        loot.CheckSpawnEnemy(nullptr, nullptr);
        // The flag is set although no squad exists: it says that the room's first entry has been
        // dealt with, not that there are enemies. Use RoomHasLivingEnemyGroup to ask about those.
        EXPECT_TRUE(loot.HasLayoutEnemiesSpawned()) << entries.size();
        EXPECT_EQ(loot.rewardExpCache, 0) << entries.size();
        EXPECT_TRUE(loot.GroupsInNode().empty()) << entries.size();
        EXPECT_EQ(loot.GetExpectedBattleHpLossPercent(), 0) << entries.size();
    }

    // An event room never spawns its roll.
    RoomMap& shop = world.ActiveScene().CreateNode("Shop").Add<RoomMap>();
    shop.GroupUnitPrefab = EnemySquad;
    shop.SetRunEnemies(&roll);
    // The loop left the roll with empty slots alone, which would spawn nothing in any room. A real
    // enemy is needed to show that the event type is what prevents the spawn.
    roll = {{"Enemy_Test_Rat", 1}};
    shop.SetRunEnemies(&roll);
    shop.SetEventRoom(marlow::TypeEventRoom::MerchantRoom);
    shop.CheckSpawnEnemy(nullptr, nullptr);
    EXPECT_FALSE(shop.HasLayoutEnemiesSpawned());
    EXPECT_TRUE(shop.GroupsInNode().empty());

    // A room without its squad template says so and spawns nothing.
    RoomMap& broken = world.ActiveScene().CreateNode("Broken").Add<RoomMap>();
    broken.SetRunEnemies(&roll);
    broken.CheckSpawnEnemy(nullptr, nullptr);
    // The message starts with the node's name, which is how the log tells which room lacks its
    // template.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Broken GroupUnitPrefab not found"));
    EXPECT_TRUE(broken.GroupsInNode().empty());
    EXPECT_FALSE(broken.TrySpawnSavedLayoutEnemyGroup(false, false));
}

TEST_F(RoomEncounter, ALivingSquadFollowsAChangedMultiplierByTheRatio) {
    Roll({{"Enemy_Test_Rat", 1}});
    room.SetLayoutEnemyStatScale(1);
    room.CheckSpawnEnemy(nullptr, nullptr);
    ASSERT_EQ(EnemySquads().size(), 1u);
    // The same unit is read before and after the change, so the test sees a living enemy rescaled
    // in place.
    auto* rat = EnemySquads()[0]->ListUnits()[0].Get();
    const float health = rat->Stats->Health.GetMaxValue();

    room.SetLayoutEnemyStatScale(2);
    // With the squad already there, this call applies the new multiplier divided by the old one: 2
    // / 1 doubles the maximum health.
    room.CheckSpawnEnemy(nullptr, nullptr);
    EXPECT_FLOAT_EQ(rat->Stats->Health.GetMaxValue(), 2 * health);
    // Within the float tolerance of 1 nothing changes.
    room.SetLayoutEnemyStatScale(2.0000001f);
    room.CheckSpawnEnemy(nullptr, nullptr);
    EXPECT_FLOAT_EQ(rat->Stats->Health.GetMaxValue(), 2 * health);
}

TEST_F(RoomEncounter, OpponentsAreLivingUnsuppressedSquadsOtherThanTheAsker) {
    // Despite its name, AssignPlayerInstance takes any group, so enemy squads enter the room
    // through it as well.
    auto squad = [&](const char* name) -> GroupUnit& {
        GroupUnit& g = world.ActiveScene().CreateNode(name).Add<GroupUnit>();
        room.AssignPlayerInstance(&g);
        return g;
    };
    GroupUnit& asker = squad("Asker");
    GroupUnit& dead = squad("Dead");
    dead.SetGroupUnitState(marlow::StateGroupUnit::Dead);
    GroupUnit& hidden = squad("Hidden");
    hidden.SetMapEncounterSuppressed(true);
    GroupUnit& enemies = squad("Enemies");
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<marlow::PlayerInstance>();
    room.AssignPlayerInstance(&rival);

    GroupUnit* opponent = nullptr;
    ASSERT_TRUE(room.TryGetOpponent(&asker, opponent));
    // The asker, the dead squad and the hidden one were all added earlier and must be passed over.
    // The rival would qualify too, but was added after this squad.
    EXPECT_EQ(opponent, &enemies);
    // A boss in the room puts its own enemies out of play: only players remain to fight.
    room.ApplyBossOccupancyWhenBossPresent();
    EXPECT_TRUE(enemies.MapEncounterSuppressed());
    ASSERT_TRUE(room.TryGetOpponent(&asker, opponent));
    EXPECT_EQ(opponent, &rival);
    // The asker is a plain squad and so is out of play as well, which leaves the rival nobody. The
    // result still held the rival from the call before, so a failed search must reset it to null.
    EXPECT_FALSE(room.TryGetOpponent(&rival, opponent));
    EXPECT_EQ(opponent, nullptr);
}

TEST_F(RoomEncounter, AMilestoneRespawnGivesNoLootAndKeepsItsRollAfterADefeat) {
    // Loot and experience are put in beforehand so that the respawn has something to take away.
    std::vector<marlow::RewardData> loot(2);
    room.SetRunRewards(&loot);
    room.rewardExpCache = 30;
    const marlow::RoomBattleDifficultyScaler::RoomRoll hard{marlow::RoomBattleDifficulty::Hard, 40};
    ASSERT_TRUE(room.TrySpawnBuildingTimeMilestoneRespawn({{"Enemy_Test_Rat", 1}}, hard, 3));
    EXPECT_TRUE(room.IsMilestoneTimeRespawnEncounter());
    EXPECT_FALSE(room.HasReward());
    EXPECT_EQ(room.rewardExpCache, 0); // not even the new squad's experience
    EXPECT_EQ(room.BattleDifficulty, marlow::RoomBattleDifficulty::Hard);
    // A second milestone waits for the living squad.
    EXPECT_FALSE(room.TrySpawnBuildingTimeMilestoneRespawn({{"Enemy_Test_Rat", 1}}, hard, 3));

    // The respawn emptied the rewards, so one is added back to show that a milestone encounter
    // hands nothing out: it is still in the room after the call.
    room.AppendReward(std::make_shared<marlow::RewardData>());
    auto& player = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
    room.GiveRewardForPlayerInstance(&player);
    EXPECT_TRUE(room.HasReward());
    room.ClearLayoutEnemyRollAfterMainDefeat();
    // The defeat would otherwise clear the roll; in a milestone encounter its single entry stays.
    EXPECT_EQ(room.RoomRunEnemies().size(), 1u);

    // A side mode re-arms the room for its own fight.
    std::vector<EnemyInfo> danger{{"Enemy_Test_Brute", 1}};
    // Clearing the spawned flag is what lets the next entry spawn the new roll. The negative
    // multiplier ends up as 0.
    room.ArmSideModeDangerEncounter(&danger, -1);
    EXPECT_FALSE(room.HasLayoutEnemiesSpawned());
    EXPECT_EQ(room.BattleDifficulty, marlow::RoomBattleDifficulty::None);
    EXPECT_EQ(room.LayoutEnemyStatScaleForSave(), 0);
}

} // namespace
