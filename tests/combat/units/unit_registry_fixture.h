// The combat scene with the unit registry filled the way the game fills it: a registry document naming the hero,
// the rival, the boss, two enemies and a knife, their templates, and their definitions read from a definitions folder.
#pragma once

#include <memory>

#include "combat/combat_fixture.h"
#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "combat/units/player.h"
#include "combat/units/player_ai.h"
#include "combat/units/unit_loader_so.h"
#include "combat/units/unit_manager.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "foundation/config/config_helpers.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "support/temp_resources.h"

namespace combattest {

// A figure with the four battle animations, the two hero skins and one weapon skin.
inline std::shared_ptr<engine::RigDefinition> TestRig() {
    auto rig = std::make_shared<engine::RigDefinition>();
    rig->Name = "test_figure";
    rig->Parts.push_back(engine::RigPart{.Name = "root"});
    // Parent is an index into Parts, so "root" has to be pushed first for 0 to mean it.
    rig->Parts.push_back(engine::RigPart{.Name = "weapon", .Parent = 0});
    // Idle and Run loop, while Hit and Attack_3 play once and end. The 0.6 s of Attack_3 is a
    // number the weapon layout test reads back as the remaining attack time, so changing it here
    // breaks that check.
    const struct {
        const char* name;
        float seconds;
        bool loop;
    } animations[] = {{"Idle", 1, true}, {"Run", 0.5f, true}, {"Hit", 0.3f, false}, {"Attack_3", 0.6f, false}};
    for (const auto& a : animations)
        rig->Animations.push_back(engine::RigAnimation{.Name = a.name, .Duration = a.seconds, .Loop = a.loop});
    // The prefix decides the part a picture hangs on: "Weapon/Pistol" goes to "weapon", while
    // "H_01" and "H_02" go to "root". A skin with another prefix would land on "root" too.
    for (const char* name : {"H_01", "H_02", "Weapon/Pistol"}) {
        engine::RigSkin skin{name};
        skin.Set(std::string(name).starts_with("Weapon") ? "weapon" : "root",
                 engine::RigPicture{.Path = std::string("rigs/test/") + name, .Size = {10, 10}});
        rig->Skins.push_back(std::move(skin));
    }
    rig->Finish();
    return rig;
}

// The rig is built on the first call and then shared by every figure for the rest of the run, so a
// test that altered it would alter the other units' figures as well.
inline void AddFigure(engine::Node& root) {
    static const std::shared_ptr<engine::RigDefinition> rig = TestRig();
    root.AddChild("Model").Add<engine::RigPlayer>().SetRig(rig);
}

class RegistryScene : public CombatScene {
protected:
    RegistryScene() {
        // Registration runs again for every test that builds this scene, with the same paths and
        // the same builders.
        RegisterTemplates();
        // Maps a unit id to the path of its template. "Unbuilt" is listed on purpose with a path
        // that RegisterTemplates does not cover, so that a spawn can fail after its id has been
        // found.
        resources.Write("UnitLoaderSO.json", R"({"dicAgent": {
            "Agent_Guard": "Test/Units/Agent_Guard", "Player_AI_1": "Test/Units/Player_AI_1",
            "Enemy_Boss": "Test/Units/Enemy_Boss", "Enemy_Test_Brute": "Test/Units/Enemy_Test_Brute",
            "Enemy_Test_Rat": "Test/Units/Enemy_Test_Rat", "Knife": "Test/Units/Knife",
            "Unbuilt": "Test/Units/NoSuchTemplate"}})");
        // The hero's stats of 1 are easy to tell from profile values, which replace them when a
        // profile exists. The rival's CritChance of 0.1 has to stay above 0, because a test
        // expects it to show through when the profile has none.
        resources.Write("Configs/AgentConfig/heroes.json", R"({
            "Agent_Guard": {"Exp": 0, "Stats": {"Health": 1, "Damage": 1, "SpeedAttack": 1}},
            "Player_AI_1": {"Exp": 40, "Stats": {"Health": 300, "Damage": 20, "SpeedAttack": 1, "CritChance": 0.1}}})");
        // A second file in the same folder makes the definitions depend on merging. No id occurs
        // in both files, so the order of reading does not matter.
        resources.Write("Configs/AgentConfig/enemies.json", R"({
            "Enemy_Test_Brute": {"Exp": 12, "Stats": {"Health": 90, "Damage": 9, "SpeedAttack": 0.8, "Armor": 2}},
            "Enemy_Test_Rat": {"Exp": 5, "Stats": {"Health": 30, "Damage": 4, "SpeedAttack": 1.6}},
            "Enemy_Boss": {"Exp": 100, "Stats": {"Health": 900, "Damage": 30, "SpeedAttack": 0.7}}})");
        // The folder is read here, so both definition files must have been written before this
        // call.
        marlow::ConfigManager::SetAgnetConfigs(
            marlow::ConfigHelpers<marlow::AgentConfig>::ReadDictFolderMergeFiles<marlow::AgentConfig>("AgentConfig"));
        // Drops a loader left by an earlier test, which would answer from that test's registry
        // document instead of the one written above.
        marlow::UnitLoaderSO::SetInstance(nullptr);
    }
    // The instances are static and would outlive the scene. This body runs before the base class
    // releases the world, so the pointers are cleared while the manager they name still exists.
    // The game manager is cleared only if Profile set it.
    ~RegistryScene() override {
        marlow::UnitLoaderSO::SetInstance(nullptr);
        if (game) marlow::GameManager::SetInstance(nullptr);
    }

    static void RegisterTemplates() {
        engine::World::RegisterTemplate("Test/Units/Agent_Guard", [](engine::Node& root) {
            auto& hero = root.Add<marlow::Player>();
            hero.UnitID = "Agent_Guard";
            hero.Radius = 0.15f;
            AddFigure(root);
            // Only the hero's template brings a weapon container; a test that hangs weapons on
            // another unit has to add one itself.
            hero.WeaponContainer = engine::Ref<engine::Node>(root.AddChild("WeaponContainer"));
            // Both actions sit on the hero's node, and the hero chooses between them at spawn by
            // the equipped weapon: melee with no weapon, shooting with a ranged one.
            auto& melee = root.Add<marlow::Action_MoveMelee>();
            melee.delayAttack = 0.3f;
            root.Add<marlow::Action_Shoot>();
        });
        engine::World::RegisterTemplate("Test/Units/Player_AI_1", [](engine::Node& root) {
            auto& rival = root.Add<marlow::PlayerAI>();
            rival.UnitID = "Player_AI_1";
            rival.SmartAgent = true;
            rival.Radius = 0.15f;
            AddFigure(root);
        });
        engine::World::RegisterTemplate("Test/Units/Enemy_Boss", [](engine::Node& root) {
            auto& boss = root.Add<marlow::Boss>();
            boss.UnitID = "Enemy_Boss";
            boss.Radius = 0.15f;
            AddFigure(root);
        });
        // The lambda copies the pointer, not the loop variable. It points to a string literal, so
        // it is still valid when a template is built long after the loop has ended.
        for (const char* id : {"Enemy_Test_Brute", "Enemy_Test_Rat"})
            engine::World::RegisterTemplate(std::string("Test/Units/") + id, [id](engine::Node& root) {
                auto& enemy = root.Add<marlow::Enemy>();
                enemy.UnitID = id;
                enemy.Radius = 0.15f;
                AddFigure(root);
            });
        engine::World::RegisterTemplate("Test/Units/Knife", [](engine::Node& root) {
            auto& knife = root.Add<marlow::Weapon>();
            knife.UnitID = "Knife";
            root.AddChild(marlow::Weapon::IdlePivotName);
        });
    }

    // A profile with these stats, reached through the game manager as in the game.
    marlow::PlayerModel& Profile(float health, float damage, float speedAttack, float critChance) {
        // Call this before spawning: hero and rival take their numbers from the profile at spawn,
        // and a later change reaches only units spawned after it.
        gameNode = &world.ActiveScene().CreateNode("Game");
        gameNode->SetActive(false); // only the profile is wanted, not the start-up
        game = &gameNode->Add<marlow::GameManager>();
        game->SetPlayerModel(std::make_unique<marlow::PlayerModel>(saving));
        // The model is already in place here, so whoever asks the instance for a profile finds
        // one.
        marlow::GameManager::SetInstance(game);
        marlow::BaseStats& stats = game->PlayerModel()->PlayerStats();
        stats.Health.SetBaseValue(health);
        stats.Damage.SetBaseValue(damage);
        stats.SpeedAttack.SetBaseValue(speedAttack);
        stats.CritChance.SetBaseValue(critChance);
        return *game->PlayerModel();
    }

    template <class T>
    T& Spawn(const char* id, float multiplier = 1) {
        // The multiplier scales health and damage only. A test that expects a refusal calls
        // SpawnAgent directly, because this helper returns a reference and has no way to hand back
        // null.
        T* unit = marlow::UnitManager::SpawnAgent<T>(id, glm::vec3(0), nullptr, multiplier);
        EXPECT_NE(unit, nullptr) << id;
        return *unit;
    }

    testsupport::TempResources resources;
    marlow::SavingSystem saving;
    engine::Node* gameNode = nullptr;
    // Null until Profile runs, which the destructor uses to tell whether there is an instance to
    // clear. The component belongs to gameNode and is not deleted here.
    marlow::GameManager* game = nullptr;
};

} // namespace combattest
