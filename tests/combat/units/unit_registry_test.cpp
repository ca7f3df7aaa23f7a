/*
 * Spawns units by id through UnitManager and checks what arrives: the right type, stats from the
 * definition or the profile, and a clean state when an object comes out of the pool again. The
 * fixture supplies templates, registry and definitions, and a test that needs a player profile
 * calls Profile before its first spawn. Despawn followed by Spawn returns the same object, which
 * the reuse checks rely on. One test goes further and lets the spawned units fight two whole
 * battles inside StartBattle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "items/config/item_config_manager.h"
#include "items/item_data.h"
#include "support/expect_log.h"
#include "unit_registry_fixture.h"

using marlow::StatType;

namespace {

class UnitRegistry : public combattest::RegistryScene {};

TEST_F(UnitRegistry, HandsOutEachKindByIdAndRefusesWhatItCannot) {
    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    EXPECT_EQ(hero.UnitType, marlow::UnitType::MainPlayer);
    auto& rival = Spawn<marlow::PlayerAI>("Player_AI_1");
    EXPECT_EQ(rival.UnitType, marlow::UnitType::PlayerOther);
    EXPECT_TRUE(rival.SmartAgent) << "a rival without it never chases the player";
    // With a multiplier of 2 the defined 900 health becomes 1800, while the attack speed of 0.7 is
    // left alone.
    auto& boss = Spawn<marlow::Boss>("Enemy_Boss", 2);
    EXPECT_EQ(boss.UnitType, marlow::UnitType::Boss);
    EXPECT_FLOAT_EQ(boss.GetMaxStat(StatType::Health), 1800) << "health and damage scaled by the spawn";
    EXPECT_FLOAT_EQ(boss.GetMaxStat(StatType::SpeedAttack), 0.7f) << "the rest as written";
    EXPECT_EQ(boss.ExpCombat, 100);
    EXPECT_EQ(Spawn<marlow::Enemy>("Enemy_Test_Rat").UnitType, marlow::UnitType::Enemy);

    // A weapon's template is no agent: refused without a word.
    EXPECT_EQ(marlow::UnitManager::SpawnAgent<marlow::Agent>("Knife", glm::vec3(0)), nullptr);
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Knife"));
    // The same id succeeds when asked for as a Weapon, which shows that the refusal above came
    // from the requested type and not from a missing entry.
    EXPECT_NE(marlow::UnitManager::SpawnAgent<marlow::Weapon>("Knife", glm::vec3(0)), nullptr);

    // Three ways to fail share one message: an id not in the registry, an empty id, and an id
    // whose template path has no builder. The id is appended as it stands, so the empty one leaves
    // the message ending in a space.
    const struct {
        const char* id;
        const char* logged;
    } refused[] = {{"Enemy_Nobody", "UnitLoaderSO: No unit found: Enemy_Nobody"},
                   {"", "UnitLoaderSO: No unit found: "},
                   {"Unbuilt", "UnitLoaderSO: No unit found: Unbuilt"}};
    for (const auto& c : refused) {
        EXPECT_EQ(marlow::UnitManager::SpawnAgent<marlow::UnitBase>(c.id, glm::vec3(0)), nullptr) << c.id;
        EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, c.logged)) << c.id;
    }
}

TEST_F(UnitRegistry, TheHeroTakesTheProfileAndTheRivalIsRolledAroundIt) {
    Profile(1000, 50, 1.2f, 0.25f);
    // A fixed seed makes the twenty rolls below the same on every run.
    engine::Random::Seed(7);
    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    EXPECT_FLOAT_EQ(hero.GetMaxStat(StatType::Health), 1000) << "the definition's values are replaced";
    EXPECT_FLOAT_EQ(hero.GetCurStat(StatType::Health), 1000);
    EXPECT_FLOAT_EQ(hero.GetMaxStat(StatType::Damage), 50);
    // The profile has no equipped items here, so this is the fallback choice; the other action on
    // the node has to be switched off with it.
    EXPECT_EQ(hero.TurnBase_Action.Get(), hero.GetNode().Get<marlow::Action_MoveMelee>())
        << "no weapon equipped: the melee action";
    EXPECT_FALSE(hero.GetNode().Get<marlow::Action_Shoot>()->Enabled());
    EXPECT_EQ(hero.skeletonAnimation->Skin().Name(), "H_01") << "the male skin without a profile choice";

    // The rival is rolled within 10% of the profile: 1000 health gives 900 to 1100, and a speed of
    // 1.2 gives 1.08 to 1.32. The small tolerance on speed absorbs float rounding at the ends of
    // the range.
    for (int i = 0; i < 20; ++i) {
        auto& rival = Spawn<marlow::PlayerAI>("Player_AI_1");
        const float health = rival.GetMaxStat(StatType::Health);
        EXPECT_GE(health, 900);
        EXPECT_LE(health, 1100);
        EXPECT_EQ(health, std::trunc(health)) << "health is a whole number";
        EXPECT_EQ(rival.GetCurStat(StatType::Health), health) << "full";
        const float speed = rival.GetMaxStat(StatType::SpeedAttack);
        EXPECT_GE(speed, 1.2f * 0.9f - 1e-5f);
        EXPECT_LE(speed, 1.2f * 1.1f + 1e-5f);
        EXPECT_EQ(rival.ExpCombat, 40) << "the rest of the definition stands";
        // Sends the rival back to the pool so that the next pass rolls a used object. A roll based
        // on the previous result instead of the profile could then drift out of the range.
        marlow::Despawn(rival.GetNode());
    }

    // A stat the profile lacks keeps the definition's value.
    game->PlayerModel()->PlayerStats().CritChance.SetBaseValue(0);
    // A profile value of 0 counts as lacking, so the result is exactly the defined 0.1 and not a
    // roll around zero.
    EXPECT_FLOAT_EQ(Spawn<marlow::PlayerAI>("Player_AI_1").GetMaxStat(StatType::CritChance), 0.1f);
}

TEST_F(UnitRegistry, AHeroARivalEnemiesAndABossFightToTheEndWithoutPresentation) {
    Profile(400, 30, 1.5f, 0.2f);
    // Spawns the units at the squad's own position and adds them in the order of the ids, so the
    // first one listed leads.
    auto squadOf = [&](const char* name, glm::vec3 at, std::initializer_list<const char*> ids) -> marlow::GroupUnit& {
        auto& squad = world.ActiveScene().CreateNode(name).Add<marlow::GroupUnit>();
        squad.GetNode().SetWorldPosition(at);
        for (const char* id : ids)
            squad.AddNewTeamMember(nullptr, marlow::UnitManager::SpawnAgent<marlow::UnitBase>(id, at));
        return squad;
    };
    auto& heroes = squadOf("Heroes", {-0.5f, 0, 0}, {"Agent_Guard"});
    auto& room = squadOf("Room", {0.5f, 0, 0}, {"Enemy_Test_Brute", "Enemy_Test_Rat", "Enemy_Test_Rat"});
    marlow::MainPlayerSquad::Set(&heroes);
    // Counted by reference across both battles, which is why the second one expects 2. A callback
    // fired twice would show up as well.
    int ended = 0;
    manager->StartBattle(&heroes, &room, [&](marlow::BattleInstance&) { ++ended; }, true, true);
    EXPECT_EQ(ended, 1) << "ends inside StartBattle";
    // The margin is wide. The room has 90 + 30 + 30 health, which lasts about 3.3 s at 45 a
    // second, and it deals about 9 x 0.8 + 2 x 4 x 1.6 = 20 a second, so the hero loses roughly 67
    // of 400 before armor and critical hits are counted.
    EXPECT_FALSE(heroes.Leader()->Stats->isDead) << "400 health and 45 a second beat 150 health";

    // Placed at z = 3, away from the first pair of squads at z = 0.
    auto& rivals = squadOf("Rivals", {-0.5f, 0, 3}, {"Player_AI_1"});
    auto& boss = squadOf("Boss", {0.5f, 0, 3}, {"Enemy_Boss"});
    manager->StartBattle(&rivals, &boss, [&](marlow::BattleInstance&) { ++ended; }, true, true);
    EXPECT_EQ(ended, 2);
    // The rival's stats are rolled and no seed is set here, so the test does not say who wins. It
    // only asks for exactly one survivor: two would mean the battle stopped early, none that both
    // sides fell.
    int alive = 0;
    for (marlow::GroupUnit* squad : {&rivals, &boss})
        for (const auto& unit : squad->ListUnits())
            if (unit && !unit->Stats->isDead) {
                ++alive;
                EXPECT_TRUE(std::isfinite(unit->GetCurStat(StatType::Health)));
            }
    EXPECT_EQ(alive, 1) << "one side stands";
}

TEST_F(UnitRegistry, AReusedUnitStartsCleanAndWithoutTheWeaponsItCarried) {
    auto& boss = Spawn<marlow::Boss>("Enemy_Boss");
    // What a side-mode run leaves on the object.
    boss.Stats->IsImmortal = true;
    boss.Stats->AddBattleShield(50, false);
    boss.AddModifier(StatType::Damage, 7);
    boss.AddModifier(StatType::DamagePercentBelow30HPPercent, 0.4f);
    // 10 of 900 health is far below the 30% mark of 270, so the conditional damage buff is
    // applied. The assertion below makes sure there is a buff to clean up.
    boss.Stats->Health.SetCurrentValue(10);
    ASSERT_TRUE(boss.Stats->isBuffDMGBelow30HP);
    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    auto& knife = Spawn<marlow::Weapon>("Knife");
    hero.AddWeapon(knife);
    ASSERT_EQ(hero.GetListWeapons().size(), 1u);
    // The hero is despawned with the knife still in its list, so the knife's own return to the
    // pool has to follow from the hero's.
    marlow::Despawn(boss.GetNode());
    marlow::Despawn(hero.GetNode());

    auto& again = Spawn<marlow::Boss>("Enemy_Boss");
    // Without this identity the checks below would pass on a fresh object and prove nothing about
    // cleaning up.
    ASSERT_EQ(&again, &boss) << "the pool hands back the same object";
    EXPECT_FALSE(again.Stats->IsImmortal) << "killable in the next run";
    EXPECT_FLOAT_EQ(again.Stats->RuntimeCombatData.BattleShield, 0);
    EXPECT_FALSE(again.Stats->isBuffDMGBelow30HP);
    EXPECT_FLOAT_EQ(again.Stats->appliedBelow30HPDamageBuff, 0);
    // Back to the defined 30, so neither the flat 7 nor the low-health percentage has survived.
    EXPECT_FLOAT_EQ(again.GetMaxStat(StatType::Damage), 30);
    EXPECT_FLOAT_EQ(again.GetCurStat(StatType::Health), 900);

    auto& heroAgain = Spawn<marlow::Player>("Agent_Guard");
    ASSERT_EQ(&heroAgain, &hero);
    EXPECT_TRUE(heroAgain.GetListWeapons().empty());
    EXPECT_FALSE(knife.GetNode().ActiveSelf()) << "the weapon went back to its pool";
    EXPECT_EQ(&Spawn<marlow::Weapon>("Knife"), &knife);
}

TEST_F(UnitRegistry, TheEquippedWeaponPicksTheHerosTurnActionOncePerSpawn) {
    marlow::GearItemsConfig gear;
    // Two weapons that differ in type: the ranged one carries the hand gun animation set, the
    // melee one carries none.
    for (const auto& [code, type] :
         {std::pair{"Gun_Test", marlow::WeaponType::Ranged}, std::pair{"Bat_Test", marlow::WeaponType::Melee}}) {
        auto weapon = std::make_shared<marlow::ItemWeaponConfig>();
        weapon->CodeItem = code;
        weapon->EquipmentType = marlow::EquipmentType::Weapon;
        weapon->WeaponType = type;
        weapon->SpineAttackAnim =
            type == marlow::WeaponType::Ranged ? marlow::SpineWeaponType::HandGun : marlow::SpineWeaponType::None;
        // The key must equal the code given to ItemData below, since the equipped item names its
        // config by that code.
        gear[code] = weapon;
    }
    // The item configs are global, so they are filled before the hero spawns and cleared at the
    // end to keep them out of other tests.
    marlow::ItemConfigManager::Init({}, gear);
    // A reference into the live profile, so the later assignments change what the next spawn sees
    // without another call to Profile.
    auto& equipped = Profile(100, 10, 1, 0).playerData.EquippedItems;
    equipped[marlow::EquipmentType::Weapon] = std::make_shared<marlow::ItemData>("Gun_Test");

    auto& hero = Spawn<marlow::Player>("Agent_Guard");
    auto* shoot = hero.GetNode().Get<marlow::Action_Shoot>();
    auto* melee = hero.GetNode().Get<marlow::Action_MoveMelee>();
    EXPECT_EQ(hero.TurnBase_Action.Get(), shoot) << "a ranged weapon shoots";
    EXPECT_FALSE(melee->Enabled());
    EXPECT_EQ(hero.SpineWeapon(), marlow::SpineWeaponType::HandGun);

    equipped[marlow::EquipmentType::Weapon] = std::make_shared<marlow::ItemData>("Bat_Test");
    // Init alone keeps the earlier choice of action; it takes a despawn and a new spawn to choose
    // again.
    hero.Init(1);
    EXPECT_EQ(hero.TurnBase_Action.Get(), shoot) << "a change of equipment waits for the next spawn";
    marlow::Despawn(hero.GetNode());
    auto& again = Spawn<marlow::Player>("Agent_Guard");
    // Being the same object also keeps the shoot and melee pointers taken above usable for the
    // checks that follow.
    ASSERT_EQ(&again, &hero);
    EXPECT_EQ(again.TurnBase_Action.Get(), melee);
    EXPECT_TRUE(melee->Enabled());
    EXPECT_FALSE(shoot->Enabled());
    marlow::ItemConfigManager::Clear();
}

} // namespace
