// The shipped units: every id of the unit registry builds a unit of its own kind with a definition, every figure
// loads with the animations the battle plays, and the hero with its definition stats wins the first rooms.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/combat_fixture.h"
#include "combat/templates/unit_templates.h"
#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "combat/units/player.h"
#include "combat/units/player_ai.h"
#include "combat/units/unit_loader_so.h"
#include "combat/units/unit_manager.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "engine/render/atlas.h"
#include "foundation/config/config_helpers.h"
#include "platform/resource_store.h"

namespace {

using marlow::UnitType;

// Sets up the shipped data for the tests below: real pictures and rigs, the unit templates and the
// AgentConfig definitions, with a UnitManager in the scene.
class ShippedUnits : public combattest::CombatScene {
protected:
    ShippedUnits() {
        // Figures and pictures come from the game's resource store, as the app sets them up.
        auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
        engine::render::PictureStore::Main().SetReader(read);
        engine::RigLibrary::Main().SetReader(read);
        marlow::RegisterUnitTemplates();
        marlow::ConfigManager::SetAgnetConfigs(
            marlow::ConfigHelpers<marlow::AgentConfig>::ReadDictFolderMergeFiles<marlow::AgentConfig>("AgentConfig"));
        // The loader instance is shared by the whole process, so it is cleared here and again in
        // the destructor; otherwise a registry from another test could be picked up.
        marlow::UnitLoaderSO::SetInstance(nullptr);
        world.ActiveScene().CreateNode("Units").Add<marlow::UnitManager>();
        Frame();
    }
    ~ShippedUnits() override { marlow::UnitLoaderSO::SetInstance(nullptr); }

    // Weapons and fighters share one registry, so an id counts as a weapon when a weapon template
    // carries it.
    static bool IsWeapon(const std::string& id) {
        for (const auto& weapon : marlow::WeaponTemplates())
            if (weapon.id == id) return true;
        return false;
    }
};

TEST_F(ShippedUnits, EveryRegistryIdBuildsItsUnitWithADefinition) {
    auto& registry = marlow::UnitLoaderSO::Instance();
    ASSERT_FALSE(registry.dicAgent.empty());
    int enemies = 0, bosses = 0, weapons = 0;
    for (const auto& [id, path] : registry.dicAgent) {
        SCOPED_TRACE(id);
        marlow::UnitBase* unit = registry.GetUnit(id);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->UnitID, id);
        // A weapon is done after this block: the definition, radius and turn-action checks below
        // are for fighters only.
        if (IsWeapon(id)) {
            auto* weapon = dynamic_cast<marlow::Weapon*>(unit);
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->VisualWeapon.size(), 6u);
            for (const auto& picture : weapon->VisualWeapon)
                EXPECT_TRUE(platform::ResourceStore::Main().Exists(picture)) << picture;
            ++weapons;
            continue;
        }
        // No default definition: a unit without one would stand with no health.
        auto config = marlow::AgentConfigExtension::GetAgentConfig(id);
        ASSERT_NE(config, nullptr);
        EXPECT_GT(config->Stats.at(marlow::StatType::Health), 0);
        EXPECT_GT(config->Stats.at(marlow::StatType::Damage), 0);
        EXPECT_GT(config->Stats.at(marlow::StatType::SpeedAttack), 0);
        EXPECT_NEAR(unit->Radius, 0.27f, 1e-6f);
        // Every fighter has a turn action and a figure tall enough to stand over its radius.
        EXPECT_TRUE(unit->GetNode().Get<marlow::Action_MoveMelee>() || unit->GetNode().Get<marlow::Action_Shoot>());
        EXPECT_GT(unit->Height, 0.5f);
        // A comparison adds 0 or 1, so a unit of another type, such as the main player, raises
        // neither count.
        enemies += unit->UnitType == UnitType::Enemy;
        bosses += unit->UnitType == UnitType::Boss;
    }
    EXPECT_EQ(dynamic_cast<marlow::Player*>(registry.GetUnit("Agent_Guard"))->UnitType, UnitType::MainPlayer);
    auto* rival = dynamic_cast<marlow::PlayerAI*>(registry.GetUnit("Player_AI_1"));
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(rival->SmartAgent);
    EXPECT_EQ(registry.GetUnit("Enemy_Boss")->UnitType, UnitType::Boss);
    // Enemies and bosses have lower bounds, so new ones can be added freely, while the weapon
    // count is exact: a ninth weapon in the registry fails here until the number is changed.
    EXPECT_GE(enemies, 15);
    EXPECT_GE(bosses, 5);
    EXPECT_EQ(weapons, 8);
}

TEST_F(ShippedUnits, EveryFigureHasTheBattleAnimationsAndItsPictures) {
    // A set, because enemies may share a rig and one check per path is enough. The hero's rig is
    // added by hand since the loop reads enemy templates only.
    std::set<std::string> rigs{"rigs/hero.json"};
    for (const auto& enemy : marlow::EnemyTemplates())
        rigs.insert(std::string(enemy.rig));
    for (const std::string& path : rigs) {
        SCOPED_TRACE(path);
        auto rig = engine::RigLibrary::Main().Get(path);
        ASSERT_NE(rig, nullptr);
        for (const char* clip : {"Idle", "Run", "Hit", "Attack_3"})
            EXPECT_NE(rig->FindAnimation(clip), nullptr) << clip;
        // A picture entry with an empty path is skipped; a path that is set has to exist in the
        // resource store.
        for (const auto& skin : rig->Skins)
            for (const auto& [part, picture] : skin.Pictures())
                if (!picture.Path.empty())
                    EXPECT_TRUE(platform::ResourceStore::Main().Exists(picture.Path)) << part << ": " << picture.Path;
    }
    auto hero = engine::RigLibrary::Main().Get("rigs/hero.json");
    ASSERT_NE(hero, nullptr);
    // HeroSkinHelper logs a warning and returns null or the plain body skin for a name it can't
    // find, so a missing skin is easy to overlook without this check.
    for (const char* skin :
         {"H_01", "H_02", "Weapon/Shotgun_1Hand", "Weapon/Shotgun_2Hand", "Weapon/Pistol", "Weapon/Dagger"})
        EXPECT_NE(hero->FindSkin(skin), nullptr) << skin;
    // Clip names are the weapon set plus a suffix, such as Pistol_Run, which makes twelve clips.
    for (const char* set : {"Shotgun_1Hand", "Shotgun_2Hand", "Pistol", "Dagger"})
        for (const char* clip : {"_Idle", "_Run", "_Hit"})
            EXPECT_NE(hero->FindAnimation(std::string(set) + clip), nullptr) << set << clip;
    for (const char* clip : {"Attack_1", "Attack_4", "Attack_5", "Attack_2"})
        EXPECT_NE(hero->FindAnimation(clip), nullptr) << clip;
}

// The first rooms of the campaign: the hero alone, on its definition stats and without any weapon, beats each
// theme's weak kind in a pair and the first chapter's whole trio.
TEST_F(ShippedUnits, TheHeroWinsTheFirstRooms) {
    const std::vector<std::vector<const char*>> rooms = {
        {"Enemy_Apartment_Rat", "Enemy_Apartment_Rat"},
        {"Enemy_Apartment_Rat", "Enemy_Apartment_Roach"},
        {"Enemy_Apartment_Rat", "Enemy_Apartment_Roach", "Enemy_Apartment_Blob"},
    };
    // Each room gets a new hero and new groups, so damage taken in one room doesn't weaken the
    // hero in the next.
    for (const auto& room : rooms) {
        auto& heroes = world.ActiveScene().CreateNode("Heroes").Add<marlow::GroupUnit>();
        heroes.AddNewTeamMember(nullptr, marlow::UnitManager::SpawnAgent<marlow::Agent>("Agent_Guard", glm::vec3(0)));
        auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<marlow::GroupUnit>();
        enemies.GetNode().SetWorldPosition({1, 0, 0});
        for (const char* id : room)
            enemies.AddNewTeamMember(nullptr, marlow::UnitManager::SpawnAgent<marlow::Agent>(id, glm::vec3(1, 0, 0)));
        // Starts as false, so a battle that never reports its end fails too. The value is read
        // right after StartBattle with no frame between, so the battle has to finish inside that
        // call; turn_action_test passes false as the first flag and steps frames instead.
        bool heroStands = false;
        manager->StartBattle(
            &heroes, &enemies,
            [&](marlow::BattleInstance& battle) {
                // One living member is enough, and an empty entry is passed over before its stats
                // are read.
                for (const auto& unit : battle.TeamA)
                    heroStands |= unit && !unit->Stats->isDead;
            },
            true, true);
        EXPECT_TRUE(heroStands) << room.size() << " enemies, the last " << room.back();
        heroes.GetNode().Destroy();
        enemies.GetNode().Destroy();
        Frame();
    }
}

} // namespace

// The hero shows sparks where it is struck, a bubble exactly while a battle shield holds, and hearts while resting.
TEST_F(ShippedUnits, TheHeroShowsItsHitShieldAndRestEffects) {
    auto* hero = marlow::UnitManager::SpawnAgent<marlow::Agent>("Agent_Guard", glm::vec3(0));
    ASSERT_NE(hero, nullptr);
    // Both visuals are used through their pointers below, so a missing one ends the test here.
    ASSERT_TRUE(hero->battleShieldFx && hero->restHealVisual);
    EXPECT_TRUE(platform::ResourceStore::Main().Exists("effects/shield_bubble.svg"));
    EXPECT_FALSE(hero->battleShieldFx->ActiveSelf());
    EXPECT_FALSE(hero->restHealVisual->ActiveSelf());

    hero->Stats->AddBattleShield(30, false);
    EXPECT_TRUE(hero->battleShieldFx->ActiveSelf());
    // The hit of 50 uses up the shield of 30, and the bubble must go in the same call, with no
    // frame run between.
    hero->Stats->TakeDamage(50, false, false, std::nullopt, nullptr);
    EXPECT_FALSE(hero->battleShieldFx->ActiveSelf()) << "the shield is used up";

    hero->SetRestHealVisualActive(true);
    EXPECT_TRUE(hero->restHealVisual->ActiveSelf());
    hero->SetRestHealVisualActive(false);
    EXPECT_FALSE(hero->restHealVisual->ActiveSelf());

    ASSERT_FALSE(hero->hitFX.empty());
    // Only checks that a template is registered under the name; no effect is spawned.
    EXPECT_TRUE(engine::World::HasTemplate(hero->hitFX));
}
