// Weapons as units: pooled reuse, owner scaling, profiles and skills; what their skills, perks and status effects
// do to the enemy line; and seeded battles with random weapons and perks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../combat_fixture.h"
#include "combat/battle/battle_instance.h"
#include "combat/effects/battle_stun_mechanics.h"
#include "combat/effects/status_effect_controller.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/perks/weapon_target_helper.h"
#include "combat/power/player_power_calculator.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/unit_loader_so.h"
#include "combat/weapons/equipment_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig.h"
#include "engine/core/random.h"
#include "rooms/roguelike/power_up_config.h"
#include "support/expect_log.h"

namespace {

using marlow::Agent;
using marlow::GroupUnit;
using marlow::StatType;
using marlow::UnitBase;
using marlow::Weapon;

// The fixture registers its weapon template under this path. Both marlow::Spawn and the
// UnitLoaderSO registry of the gear weapon test reach the template through it, so the three must
// agree.
constexpr const char* WeaponPath = "Test/Units/Weapon";

// The skills go through the real deserializer, and the damage expected in the tests follows from
// these numbers: a Buckshot neighbour of a 20 damage hit loses 20 x 0.5 = 10, and a Slash of 20
// bleeds for 10 on each of two turns.
std::shared_ptr<marlow::WeaponSkillConfigs> TestSkills() {
    auto skills =
        std::make_shared<marlow::WeaponSkillConfigs>(marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(R"({
        "Shot": {"SkillType": "SingleTarget"},
        "Buckshot": {"SkillType": "SplashAdjacent", "SecondaryDamagePercent": 0.5, "SecondaryTargetCount": 2},
        "Burst": {"SkillType": "BurstRandom", "BurstShotCount": 3, "ShotInterval": 0.15},
        "Slash": {"OnHitEffect": "Blood", "BloodDamagePercentPerTurn": 0.5, "BloodDurationTurns": 2},
        "Smash": {"OnCritEffect": "Stun", "StunTurnsOnCrit": 1}
    })"));
    return skills;
}

// Profiles, skills, the perk look-up and the stun bookkeeping are static state outside the
// fixture. The constructor fills the registry and the destructor empties all of them, so no test
// inherits another's perks or immunities.
class Weapons : public combattest::CombatScene {
protected:
    Weapons() {
        engine::World::RegisterTemplate(WeaponPath, [](engine::Node& root) { root.Add<Weapon>().UnitID = "Gun"; });
        auto profiles = std::make_shared<marlow::WeaponCombatProfiles>();
        // Only the first entry spells out its tuple type; the braced ones after it convert to that
        // type. The Bat is the one profile with a crit chance, 1, so that Smash's stun on crit
        // does not hang on a roll.
        for (auto [id, skill, crit] : {std::tuple{"Pistol", "Shot", 0.0f},
                                       {"Shotgun", "Buckshot", 0.0f},
                                       {"SMG", "Burst", 0.0f},
                                       {"Knife", "Slash", 0.0f},
                                       {"Bat", "Smash", 1.0f}}) {
            auto profile = std::make_shared<marlow::WeaponCombatProfile>();
            profile->SkillId = skill;
            profile->CritChance = crit;
            (*profiles)[id] = profile;
        }
        // Profiles and skills are loaded together because a profile holds only the id of its
        // skill, and the registry joins the two when ApplyCombatProfile runs.
        marlow::WeaponSkillConfigRegistry::Load(profiles, TestSkills());
    }
    ~Weapons() override {
        // The look-up installed by UsePerks captures this fixture. It has to be taken out here,
        // while Perks still exists, or a later look-up would read a destroyed map.
        marlow::WeaponPerkResolver::SetPlayerPerkLookup(nullptr);
        marlow::WeaponPerkPipeline::ClearAll();
        marlow::BattleStunMechanics::Reset();
        marlow::WeaponSkillConfigRegistry::Clear();
    }

    // The squad's perks read from Perks at each look-up, so a test may change them as it goes.
    std::map<std::string, float, std::less<>> Perks;
    // A code that is not in the map reads as 0, which stands for a perk the squad does not have.
    // The look-up ignores which squad asks, so each squad that reaches it sees the same perks.
    void UsePerks(std::map<std::string, float, std::less<>> perks) {
        Perks = std::move(perks);
        marlow::WeaponPerkResolver::SetPlayerPerkLookup([this](GroupUnit&, std::string_view code) {
            auto found = Perks.find(code);
            return found != Perks.end() ? found->second : 0.0f;
        });
    }
    // A hero in a squad of its own, owned by it, so that the squad's perks reach its weapons.
    Agent& SquadHero() {
        GroupUnit& squad = Squad("A", {0, 0, 0}, {combattest::Hero});
        auto* hero = dynamic_cast<Agent*>(squad.ListUnits()[0].Get());
        hero->SetPlayerInstanceOwner(&squad);
        return *hero;
    }

    // The fifth argument of Init is 0 here, which keeps the damage at the given number. With 10 in
    // that place, as in the ConfiguredAttack test, the damage is worked out from the owner's
    // instead. A null owner gives a weapon that fights by itself and is added to no agent.
    Weapon& SpawnWeapon(Agent* owner, const char* profile, float damage = 10, float speed = 1) {
        auto* weapon = marlow::Spawn(WeaponPath, glm::vec3(0))->Get<Weapon>();
        weapon->Init(damage, speed, 1, owner, 0, 1);
        weapon->ApplyCombatProfile(profile);
        if (owner) owner->AddWeapon(*weapon);
        return *weapon;
    }
    // A battle by hand: the weapon's side against enemies standing at x = 1, 2, 3 ...
    marlow::BattleInstance Line(Weapon& weapon, int enemies) {
        // The weapon takes index 0, so enemy number i has index i and also stands at x = i. The
        // tests rely on this when they read Participants[2] as the enemy at x = 2.
        marlow::BattleInstance battle;
        // No manager starts this battle, so the sides are set by hand, and turns, battle start and
        // battle end happen only where a test calls them.
        weapon.TeamID = marlow::TeamID::TeamA;
        battle.Participants.emplace_back(weapon);
        for (int i = 0; i < enemies; ++i) {
            Agent& enemy = SpawnUnit(combattest::Grunt);
            enemy.GetNode().SetWorldPosition({1.0f + static_cast<float>(i), 0, 0});
            enemy.TeamID = marlow::TeamID::TeamB;
            battle.Participants.emplace_back(enemy);
        }
        return battle;
    }
    // Measured against the maximum, so it gives the total lost since the unit was at full health,
    // over several hits and bleed ticks, and not the last hit alone.
    static float Lost(const engine::Ref<UnitBase>& unit) {
        return unit->GetMaxStat(StatType::Health) - unit->GetCurStat(StatType::Health);
    }
};

TEST_F(Weapons, AReusedWeaponStartsCleanAndGetsItsLowHealthBonusAtTheOwnersNextHealthChange) {
    Agent& hero = SpawnUnit(combattest::Hero);
    Weapon& weapon = SpawnWeapon(&hero, "Pistol");
    weapon.AddModifier(StatType::DamagePercentBelow30HPPercent, 0.5f);
    hero.Stats->Health.SetCurrentValue(40); // 20 % of 200
    // An ASSERT, because the re-sync below would prove nothing if the bonus had not been on before
    // it. The 15 that follows is 10 x (1 + 0.5).
    ASSERT_TRUE(weapon.isBuffDMGBelow30HP);
    EXPECT_FLOAT_EQ(weapon.GetMaxStat(StatType::Damage), 15);

    // A bag re-sync: the same object again, the owner still low; the bonus waits for the owner's health to change.
    weapon.Init(10, 1, 1, &hero, 0, 1);
    weapon.AddModifier(StatType::DamagePercentBelow30HPPercent, 0.5f);
    EXPECT_FALSE(weapon.isBuffDMGBelow30HP);
    EXPECT_FLOAT_EQ(weapon.GetMaxStat(StatType::Damage), 10);
    // 39 of 200 is still under 30 %, just as 40 was, so it is the change itself that brings the
    // bonus back and not the crossing of the threshold.
    hero.Stats->Health.SetCurrentValue(39);
    EXPECT_TRUE(weapon.isBuffDMGBelow30HP);
    EXPECT_FLOAT_EQ(weapon.GetMaxStat(StatType::Damage), 15);
    // Healing takes the bonus off, and never below the plain damage.
    hero.Stats->Health.SetCurrentValue(200);
    EXPECT_FALSE(weapon.isBuffDMGBelow30HP);
    EXPECT_FLOAT_EQ(weapon.GetMaxStat(StatType::Damage), 10);
}

TEST_F(Weapons, ConfiguredAttackFollowsTheOwnersDamageAndProfilesGiveCritsAndSkills) {
    Agent& hero = SpawnUnit(combattest::Hero);
    hero.SetBaseStat(StatType::Damage, 40);
    auto* weapon = marlow::Spawn(WeaponPath, glm::vec3(0))->Get<Weapon>();
    // With 10 as the fifth argument the damage follows the owner's, and the weapon's own 10 no
    // longer counts by itself.
    weapon->Init(10, 1, 1, &hero, 10, 0);
    EXPECT_FLOAT_EQ(weapon->GetMaxStat(StatType::Damage), 100); // 40 / 4 x 10
    // The modifier lifts the hero from 40 to 80, and 80 / 4 x 10 = 200. There is no second Init,
    // so the weapon has to follow its owner's damage as it changes.
    hero.AddModifier(StatType::Damage, 40);
    EXPECT_FLOAT_EQ(weapon->GetMaxStat(StatType::Damage), 200);

    weapon->ApplyCombatProfile("Bat");
    EXPECT_FLOAT_EQ(weapon->GetMaxStat(StatType::CritChance), 1);
    EXPECT_FLOAT_EQ(weapon->GetMaxStat(StatType::CritDamage), 1.5f); // 0 in the profile's place reads as 1.5
    EXPECT_EQ(weapon->CombatSkill, marlow::WeaponSkillConfigRegistry::GetSkill("Smash"));
    // An unknown profile falls back to the base skill. It neither keeps the Bat's Smash nor leaves
    // the skill null, which the next line would trip over.
    weapon->ApplyCombatProfile("NoSuchWeapon");
    EXPECT_EQ(weapon->CombatSkill->DisplayName, "Base");

    weapon->VisualWeapon = {"a.svg", "b.svg", "c.svg"};
    // Levels count from 1, and both ends are clamped: 0 shows the first picture like 1, and 9
    // shows the last of the three.
    for (auto [level, picture] : {std::pair{0, "a.svg"}, {1, "a.svg"}, {2, "b.svg"}, {9, "c.svg"}}) {
        weapon->SetVisual(level);
        EXPECT_EQ(weapon->CurrentVisual(), picture) << level;
    }
    // With an empty list there is nothing to clamp to, so level 1 must give an empty name and not
    // index into the list.
    weapon->VisualWeapon.clear();
    weapon->SetVisual(1);
    EXPECT_EQ(weapon->CurrentVisual(), "") << "no pictures, no picture";
}

TEST_F(Weapons, AShotgunHitsItsTargetAndBothNeighbours) {
    Weapon& shotgun = SpawnWeapon(nullptr, "Shotgun", 20);
    // From (2, 0, -5) the enemy at x = 2 is 5 away and those at x = 1 and x = 3 about 5.1, so the
    // target is decided by distance and not by the order of the participants. Line leaves the
    // weapon where it stands.
    shotgun.GetNode().SetWorldPosition({2.0f, 0, -5});
    auto battle = Line(shotgun, 5);
    marlow::WeaponAttackExecutor::Execute(&shotgun, &battle, true, true, nullptr);
    // The nearest (x = 2) takes the full hit, x = 1 and x = 3 half; the ends nothing.
    EXPECT_FLOAT_EQ(Lost(battle.Participants[2]), 20);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[1]), 10);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[3]), 10);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[4]), 0);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[5]), 0);
}

// The result starts with the primary, then takes neighbours in turn from the left and the right,
// one step further out each time. When one side has run out, the other supplies the rest.
TEST_F(Weapons, SplashNeighboursAlternateOutwardAndFillFromTheOpenSide) {
    Weapon& shotgun = SpawnWeapon(nullptr, "Shotgun");
    auto battle = Line(shotgun, 4);
    // Turns indices into the unit pointers that GetSplashTargets returns. As the vectors are
    // compared whole, the order of the targets is tested as well as their choice.
    auto units = [&](std::initializer_list<int> indices) {
        std::vector<UnitBase*> out;
        for (int i : indices)
            out.push_back(battle.Participants[static_cast<size_t>(i)].Get());
        return out;
    };
    struct Case {
        int primary, neighbours;
        std::vector<int> expected;
    };
    // Primary 3 with two neighbours gives 3, 2, 4, the left one first. Primary 1 has nobody to its
    // left and takes 2 and 3, and primary 4 takes 3 and 2. Asking for five around 2 returns just
    // the three there are, and asking for none leaves the primary alone.
    for (const Case& c : {Case{1, 2, {1, 2, 3}}, Case{3, 2, {3, 2, 4}}, Case{4, 2, {4, 3, 2}}, Case{2, 5, {2, 1, 3, 4}},
                          Case{2, 0, {2}}}) {
        std::vector<UnitBase*> expected;
        for (int i : c.expected)
            expected.push_back(units({i})[0]);
        EXPECT_EQ(marlow::WeaponTargetHelper::GetSplashTargets(
                      &battle, &shotgun, battle.Participants[static_cast<size_t>(c.primary)].Get(), c.neighbours),
                  expected)
            << "primary " << c.primary << " neighbours " << c.neighbours;
    }
}

TEST_F(Weapons, AnSmgFiresItsBurstSpacedInGameTime) {
    Weapon& smg = SpawnWeapon(nullptr, "SMG", 5);
    auto battle = Line(smg, 2);
    int shots = 0;
    // The routine is handed the address of the local battle and a callback that refers to shots,
    // so both must stay alive until the third shot has been fired.
    smg.StartRoutine(marlow::WeaponAttackExecutor::CoExecute(
        engine::Ref<Weapon>(smg), &battle, true, true, [&] { ++shots; }, nullptr));
    // The first shot leaves as the routine starts, before any frame has passed. The interval of
    // 0.15 lies between shots and not ahead of the first.
    EXPECT_EQ(shots, 1);
    // After 0.1 the interval is not yet over. At 0.2 the second shot is out, and the jump to 0.4
    // leaves time for the third, even if its wait is counted from the frame that fired the second.
    Frame(0.1);
    EXPECT_EQ(shots, 1);
    Frame(0.1);
    EXPECT_EQ(shots, 2);
    Frame(0.2);
    EXPECT_EQ(shots, 3);
    // Each shot may pick either grunt, so only the sum is certain: 3 shots x 5 damage = 15.
    EXPECT_FLOAT_EQ(Lost(battle.Participants[1]) + Lost(battle.Participants[2]), 15);
}

TEST_F(Weapons, ABleedTicksAtEachTurnStartOfItsBearerThenRunsOut) {
    Weapon& knife = SpawnWeapon(nullptr, "Knife", 20);
    auto battle = Line(knife, 1);
    marlow::WeaponAttackExecutor::Execute(&knife, &battle, true, true, nullptr);
    UnitBase* grunt = battle.Participants[1].Get();
    marlow::StatusEffectController& effects = *grunt->Stats->StatusEffects;
    // The hit has to leave exactly one stack, or the ticks below would add up to something else.
    // Right after it only the hit's own 20 is lost, since the bleed waits for its bearer's turn.
    ASSERT_EQ(effects.CountActiveBloodStacks(), 1);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[1]), 20);
    // No battle is running turns here, so the test calls the turn start itself, once for each of
    // the two turns that Slash lasts.
    effects.ProcessTurnStart(grunt);
    effects.ProcessTurnStart(grunt);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[1]), 40); // two ticks of 10
    EXPECT_EQ(effects.CountActiveBloodStacks(), 0);
    // A third turn start shows that an expired bleed does no more damage; the loss stays at 20 + 2
    // x 10 = 40.
    effects.ProcessTurnStart(grunt);
    EXPECT_FLOAT_EQ(Lost(battle.Participants[1]), 40);
}

TEST_F(Weapons, AStunnedEnemySkipsItsTurns) {
    // The weapon acts twice for each turn of the grunt; with a stun on every crit the grunt never acts.
    for (auto [profile, heroHurt] : {std::pair{"Bat", false}, std::pair{"Pistol", true}}) {
        GroupUnit& heroes = Squad("A", {-0.5f, 0, 0}, {combattest::Hero});
        auto* hero = dynamic_cast<Agent*>(heroes.ListUnits()[0].Get());
        // The hero's own attack speed is taken out, so that the weapon's speed of 2 sets the pace
        // of its side.
        hero->SetBaseStat(StatType::SpeedAttack, 0);
        Weapon& weapon = SpawnWeapon(hero, profile, 5, 2);
        // Both weapons crit on every hit, so the rounds differ only in their skill: Smash stuns on
        // a crit and Shot does not. The pistol round is the control, which shows that an unstunned
        // grunt does hurt the hero.
        weapon.SetBaseStat(StatType::CritChance, 1);
        GroupUnit& grunts = Squad("B", {0.5f, 0, 0}, {combattest::Grunt});
        // Started this way, the battle is played to its end inside the call, so the hero's health
        // can be read on the next line.
        manager->StartBattle(&heroes, &grunts, nullptr, true, true);
        EXPECT_EQ(hero->GetCurStat(StatType::Health) < 200, heroHurt) << profile;
        // Both squads go before the next profile builds its own, so that the second round does not
        // meet units left over from the first.
        heroes.RemoveGroupUnit();
        grunts.RemoveGroupUnit();
        Frame();
    }
}

TEST_F(Weapons, ARivalsBattleElsewhereLeavesTheStunStateOfTheBossThePlayerFights) {
    GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    GroupUnit& bosses = Squad("Boss", {0.5f, 0, 0}, {combattest::Grunt});
    UnitBase* boss = bosses.ListUnits()[0].Get();
    // IsStunImmune and GetResistPercent are asked about this unit throughout, and it is made a
    // boss before anything stuns it.
    boss->UnitType = marlow::UnitType::Boss;
    // The fourth argument is false here, unlike in the other StartBattle calls, and the battle is
    // still running afterwards. The test needs that overlap: the rivals' battle must start and end
    // while this one goes on.
    auto shown = manager->StartBattle(&heroes, &bosses, nullptr, false, true);
    ASSERT_TRUE(shown->IsRunning());
    boss->Stats->StatusEffects->ApplyStun(1, false, boss, nullptr);
    ASSERT_TRUE(marlow::BattleStunMechanics::IsStunImmune(boss));

    GroupUnit& rivals = Squad("Rivals", {5, 0, 0}, {combattest::Hero});
    GroupUnit& others = Squad("Others", {6, 0, 0}, {combattest::Grunt});
    manager->StartBattle(&rivals, &others, nullptr, true, true); // starts and ends at once
    EXPECT_TRUE(marlow::BattleStunMechanics::IsStunImmune(boss));
    EXPECT_GT(marlow::BattleStunMechanics::GetResistPercent(boss), 0);
    // A forced stop leaves the bookkeeping; the boss's next battle starts it afresh.
    manager->StopAllBattles();
    boss->Stats->StatusEffects->ApplyStun(1, false, boss, nullptr);
    manager->StartBattle(&heroes, &bosses, nullptr, true, true);
    EXPECT_FALSE(marlow::BattleStunMechanics::IsStunImmune(boss));
}

TEST_F(Weapons, ABossStunnedInOneBattleStaysImmuneWhileAnotherBattleStartsOrEnds) {
    Agent& boss = SpawnUnit(combattest::Grunt);
    boss.UnitType = marlow::UnitType::Boss;
    Agent& other = SpawnUnit(combattest::Grunt);
    boss.Stats->StatusEffects->ApplyStun(1, false, &boss, nullptr);
    EXPECT_TRUE(marlow::BattleStunMechanics::IsStunImmune(&boss));
    // Reset with a list clears only the units in it, as a battle does for its own participants.
    // The boss is not listed, so its immunity and resistance must survive.
    marlow::BattleStunMechanics::Reset({engine::Ref<UnitBase>(other)});
    EXPECT_TRUE(marlow::BattleStunMechanics::IsStunImmune(&boss));
    // A single stun has raised the resistance to 1 - 0.2 x 0.5 = 0.9.
    EXPECT_FLOAT_EQ(marlow::BattleStunMechanics::GetResistPercent(&boss), 1 - 0.2f * 0.5f);
    // Landing an attack through a carried weapon lifts the immunity.
    Weapon& weapon = SpawnWeapon(&boss, "Pistol");
    // The call names the weapon and not the boss, so the immunity can only be found through the
    // weapon's owner.
    marlow::BattleStunMechanics::OnAttackLanded(&weapon);
    EXPECT_FALSE(marlow::BattleStunMechanics::IsStunImmune(&boss));
    // The immunity was already gone, but the resistance is kept apart from it and drops to 0 only
    // when the boss itself is in the list.
    marlow::BattleStunMechanics::Reset({engine::Ref<UnitBase>(boss)});
    EXPECT_FLOAT_EQ(marlow::BattleStunMechanics::GetResistPercent(&boss), 0);
}

TEST_F(Weapons, APerksPowerUpIsTheFirstWeaponPerkOfItsCodeAndNamesTheWeaponThatGainsIt) {
    auto catalogue = std::make_shared<marlow::ConfigDict<marlow::PowerUpConfig>>();
    // Every entry gets the same perk code and the same TargetBuff, so that only its type, its
    // beneficiaries and its place in the catalogue can decide. The returned pointer is owned by
    // the catalogue and is good only as long as that is.
    auto add = [&](const char* id, marlow::PowerUpType type, std::vector<std::string> beneficiaries) {
        auto config = std::make_shared<marlow::PowerUpConfig>();
        config->Id = id;
        config->PowerUpType = type;
        config->WeaponPerkCodeName = "ENV_ENEMY_SCALING";
        config->Beneficiaries = std::move(beneficiaries);
        config->TargetBuff = "Shotgun";
        (*catalogue)[id] = config;
        return config.get();
    };
    // The first entry has the code but is a player buff, so it must be passed over. Of the two
    // weapon perks, Scaling wins because it was added first; sorted by name, Later would come
    // before it.
    add("PlayerSide", marlow::PowerUpType::Buff_Player, {"Pistol"});
    const marlow::PowerUpConfig* everyWeapon = add("Scaling", marlow::PowerUpType::Buff_Weapon, {});
    add("Later", marlow::PowerUpType::Buff_Weapon, {"SMG"});
    marlow::ConfigManager::SetPowerUpConfig(catalogue);
    EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkConfig("ENV_ENEMY_SCALING"), everyWeapon)
        << "only a weapon perk counts, and the first one";
    EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkConfig(""), nullptr);
    // An empty list of beneficiaries means all weapons. That is also why the target id below is
    // empty although TargetBuff says Shotgun.
    EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkBeneficiariesScope("ENV_ENEMY_SCALING"), "all");
    EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkTargetWeaponId("ENV_ENEMY_SCALING"), "")
        << "a perk for every weapon names none";
    // With the catalogue gone the same code must find nothing, so no answer from before may be
    // kept and returned.
    marlow::ConfigManager::SetPowerUpConfig(nullptr);
    EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkConfig("ENV_ENEMY_SCALING"), nullptr);
}

TEST_F(Weapons, PerkValuesShapeChainsBurstsAndHitsOnBleedingTargets) {
    UsePerks({});
    Agent* hero = &SquadHero();
    Weapon& pistol = SpawnWeapon(hero, "Pistol");
    // The value is rounded to the nearest whole number with ties going to the even one: 2.5 gives
    // 2 but 3.5 gives 4. Rounding halves up would turn the first into 3.
    for (auto [value, chain] : {std::pair{2.5f, 2}, {3.5f, 4}, {1.4f, 1}, {0.0f, 0}}) {
        Perks["PISTOL_CRIT_CHAIN_SHOT"] = value;
        EXPECT_EQ(marlow::WeaponPerkPipeline::GetMaxCritChainShots(&pistol), chain) << value;
    }

    Agent& grunt = SpawnUnit(combattest::Grunt);
    // Two separate stacks are needed, because the vulnerability counts per stack.
    grunt.Stats->StatusEffects->ApplyBlood(1, 3, true, nullptr);
    grunt.Stats->StatusEffects->ApplyBlood(1, 3, true, nullptr);
    Perks["BLEED_VULNERABILITY"] = 0.2f;
    Perks["BLEED_CRIT_EXECUTE"] = 1.5f;
    // Two stacks at 0.2 each make 10 x (1 + 0.2 x 2) = 14. On a crit the execute perk multiplies
    // that again, 14 x 1.5 = 21.
    EXPECT_FLOAT_EQ(marlow::WeaponPerkPipeline::ApplyTargetDamageModifiers(&pistol, &grunt, 10, false), 14);
    EXPECT_FLOAT_EQ(marlow::WeaponPerkPipeline::ApplyTargetDamageModifiers(&pistol, &grunt, 10, true), 21);
    // The bleed perks reach the hero's own hits too.
    EXPECT_FLOAT_EQ(marlow::WeaponPerkPipeline::ApplyTargetDamageModifiers(hero, &grunt, 10, false), 14);
    // The weapon's line rounds a tie away from zero.
    engine::Log::ClearHistory();
    // 10.125 is exact in binary, so it is a true tie at two decimals: away from zero prints 10.13,
    // to even would print 10.12. The history was cleared first, so that an earlier line cannot
    // match.
    marlow::WeaponPerkPipeline::ApplyTargetDamageModifiers(&pistol, &grunt, 10.125f, false);
    bool logged = false;
    for (const auto& entry : engine::Log::History())
        logged |= entry.Message.find("target_damage_modifiers | target=") != std::string::npos &&
                  entry.Message.find("| damage 10.13->") != std::string::npos;
    EXPECT_TRUE(logged);

    Perks["SPRAY_RAMP_UP"] = 0.1f;
    marlow::SkillExecutionContext context =
        marlow::WeaponAttackExecutor::CreateContext(&pistol, nullptr, false, false, nullptr);
    // The context was made without a battle or a burst, so the loop fills in the shot counters by
    // hand. The index starts at 0, which gives the first shot no bonus and the four shots 1, 1.1,
    // 1.2 and 1.3.
    context.BurstShotTotal = 4;
    for (int i = 0; i < 4; ++i) {
        context.BurstShotIndex = i;
        EXPECT_FLOAT_EQ(marlow::WeaponPerkPipeline::GetBurstRampMultiplier(context), 1 + 0.1f * static_cast<float>(i));
    }
    // Burst of 3 shots with ramp-up 0.2 counts 3 + 0.2 x 2 x 3 x 0.5 hits.
    Perks["SPRAY_RAMP_UP"] = 0.2f;
    pistol.CombatSkill = marlow::WeaponSkillConfigRegistry::GetSkill("Burst");
    // The estimate agrees with the shots one by one: 1 + 1.2 + 1.4 = 3.6.
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetSkillHitSum(&pistol), 3.6f);
}

TEST_F(Weapons, CarryOverPerksLastOneAttackOrUntilTheNextAndCritSpeedUntilTheBattleEnds) {
    UsePerks({{"ABSORB_COUNTER", 0.1f}, {"HIT_COUNT_SPEED", 0.05f}});
    Agent* hero = &SquadHero();
    Weapon& first = SpawnWeapon(hero, "Pistol");
    Weapon& second = SpawnWeapon(hero, "Pistol");
    // The hits are taken before any weapon attacks, because the bonus is stored up on the hero and
    // spent by whichever weapon strikes first: 2 x 0.1 = 20 %.
    for (int i = 0; i < 2; ++i)
        hero->Stats->TakeDamage(marlow::StatAttack{.Damage = 5});
    auto battle = Line(first, 1);
    // Line puts only its own weapon on a side. The second one is not among the participants and
    // needs its team set here to have the grunt as its enemy.
    second.TeamID = marlow::TeamID::TeamA;
    const auto& grunt = battle.Participants[1];

    // The two absorbed hits make the first attack 20 % stronger, and that attack only.
    marlow::WeaponAttackExecutor::Execute(&first, &battle, true, true, nullptr);
    EXPECT_FLOAT_EQ(Lost(grunt), 12);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::DamagePercent), 0);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::SpeedAttackPercent), 0.05f); // one hit, until its next attack
    marlow::WeaponAttackExecutor::Execute(&second, &battle, true, true, nullptr);
    // 12 from the first attack and a plain 10 from the second, so nothing of the absorbed bonus
    // was left for the other weapon.
    EXPECT_FLOAT_EQ(Lost(grunt), 22);
    // Preparing the next attack is the step that drops the speed earned by the last one. Without
    // it the 0.05 would stay on and add up from attack to attack.
    marlow::WeaponPerkPipeline::PrepareWeaponAttack(&first);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::SpeedAttackPercent), 0);

    // The whole map is replaced, so the other two perks now read 0 and the speed measured below
    // comes from crits alone.
    Perks = {{"PISTOL_CRIT_SPEED_ON_CRIT", 0.1f}};
    first.SetBaseStat(StatType::CritChance, 1);
    first.OnBeginBattle(marlow::TeamID::TeamA);
    // The third argument is false only for these Execute calls, which are the ones that depend on
    // a crit from the weapon's own chance of 1. Two crits at 0.1 add up to 0.2.
    for (int i = 0; i < 2; ++i)
        marlow::WeaponAttackExecutor::Execute(&first, &battle, false, true, nullptr);
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::SpeedAttackPercent), 0.2f);
    // Unlike the hit count bonus, this one outlasts the single attack, so the end of the battle
    // has to take it off, or a reused weapon would bring it into the next one.
    first.OnEndBattle();
    EXPECT_FLOAT_EQ(first.GetMaxStat(StatType::SpeedAttackPercent), 0);
}

TEST_F(Weapons, AMissedSplashStillEndsItsAttackAndLetsTheAbsorbedBonusGo) {
    UsePerks({{"ABSORB_COUNTER", 0.1f}});
    Agent* hero = &SquadHero();
    Weapon& shotgun = SpawnWeapon(hero, "Shotgun");
    hero->Stats->TakeDamage(marlow::StatAttack{.Damage = 5});
    auto battle = Line(shotgun, 3);
    shotgun.SetBaseStat(StatType::MissChance, 1);
    // Read after the hero absorbed the hit but before the attack, so an equal value afterwards
    // means that the attack left no bonus behind.
    const float before = shotgun.GetMaxStat(StatType::DamagePercent);
    // The fourth argument is false only in this Execute call, the one that relies on the miss
    // chance of 1. A miss must still run the steps that close an attack.
    marlow::WeaponAttackExecutor::Execute(&shotgun, &battle, true, false, nullptr);
    for (size_t i = 1; i < battle.Participants.size(); ++i)
        EXPECT_FLOAT_EQ(Lost(battle.Participants[i]), 0) << "a miss hits nobody";
    EXPECT_FLOAT_EQ(shotgun.GetMaxStat(StatType::DamagePercent), before) << "the attack's bonus went with it";
}

TEST_F(Weapons, PowerEstimatesCountHitsCritsAndMisses) {
    Agent& grunt = SpawnUnit(combattest::Grunt); // damage 10, speed 1
    grunt.SetBaseStat(StatType::CritChance, 0.5f);
    grunt.SetBaseStat(StatType::CritDamage, 0); // counts as x1.5
    // Half of the hits crit for 1.5 times the damage: 10 x (1 + 0.5 x 0.5) = 12.5.
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetUnitOffense(&grunt), 12.5f);
    // Without an attack speed of its own a unit still acts once per turn in battle, and is counted so.
    grunt.SetBaseStat(StatType::SpeedAttack, 0);
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetUnitOffense(&grunt), 12.5f);
    // Raw DPS leaves crits out. The crit chance is still 0.5 here, yet the result is the plain 10
    // x 1.
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetRawDps(&grunt), 10);
    // Only a speed of 0 is read as 1. A smaller speed that is really set counts as it is, 10 x 0.5
    // = 5.
    grunt.SetBaseStat(StatType::SpeedAttack, 0.5f);
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetRawDps(&grunt), 5);
    // The factor is 1 minus the miss chance, held between 0 and 1, so a chance over 1 cannot make
    // the power negative and one below 0 cannot add to it.
    for (auto [miss, factor] : {std::pair{1.2f, 0.0f}, {-0.5f, 1.0f}, {0.25f, 0.75f}}) {
        grunt.SetBaseStat(StatType::MissChance, miss);
        EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetActionHitFactor(&grunt), factor) << miss;
    }
    // A missing weapon counts as one plain hit, so a product that uses this sum stays as it was.
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetSkillHitSum(nullptr), 1);
    Weapon& shotgun = SpawnWeapon(nullptr, "Shotgun");
    EXPECT_FLOAT_EQ(marlow::PlayerPowerCalculator::GetSkillHitSum(&shotgun), 2); // 1 + 0.5 x 2
}

TEST_F(Weapons, TheEquipmentProxyMirrorsItsSpeedOntoTheHeroAndTakesItOffWhenDisposed) {
    Agent& hero = SpawnUnit(combattest::Hero);
    auto* proxy = marlow::Spawn(WeaponPath, glm::vec3(0))->Get<Weapon>();
    hero.BindEquipmentWeapon(std::make_shared<marlow::EquipmentWeaponBehaviour>(
        &hero, proxy, marlow::EquipmentWeaponLoadout{"Pistol", "Burst"}, false));
    EXPECT_EQ(hero.EquipmentWeaponProxy(), proxy);
    EXPECT_EQ(proxy->CombatSkill, marlow::WeaponSkillConfigRegistry::GetSkill("Burst")); // the item's skill wins
    // The speed is put on the proxy but read from the hero, who has to receive every change and
    // lose it again when it is removed.
    proxy->ApplySpeedAttackPercentModifier(0.2f, "test");
    EXPECT_FLOAT_EQ(hero.GetMaxStat(StatType::SpeedAttackPercent), 0.2f);
    proxy->RemoveSpeedAttackPercentModifier(0.2f, "test");
    EXPECT_FLOAT_EQ(hero.GetMaxStat(StatType::SpeedAttackPercent), 0);
    proxy->ApplySpeedAttackPercentModifier(0.3f, "test");
    // The 0.3 is deliberately still on. Unbinding has to take it off, because the hero lives on
    // without the proxy and would otherwise keep the speed for good.
    hero.UnbindEquipmentWeapon();
    EXPECT_FLOAT_EQ(hero.GetMaxStat(StatType::SpeedAttackPercent), 0);
    EXPECT_EQ(hero.EquipmentWeaponProxy(), nullptr);
}

TEST(EquipmentWeaponPicks, AWeaponStatPickGoesOnTheGearWeaponOnlyWhenItNamesIt) {
    using marlow::PowerUpType;
    struct Case {
        PowerUpType Type;
        const char* Target;
        bool Applies;
    };
    // Both conditions must hold: the type is a weapon buff, alone or together with the player, and
    // the target is exactly this weapon. An empty target does not mean every weapon here, and
    // Buff_WeaponTarget is refused even with the right name.
    const Case cases[] = {
        {PowerUpType::Buff_Weapon, "Pistol", true},  {PowerUpType::Buff_PlayerAndWeapon, "Pistol", true},
        {PowerUpType::Buff_Weapon, "", false},       {PowerUpType::Buff_Weapon, "Rifle", false},
        {PowerUpType::Buff_Player, "Pistol", false}, {PowerUpType::Buff_WeaponTarget, "Pistol", false},
    };
    for (const Case& c : cases) {
        marlow::PowerUpConfig config;
        config.PowerUpType = c.Type;
        config.TargetBuff = c.Target;
        EXPECT_EQ(marlow::EquipmentWeaponBehaviour::AppliesTargetedStat(config, "Pistol"), c.Applies)
            << engine::EnumName(c.Type) << " aimed at '" << c.Target << "'";
    }
}

TEST_F(Weapons, TheHeroSkeletonGetsTheWeaponsSetWithFallbacksForWhatItLacks) {
    using marlow::HeroWeaponSpine;
    using marlow::SpineWeaponType;
    // The melee config is left at its defaults and must come out as the knife. A ranged one falls
    // back to the shotgun, and an animation type set in the config itself goes before both.
    marlow::ItemWeaponConfig ranged, melee, pistol;
    ranged.WeaponType = marlow::WeaponType::Ranged;
    pistol.SpineAttackAnim = SpineWeaponType::HandGun;
    EXPECT_EQ(HeroWeaponSpine::ResolveType(&ranged), SpineWeaponType::ShotGun_1);
    EXPECT_EQ(HeroWeaponSpine::ResolveType(&melee), SpineWeaponType::Knife);
    EXPECT_EQ(HeroWeaponSpine::ResolveType(&pistol), SpineWeaponType::HandGun);
    EXPECT_EQ(HeroWeaponSpine::GetSet(HeroWeaponSpine::ResolveType(nullptr)).Attack, "Attack_3");

    engine::RigDefinition rig;
    rig.Name = "Hero";
    // The rig has no Pistol_Run on purpose. Run must then fall back to the plain animation, while
    // the pistol's own Attack_5 is there and is used.
    for (const char* name : {"Idle", "Run", "Hit", "Attack_3", "Pistol_Idle", "Pistol_Hit", "Attack_5"})
        rig.Animations.push_back({.Name = name});
    rig.Skins.emplace_back("Weapon/Pistol");
    const marlow::HeroWeaponSpineSet set = HeroWeaponSpine::Resolve(&rig, SpineWeaponType::HandGun);
    EXPECT_EQ(set.WeaponSkin, "Weapon/Pistol");
    EXPECT_EQ(set.Run, "Run");
    EXPECT_EQ(set.Attack, "Attack_5");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "thiếu animation 'Pistol_Run', dùng 'Run'"));
    // The count is taken after the first warning. A second Resolve for the same rig and weapon
    // must add no line, or a hero whose skeleton lacks an animation would fill the log.
    const size_t logged = engine::Log::History().size();
    HeroWeaponSpine::Resolve(&rig, SpineWeaponType::HandGun);
    EXPECT_EQ(engine::Log::History().size(), logged) << "resolved once per skeleton and weapon";
}

TEST_F(Weapons, TheGearWeaponIsBuiltFromItsTemplateKeptForTheSameLoadoutAndAttacksWithTheHerosValues) {
    auto registry = std::make_shared<marlow::UnitLoaderSO>();
    registry->dicAgent["Shotgun"] = WeaponPath;
    marlow::UnitLoaderSO::SetInstance(registry);
    Agent& hero = SpawnUnit(combattest::Hero);
    hero.SetBaseStat(StatType::CritChance, 0.4f);
    hero.BindEquipmentWeapon(marlow::EquipmentWeaponLoadout{"Shotgun", "Burst"});
    // A Ref and not a plain pointer, because the test later asks it whether the weapon has been
    // destroyed.
    engine::Ref<Weapon> proxy(*hero.EquipmentWeaponProxy());
    EXPECT_EQ(proxy->GetNode().Name(), "Shotgun_EquipmentProxy");
    EXPECT_FALSE(proxy->GetNode().ActiveSelf());
    EXPECT_EQ(proxy->CombatSkill, marlow::WeaponSkillConfigRegistry::GetSkill("Burst"));
    hero.BindEquipmentWeapon(marlow::EquipmentWeaponLoadout{"Shotgun", "Burst"});
    EXPECT_EQ(hero.EquipmentWeaponProxy(), proxy.Get()) << "the same loadout keeps its proxy";

    marlow::BattleInstance battle;
    // This call brings the hero's stats over to the proxy, so it must come before they are read.
    // The Shotgun profile has a crit chance of 0, so the 0.4 can only be the hero's.
    ASSERT_TRUE(hero.EquipmentWeapon()->PrepareAttack(&battle));
    EXPECT_FLOAT_EQ(proxy->GetMaxStat(StatType::CritChance), 0.4f);
    EXPECT_FLOAT_EQ(proxy->GetMaxStat(StatType::Damage), 15);

    testsupport::AllowLoggedError("UnitLoaderSO: No unit found: Rifle");
    // Rifle is not in the registry. The failed bind must still let go of the old shotgun, so that
    // the hero does not go on attacking with gear it no longer wears.
    hero.BindEquipmentWeapon(marlow::EquipmentWeaponLoadout{"Rifle", ""});
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Không tìm thấy prefab Weapon 'Rifle'"));
    EXPECT_EQ(hero.EquipmentWeaponProxy(), nullptr);
    // Destruction is finished by the frame and not by the bind, so the Ref is checked only after
    // it.
    Frame();
    EXPECT_FALSE(proxy) << "the old proxy is destroyed";
    // The registry instance is global and is not reset by the fixture, so the test removes it
    // itself.
    marlow::UnitLoaderSO::SetInstance(nullptr);
}

TEST_F(Weapons, SkillEntriesPickTheirClassAndReadEffectsLeniently) {
    // The entries try the loose spellings: an unknown number or no type at all becomes
    // SingleTarget, names match in any case, and an effect may be given by its number. The
    // stacking flag reaches only the trigger that has an effect, here the crit.
    auto skills = marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(R"({
        "Seven": {"SkillType": 7},
        "Plain": {},
        "Stacked": {"OnCritEffect": "stun", "StackStatusEffects": true},
        "Numbered": {"SkillType": "burstrandom", "OnHitEffect": 1, "BurstShotCount": 0}
    })");
    // An ASSERT, because the lines below look entries up by name and dereference them at once.
    ASSERT_EQ(skills.size(), 4u);
    EXPECT_EQ(skills["Seven"]->SkillType, marlow::WeaponSkillType::SingleTarget);
    EXPECT_EQ(skills["Plain"]->SkillType, marlow::WeaponSkillType::SingleTarget);
    EXPECT_TRUE(skills["Stacked"]->StackOnCritEffect);
    EXPECT_FALSE(skills["Stacked"]->StackOnHitEffect);
    EXPECT_EQ(skills["Numbered"]->OnHitEffect, marlow::StatusEffectType::Blood);
    std::vector<std::string> issues;
    // Reading keeps a burst of 0 shots as it is written; only the validator objects. A config that
    // has merely been read may therefore still hold such a value.
    marlow::WeaponSkillConfigValidator::ValidateSkillParams("Numbered", skills["Numbered"].get(), issues);
    EXPECT_EQ(issues, std::vector<std::string>{"Skill 'Numbered': BurstShotCount must be >= 1."});

    testsupport::AllowLoggedError("[WeaponSkill] Failed to parse skill config JSON");
    // Broken JSON gives an empty dictionary and a logged error, not an exception, so a caller has
    // to tell the failure by what is missing.
    EXPECT_TRUE(marlow::WeaponSkillConfigDeserializer::DeserializeDictionary("{ nope").empty());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[WeaponSkill] Failed to parse skill config JSON"));
}

TEST_F(Weapons, ManySeededBattlesWithRandomWeaponsAndPerksEndWithFiniteHealth) {
    UsePerks({});
    const char* profiles[] = {"Pistol", "Shotgun", "SMG", "Knife", "Bat"};
    int unfinished = 0, nonFinite = 0;
    for (int seed = 0; seed < 300; ++seed) {
        // Seeding anew in each round makes its draws independent of how many the rounds before it
        // used up.
        engine::Random::Seed(static_cast<uint64_t>(seed));
        Perks.clear();
        // Each perk is in play in about 30 % of the rounds, with a value between 0 and 3. The map
        // is cleared first, so no perk carries over from the last round.
        for (std::string_view code : marlow::WeaponPerkCode::All)
            if (engine::Random::Value() < 0.3f) Perks[std::string(code)] = engine::Random::Range(0.0f, 3.0f);
        GroupUnit& a = Squad("A", {-0.5f, 0, 0}, {combattest::Hero, combattest::Grunt});
        GroupUnit& b = Squad("B", {0.5f, 0, 0}, {combattest::Grunt, combattest::Grunt, combattest::Grunt});
        for (GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits()) {
                auto* agent = dynamic_cast<Agent*>(member.Get());
                // Both sides get an owner, so the perks work for the enemy squad as well and can
                // meet each other in one battle.
                agent->SetPlayerInstanceOwner(squad);
                const int count = engine::Random::Range(0, 3);
                for (int i = 0; i < count; ++i) {
                    // The index is drawn from 0 to 4, as 5 would be past the end of the array.
                    // Damage and speed may come out at or close to 0, which is where a division
                    // would turn the health into infinity or NaN.
                    Weapon& weapon = SpawnWeapon(agent, profiles[engine::Random::Range(0, 5)],
                                                 engine::Random::Range(0.0f, 20.0f), engine::Random::Range(0.0f, 3.0f));
                    weapon.SetBaseStat(StatType::CritChance, engine::Random::Range(0.0f, 1.0f));
                }
            }
        bool ended = false;
        // The callback writes to the local flag, which is sound because the battle ends within
        // this call. A battle that stopped without reporting its end is counted as unfinished.
        manager->StartBattle(&a, &b, [&](marlow::BattleInstance&) { ended = true; }, true, true);
        unfinished += ended ? 0 : 1;
        // A member may be gone after the battle, so each Ref is tested before its health is read.
        for (GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits())
                if (member && !std::isfinite(member->GetCurStat(StatType::Health))) ++nonFinite;
        // Without this and the frame after it, the squads of 300 rounds would pile up in the
        // scene.
        a.RemoveGroupUnit();
        b.RemoveGroupUnit();
        Frame();
    }
    EXPECT_EQ(unfinished, 0);
    EXPECT_EQ(nonFinite, 0);
}

} // namespace
