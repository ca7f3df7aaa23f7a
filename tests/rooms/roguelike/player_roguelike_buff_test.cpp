// The player mechanics: low-health bonuses that follow health both ways, on the hero and on every weapon (also one
// added while low), the one lifesteal trigger, the one revive, and a state that outlives its player.
#include <gtest/gtest.h>

#include "combat/battle/main_player_squad.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/stats/combat_stats.h"
#include "combat/weapons/weapon.h"
#include "foundation/core/spawn.h"
#include "roguelike_fixture.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "run/game_play_manager.h"
#include "support/expect_log.h"

namespace {

using namespace roguelikeTest;
using marlow::PlayerRoguelikeBuffPipeline;
using marlow::StatType;

constexpr const char* WeaponPath = "Test/Roguelike/Weapon";

// Scene for the player mechanics. A test installs one mechanic, moves the hero's health and reads
// the result; it never calls the pipeline to refresh, so the bonuses have to follow from the
// health change itself.
class Mechanics : public RoguelikeScene {
protected:
    Mechanics() {
        engine::World::RegisterTemplate(WeaponPath,
                                        [](engine::Node& root) { root.Add<marlow::Weapon>().UnitID = "Gun"; });
    }
    // Puts one power-up in the catalogue and applies its tiers in order from 1, so all of them are
    // in use together when the test goes on.
    void Mechanic(const char* code, std::vector<std::shared_ptr<PowerUpPerlevel>> tiers,
                  PowerUpType type = PowerUpType::Buff_Player) {
        auto config = PowerUp(type, std::move(tiers));
        config->PlayerRoguelikeBuffCodeName = code;
        Catalogue({{"Mechanic", config}});
        for (int tier = 1; tier <= static_cast<int>(config->powerUpPerlevelConfigs.size()); ++tier)
            Roguelike().ApplyPowerUp({"Mechanic", tier});
    }
    // Takes a fraction of the maximum, so 0.3 means 30% health whatever the hero's maximum is.
    void HealthAt(float fraction) {
        hero->Stats->Health.SetCurrentValue(fraction * hero->GetMaxStat(StatType::Health));
    }
    float Modifier(StatType type) { return hero->GetStat(type)->GetModifier(); }
    marlow::Weapon& AddWeapon() {
        auto* weapon = marlow::Spawn(WeaponPath, glm::vec3(0))->Get<marlow::Weapon>();
        // The weapon gets its stats and its owner before it enters the bag, so a bonus given on
        // adding has a damage value to work on.
        weapon->Init(10, 1, 1, hero, 0, 1);
        hero->AddWeapon(*weapon);
        return *weapon;
    }
    // Returns the live state, not a copy: what a test writes here is what the pipeline sees on the
    // next hit or health change.
    marlow::PlayerRoguelikeBuffState& State() { return *PlayerRoguelikeBuffPipeline::GetState(player); }
};

TEST_F(Mechanics, LowHealthBonusesComeAtTheThresholdAndGoAboveIt) {
    Mechanic("LOW_HP_ATK_DEF", {Tier(Rarity::Rare, 0.2f, 0.1f)});
    // Baselines are read after the mechanic is applied, so the checks see only what the health
    // change adds or removes.
    const float damage = Modifier(StatType::DamagePercent), resistance = Modifier(StatType::DamageResistance);
    HealthAt(0.31f);
    EXPECT_FLOAT_EQ(Modifier(StatType::DamagePercent), damage);
    // The tier names no threshold, so 30% applies, and it is inclusive: 0.31 gives nothing,
    // exactly 0.30 gives both bonuses.
    HealthAt(0.30f);
    EXPECT_FLOAT_EQ(Modifier(StatType::DamagePercent), damage + 0.2f);
    EXPECT_FLOAT_EQ(Modifier(StatType::DamageResistance), resistance + 0.1f);
    HealthAt(0.5f);
    EXPECT_FLOAT_EQ(Modifier(StatType::DamagePercent), damage);
    EXPECT_FLOAT_EQ(Modifier(StatType::DamageResistance), resistance);
}

TEST_F(Mechanics, TheSmallestTierThresholdWins) {
    // Thresholds take the minimum, min(0.4, 0.25) = 0.25, while the values of the tiers add up,
    // 0.1 + 0.1 = 0.2.
    Mechanic("LOW_HP_ATK_DEF", {Tier(Rarity::Rare, 0.1f, 0, 0.4f), Tier(Rarity::Rare, 0.1f, 0, 0.25f)});
    const auto total = marlow::PlayerRoguelikeBuffResolver::GetAggregated(player, "LOW_HP_ATK_DEF");
    EXPECT_FLOAT_EQ(total.lowHpThresholdPercent, 0.25f);
    EXPECT_FLOAT_EQ(total.value, 0.2f);
}

TEST_F(Mechanics, AWeaponAddedWhileLowGetsTheBonusAndNoWeaponEndsBelowItsDamage) {
    Mechanic("LOW_HP_ATK_PLAYER_AND_WEAPON", {Tier(Rarity::Legendary, 0.5f, 1)}, PowerUpType::Buff_PlayerAndWeapon);
    marlow::Weapon& first = AddWeapon();
    const float base = first.GetMaxStat(StatType::Damage);
    HealthAt(0.2f);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::Damage), base * 1.5f);
    // The bag is rebuilt while health is low: the new weapon is as strong as the old one.
    marlow::Weapon& second = AddWeapon();
    EXPECT_FLOAT_EQ(second.GetMaxStat(StatType::Damage), base * 1.5f);
    // The second weapon never showed its plain damage while low, so this also proves that its
    // bonus was added on top of the base and comes off in full.
    HealthAt(1);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::Damage), base);
    EXPECT_FLOAT_EQ(second.GetMaxStat(StatType::Damage), base);
}

TEST_F(Mechanics, LifestealIsGrantedOnceWithItsHitCount) {
    struct Case {
        std::vector<float> hits;
        int expected;
    };
    // The largest count among the tiers wins (2 and 5 give 5), a count of 0 falls back to 3, and
    // 2.5 becomes 2 whole hits.
    for (const Case& c : {Case{{2, 5}, 5}, Case{{0}, 3}, Case{{2.5f}, 2}}) {
        std::vector<std::shared_ptr<PowerUpPerlevel>> tiers;
        for (float hits : c.hits)
            tiers.push_back(Tier(Rarity::Rare, 0.05f, hits));
        // Back to full health before the new tiers go in, so the drop to 0.2 happens with them in
        // place.
        HealthAt(1);
        Mechanic("LOW_HP_FIRST_HIT_LIFESTEAL", tiers);
        HealthAt(0.2f);
        EXPECT_TRUE(State().LowHpFirstLifestealTriggered);
        EXPECT_EQ(State().LifestealHitsRemaining, c.expected) << c.hits.size();
    }
    // Used up, healed, and low again: no second grant.
    State().LifestealHitsRemaining = 0;
    HealthAt(1);
    HealthAt(0.1f);
    EXPECT_EQ(State().LifestealHitsRemaining, 0);
}

// A weapon's hit in battle spends one lifesteal hit; a kill by it heals while low, only when it kills an enemy.
TEST_F(Mechanics, AWeaponsHitsAndKillsHealThroughTheHitPipeline) {
    marlow::Weapon& weapon = AddWeapon();
    marlow::Agent& grunt = SpawnUnit(combattest::Grunt);
    grunt.UnitType = marlow::UnitType::Enemy;
    marlow::SkillExecutionContext context;
    context.Weapon = engine::Ref<marlow::Weapon>(weapon);
    marlow::StatAttack hit;
    hit.Damage = 1;
    auto health = [&] { return hero->Stats->Health.CurrentValue(); };

    HealthAt(1);
    Mechanic("LOW_HP_FIRST_HIT_LIFESTEAL", {Tier(Rarity::Rare, 0.05f, 2)});
    HealthAt(0.2f);
    ASSERT_EQ(State().LifestealHitsRemaining, 2);
    float before = health();
    // The hit is registered directly, without an attack being played. One hit heals and takes the
    // remaining count from 2 to 1.
    marlow::WeaponPerkPipeline::RegisterHit(context, &grunt, hit, 1);
    EXPECT_GT(health(), before);
    EXPECT_EQ(State().LifestealHitsRemaining, 1);
    // Drops the hit that is left; otherwise it would heal on the next hit and hide whether the
    // kill heal works.
    State().LifestealHitsRemaining = 0;

    // The threshold here is 0.5, so 20% health counts as low.
    Mechanic("LOW_HP_ATK_KILL_HEAL", {Tier(Rarity::Rare, 0.1f, 0.1f, 0.5f)});
    HealthAt(0.2f);
    before = health();
    marlow::WeaponPerkPipeline::RegisterHit(context, &grunt, hit, 1);
    EXPECT_EQ(health(), before) << "a hit that does not kill";
    // The kill is read from the target's dead flag: the same hit for 1 damage that healed nothing
    // before heals once the flag is set.
    grunt.Stats->isDead = true;
    marlow::WeaponPerkPipeline::RegisterHit(context, &grunt, hit, 1);
    EXPECT_GT(health(), before) << "the kill heals";
    before = health();
    // Only the unit's type changes; it is still dead, so the missing heal comes from the type
    // alone.
    grunt.UnitType = marlow::UnitType::MainPlayer;
    marlow::WeaponPerkPipeline::RegisterHit(context, &grunt, hit, 1);
    EXPECT_EQ(health(), before) << "only an enemy's or a boss's death heals";
}

TEST_F(Mechanics, TheFirstDeathIsTurnedIntoHalfHealthAndTheSecondKills) {
    Mechanic("FIRST_DEATH_REVIVE", {Tier(Rarity::Legendary, 0.5f)});
    // The revive happens within the health change: right after setting 0 the hero is alive at the
    // tier's value, 0.5 of maximum health. It is then used up, so the next 0 is final.
    HealthAt(0);
    EXPECT_FALSE(hero->Stats->isDead);
    EXPECT_FLOAT_EQ(hero->GetCurStat(StatType::Health), 0.5f * hero->GetMaxStat(StatType::Health));
    HealthAt(0);
    EXPECT_TRUE(hero->Stats->isDead);
}

TEST_F(Mechanics, ACheckpointKeepsTheTriggerAndAGonePlayerIsForgotten) {
    marlow::PlayerRoguelikeBuffState saved;
    saved.LowHpFirstLifestealTriggered = true;
    saved.LifestealHitsRemaining = 2;
    // The applied bonus is not restored: 9 in the save comes back as 0, since this hero carries no
    // such modifier.
    saved.AppliedLowHpDamageBuff = 9;
    PlayerRoguelikeBuffPipeline::RestoreFlags(player, &saved);
    EXPECT_EQ(State().LifestealHitsRemaining, 2);
    EXPECT_FLOAT_EQ(State().AppliedLowHpDamageBuff, 0);
    Mechanic("LOW_HP_FIRST_HIT_LIFESTEAL", {Tier(Rarity::Rare, 0.05f, 5)});
    // Restored again once the mechanic is in place and before health drops. The saved trigger then
    // blocks a new grant, so the count stays at the saved 2 and does not become the tier's 5.
    PlayerRoguelikeBuffPipeline::RestoreFlags(player, &saved);
    HealthAt(0.1f);
    EXPECT_EQ(State().LifestealHitsRemaining, 2);

    // The state stays with its player's key after the player is gone (the key is never followed); a new run resets it.
    State().FirstDeathReviveUsed = true;
    // Kept as a bare key for the lookups below; after the node is destroyed it must not be
    // dereferenced.
    marlow::PlayerInstance* gone = player;
    player->GetNode().Destroy();
    Frame();
    EXPECT_TRUE(PlayerRoguelikeBuffPipeline::GetState(gone)->FirstDeathReviveUsed);
    PlayerRoguelikeBuffPipeline::ResetForPlayer(gone);
    EXPECT_FALSE(PlayerRoguelikeBuffPipeline::GetState(gone)->FirstDeathReviveUsed);
}

TEST_F(Mechanics, AHealthChangeThatMovesNoBonusWritesNoLine) {
    Mechanic("LOW_HP_ATK_DEF", {Tier(Rarity::Rare, 0.2f, 0.1f)});
    // The trace follows the run's main player.
    world.ActiveScene().CreateNode("Run").Add<marlow::GamePlayManager>();
    marlow::MainPlayerSquad::Set(player);
    HealthAt(0.2f);
    // Proves that the trace is on for this player; without it the search for missing lines below
    // would pass even with no tracing at all.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "LowHpBuff")) << "the trace is written for this player";
    HealthAt(0.9f);
    // Cleared only after the rise to 0.9, because that step takes the bonus off and may write a
    // line. The later moves, 0.8 and 0.6, stay above the 0.3 threshold.
    engine::Log::ClearHistory();
    HealthAt(0.8f);
    HealthAt(0.6f);
    for (const auto& entry : engine::Log::History())
        EXPECT_EQ(entry.Message.find("LowHpBuff"), std::string::npos) << entry.Message;
}

} // namespace
