// What a bag does to its squad: shield items filling gauges during a fight, shields scaled by the leader's health,
// and heal items on room entry and at battle start.
#include <gtest/gtest.h>

#include "../combat/combat_fixture.h"
#include "bag_fixture.h"
#include "battlebag/battle_bag_battle_entry_buff.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_room_move_heal.h"
#include "combat/battle/battle_instance.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

// Builds a shield item: defence is the shield granted per full gauge, speed is how much the gauge
// gains per second.
std::shared_ptr<BattleBagItemSO> Shield(std::string id, float defence, float speed) {
    auto definition = bagtest::Def(std::move(id));
    definition->defence = defence;
    definition->attackSpeed = speed;
    return definition;
}

// Threshold and percent are fractions of the leader's maximum health, so 0.5 means half and 0.1 a
// tenth. A threshold of 0 means no limit.
std::shared_ptr<BattleBagItemSO> Heal(std::string id, BoostItemType type, float threshold, float flat, float percent) {
    auto definition = bagtest::Def(std::move(id));
    definition->boostItemType = type;
    definition->roomMoveHealHpThresholdPercent = threshold;
    definition->roomMoveHealFlat = flat;
    definition->roomMoveHealPercent = percent;
    return definition;
}

// Gives each test a squad with a 6x4 bag and one leader. Most tests call the battle hooks by hand
// on a bare BattleInstance, which makes time and threshold exact; one runs a real fight through
// the combat scene.
class BagEffects : public combattest::CombatScene {
protected:
    BagEffects() {
        auto key = Shield("Key_1", 10, 50);
        key->isRoomKey = true;
        BattleBagItemSO::UseDefinitions({Shield("Lid_1", 10, 50), Shield("Pan_1", 7, 100), Shield("Slow_1", 10, 0), key,
                                         Heal("Soup_1", BoostItemType::RoomMoveHeal, 0.5f, 20, 0.1f),
                                         Heal("Tea_1", BoostItemType::RoomMoveHeal, 0, 20, 0),
                                         Heal("Pill_1", BoostItemType::BattleStartHeal, 0.5f, 30, 0),
                                         bagtest::Def("Dot_1")});
        // The second lambda reads the member when it is called, not now, so the link can be set
        // before the player exists.
        BattleBagManager::SetRunLink(
            {[] { return std::optional(BattleBagRunLink::MapBagSize{6, 4}); }, [this] { return player; }});
        bags = BattleBagManager::Instance();
        player = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
        leader = &SpawnUnit(combattest::Hero);
        player->AddNewTeamMember(player, leader);
        // The hooks are given the battle and not the player, so the leader must be among the
        // participants for its squad's bag to take part.
        battle.Participants.emplace_back(*leader);
    }
    // The run link captures this fixture, so it is dropped before the fixture goes. Gauge state is
    // kept per player and is cleared too, in case a test stopped before its battle ended.
    ~BagEffects() override {
        BattleBagBattleEntryBuff::ClearForPlayer(player);
        BattleBagManager::SetRunLink({});
        BattleBagItemSO::UseDefinitions({});
    }

    // Puts one-cell items side by side along the top index row, in the order given, so the 6-wide
    // bag takes at most six. A failed ASSERT here leaves this helper but not the calling test.
    void Pack(std::initializer_list<const char*> ids) {
        auto grid = bags->GetOrCreateGrid(player);
        int x = 0;
        for (const char* id : ids)
            ASSERT_TRUE(grid->TryPlace(bagtest::Item(id, 1, {x++, 0}))) << id;
    }
    float ShieldNow() const { return leader->Stats->RuntimeCombatData.BattleShield; }
    Stat& Health() const { return *leader->GetStat(StatType::Health); }

    BattleBagManager* bags = nullptr;
    PlayerInstance* player = nullptr;
    Agent* leader = nullptr;
    BattleInstance battle;
    int shieldChanges = 0;
    float mostShield = 0;
};

TEST_F(BagEffects, ShieldGaugesFillAtTheirSpeedAndCarryTheRemainderOver) {
    Pack({"Lid_1"});
    BattleBagBattleEntryBuff::OnBattleStarted(&battle);
    // Speed 50 for one second fills 50 of the threshold 100. The second call reaches 100, grants
    // 10 shield and leaves the gauge at 0.
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 1, 100);
    EXPECT_EQ(ShieldNow(), 0) << "half a gauge";
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 1, 100);
    EXPECT_FLOAT_EQ(ShieldNow(), 10);
    // Five seconds add 250: two fills grant 20 more, for 30 in all, and 50 stays in the gauge.
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 5, 100);
    EXPECT_FLOAT_EQ(ShieldNow(), 30) << "one round can fill a gauge twice";
    const auto* state = BattleBagBattleEntryBuff::GaugeStateFor(player);
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->Items[0].ActionGauge, 50);
    for (float seconds : {0.0f, -1.0f})
        BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, seconds, 100);
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 10, 0);
    EXPECT_FLOAT_EQ(state->Items[0].ActionGauge, 50) << "no time or no threshold moves nothing";

    // Ending the battle removes the gauge state, so the pointer taken above must not be read after
    // this call.
    BattleBagBattleEntryBuff::OnBattleEnded(&battle);
    EXPECT_EQ(BattleBagBattleEntryBuff::GaugeStateFor(player), nullptr);
    EXPECT_EQ(ShieldNow(), 0) << "battle shield never outlives the battle";
}

TEST_F(BagEffects, ItemsFillingInOneRoundGrantTheirShieldsAsOneGain) {
    Pack({"Lid_1", "Pan_1", "Slow_1", "Key_1", "Dot_1"});
    std::vector<BattleBagBattleEntryBuff::ShieldSource> sources;
    ASSERT_TRUE(BattleBagBattleEntryBuff::CollectShieldSources(player, sources));
    // Lid and Pan remain. The totals below are plain sums, 10 + 7 of shield and 50 + 100 of speed.
    ASSERT_EQ(sources.size(), 2u) << "no speed, room keys and plain items are no sources";
    float shield = 0, speed = 0;
    ASSERT_TRUE(BattleBagBattleEntryBuff::TryGetShieldMechanicTotals(player, shield, speed));
    EXPECT_FLOAT_EQ(shield, 17);
    EXPECT_FLOAT_EQ(speed, 150);

    // Subscribed before the battle starts, so the count of one also shows that starting with no
    // shield raises no change.
    leader->Stats->OnBattleShieldChanged.Add([this] { ++shieldChanges; });
    BattleBagBattleEntryBuff::OnBattleStarted(&battle);
    // In two seconds Lid gains 100 and fills once for 10, and Pan gains 200 and fills twice for
    // 14. The 24 arrives as a single change, so listeners do not see a step per item or per fill.
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 2, 100);
    EXPECT_FLOAT_EQ(ShieldNow(), 10 + 2 * 7);
    EXPECT_EQ(shieldChanges, 1);
}

TEST_F(BagEffects, ADeadLeaderGainsNothingAndItsGaugesStandStill) {
    Pack({"Lid_1"});
    BattleBagBattleEntryBuff::OnBattleStarted(&battle);
    // The leader dies after the start, so the gauge state already exists. It is kept at 0 while
    // time passes and goes away when the battle ends.
    leader->Stats->isDead = true;
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(&battle, 4, 100);
    EXPECT_EQ(ShieldNow(), 0);
    EXPECT_EQ(BattleBagBattleEntryBuff::GaugeStateFor(player)->Items[0].ActionGauge, 0);
    BattleBagBattleEntryBuff::OnBattleEnded(&battle);
    EXPECT_EQ(BattleBagBattleEntryBuff::GaugeStateFor(player), nullptr);
}

TEST_F(BagEffects, ABattleStartClearsShieldLeftFromAnEarlierFightEvenWithoutSources) {
    // The bag is empty here: the leftover 40 is cleared although there is no source, and no gauge
    // state is made.
    leader->Stats->AddBattleShield(40, false);
    BattleBagBattleEntryBuff::OnBattleStarted(&battle);
    EXPECT_EQ(ShieldNow(), 0);
    EXPECT_EQ(BattleBagBattleEntryBuff::GaugeStateFor(player), nullptr);
}

TEST_F(BagEffects, ShieldsGrowWithTheLeadersBaseHealthAboveTheReference) {
    struct Case {
        float baseHp, shield, expected;
    };
    // The factor is base health over 1800, but at least 1: 2700 gives 1.5 and 15 shield, 3600
    // gives 2 and 20, and 200 does not shrink the shield. A shield of zero or less comes back
    // unscaled, so -2 does not become -4.
    for (const Case& c : {Case{200, 10, 10}, Case{1800, 10, 10}, Case{2700, 10, 15}, Case{3600, 10, 20},
                          Case{3600, 0, 0}, Case{3600, -2, -2}}) {
        leader->SetBaseStat(StatType::Health, c.baseHp);
        EXPECT_FLOAT_EQ(BattleBagShieldScaling::ScaleShield(c.shield, leader), c.expected) << c.baseHp;
    }
    EXPECT_FLOAT_EQ(BattleBagShieldScaling::GetMultiplier(nullptr), 1) << "no owner, no run and no profile";
}

TEST_F(BagEffects, HealItemsHealTheLeaderBelowTheirThresholdsFromTheStartingHealth) {
    // A maximum of 300 makes 120 the 40 % case and 180 the 60 % case. It is set before any current
    // health, which is capped by it.
    leader->SetBaseStat(StatType::Health, 300);
    struct Case {
        std::vector<const char*> items;
        float startHp;
        BoostItemType when;
        float expected;
    };
    // For the two soups, testing after each heal would stop the second one: 120 + 50 = 170 is
    // already 57 %, above its 50 % threshold. Both count from the starting 120, giving 220. In the
    // last case Pill alone applies, 120 + 30 = 150.
    const Case cases[] = {
        {{"Soup_1"}, 120, BoostItemType::RoomMoveHeal, 170},           // 40 %: 20 + 10 % of 300
        {{"Soup_1"}, 180, BoostItemType::RoomMoveHeal, 180},           // 60 %: above the threshold
        {{"Tea_1"}, 295, BoostItemType::RoomMoveHeal, 300},            // no threshold, never past the maximum
        {{"Soup_1", "Soup_1"}, 120, BoostItemType::RoomMoveHeal, 220}, // both tested against 40 %
        {{"Pill_1"}, 120, BoostItemType::RoomMoveHeal, 120},           // a battle-start item on room entry
        {{"Soup_1"}, 120, BoostItemType::BattleStartHeal, 120},        // a room item at battle start
        {{"Pill_1", "Soup_1"}, 120, BoostItemType::BattleStartHeal, 150},
    };
    for (const Case& c : cases) {
        // The bag belongs to the player and outlasts a case, so the items of the previous one must
        // go first.
        bags->ClearAllItemsForPlayer(player);
        auto grid = bags->GetOrCreateGrid(player);
        int x = 0;
        for (const char* id : c.items)
            ASSERT_TRUE(grid->TryPlace(bagtest::Item(id, 1, {x++, 0})));
        Health().SetCurrentValue(c.startHp);
        if (c.when == BoostItemType::RoomMoveHeal)
            BattleBagRoomMoveHeal::ApplyForPlayer(player);
        else
            BattleBagRoomMoveHeal::OnBattleStarted(&battle);
        EXPECT_FLOAT_EQ(Health().CurrentValue(), c.expected) << c.items[0] << " at " << c.startHp;
    }
    // The bag still holds the last case's Soup, which would lift a living leader from 120 to 170,
    // so an unchanged 120 comes from the death check.
    Health().SetCurrentValue(120);
    leader->Stats->isDead = true;
    BattleBagRoomMoveHeal::ApplyForPlayer(player);
    EXPECT_FLOAT_EQ(Health().CurrentValue(), 120) << "the dead are not healed";
}

TEST_F(BagEffects, AFightOfTheSquadGainsShieldFromItsBagAndEndsWithoutIt) {
    Pack({"Pan_1"});
    GroupUnit& grunts = Squad("Grunts", {1, 0, 0}, {combattest::Grunt, combattest::Grunt});
    // The shield is gone by the time the fight is over, so its peak has to be recorded from the
    // change event while it runs.
    leader->Stats->OnBattleShieldChanged.Add([this] { mostShield = std::max(mostShield, ShieldNow()); });
    bool ended = false;
    // The fight runs to its end inside this call: the flag is checked straight afterwards with no
    // frames in between.
    manager->StartBattle(player, &grunts, [&](BattleInstance&) { ended = true; }, true, true);
    ASSERT_TRUE(ended);
    EXPECT_GE(mostShield, 7) << "the pan filled its gauge at least once in the fight";
    EXPECT_EQ(ShieldNow(), 0);
    EXPECT_EQ(BattleBagBattleEntryBuff::GaugeStateFor(player), nullptr);
}

TEST_F(BagEffects, TheRoomDifficultyModelSeesTheWholeSquadAndTheBagsShields) {
    Pack({"Lid_1", "Pan_1", "Dot_1"});
    Agent& second = SpawnUnit(combattest::Grunt);
    player->AddNewTeamMember(player, &second);
    const auto side = RoomBattleDifficultyScaler::SideOf(player);
    ASSERT_TRUE(side);
    ASSERT_EQ(side->Units.size(), 2u);
    EXPECT_TRUE(side->Units[0].IsLeader);
    EXPECT_FALSE(side->Units[1].IsLeader);
    EXPECT_FLOAT_EQ(side->Units[0].MaxHealth, leader->GetMaxStat(StatType::Health));
    EXPECT_FLOAT_EQ(side->Units[1].MaxHealth, second.GetMaxStat(StatType::Health));
    // Sources keep the bag's order, so index 1 is Pan with speed 100; Dot has no shield and adds
    // none.
    ASSERT_EQ(side->ShieldSources.size(), 2u);
    EXPECT_FLOAT_EQ(side->ShieldSources[1].Speed, 100);
    EXPECT_FALSE(RoomBattleDifficultyScaler::SideOf(nullptr));
    const std::vector<EnemyInfo> noEnemies;
    // With no enemies the scale is 0. A missing player below gives -1 instead, which cannot be
    // mistaken for a loss of 0 %.
    EXPECT_FLOAT_EQ(RoomBattleDifficultyScaler::ComputeEnemyStatScale(player, &noEnemies, 20), 0);
    EXPECT_FLOAT_EQ(RoomBattleDifficultyScaler::EstimateHpLossPercent(nullptr, &noEnemies, 1), -1);
}

} // namespace
