// A run player with a hero leader, and a small power-up catalogue and level table set for the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../combat/combat_fixture.h"
#include "foundation/config/config_manager.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace roguelikeTest {

using marlow::PowerUpConfig;
using marlow::PowerUpPerlevel;
using marlow::PowerUpType;
using marlow::Rarity;

// Every call makes a separate tier, so a test can change one tier of a power-up without affecting
// the others. Arguments left out are zero.
inline std::shared_ptr<PowerUpPerlevel> Tier(Rarity rarity, float value, float value2 = 0, float threshold = 0) {
    auto tier = std::make_shared<PowerUpPerlevel>();
    tier->rarity = rarity;
    tier->value = value;
    tier->value2 = value2;
    tier->lowHpThresholdPercent = threshold;
    return tier;
}

// The default weight is positive because a weight of 0 keeps a power-up out of the pool. The
// position of a tier in `tiers` gives its level, counted from 1.
inline std::shared_ptr<PowerUpConfig> PowerUp(PowerUpType type, std::vector<std::shared_ptr<PowerUpPerlevel>> tiers,
                                              int weight = 10) {
    auto config = std::make_shared<PowerUpConfig>();
    config->PowerUpType = type;
    config->Weight = weight;
    config->powerUpPerlevelConfigs = std::move(tiers);
    return config;
}

class RoguelikeScene : public combattest::CombatScene {
protected:
    // The squad is initialised before the hero joins it. The tests read the hero's stats to see
    // what a pick did to the leader.
    RoguelikeScene() {
        auto& squad = world.ActiveScene().CreateNode("Player").Add<marlow::PlayerInstance>();
        player = &squad;
        hero = &SpawnUnit(combattest::Hero);
        squad.Init();
        squad.AddNewTeamMember(&squad, hero);
    }
    // The config manager's settings are static and outlive the fixture, so they are cleared here
    // to keep one test's catalogue or level table from reaching the next.
    ~RoguelikeScene() override {
        marlow::ConfigManager::SetPowerUpConfig(nullptr);
        marlow::ConfigManager::SetLevelInBattleConfig(nullptr);
        marlow::ConfigManager::SetRoguelikeTierConfig(nullptr);
    }
    // Sets the catalogue and starts the player's run again so that every id has a stack.
    void Catalogue(std::vector<std::pair<std::string, std::shared_ptr<PowerUpConfig>>> entries) {
        auto catalogue = std::make_shared<marlow::ConfigDict<PowerUpConfig>>();
        // A repeated id overwrites the earlier entry, so the last one counts.
        for (auto& [id, config] : entries)
            (*catalogue)[id] = config;
        // The catalogue has to be in place before Init, which sets up the stacks from it. Calling
        // this again in a test also drops the picks made so far.
        marlow::ConfigManager::SetPowerUpConfig(catalogue);
        Roguelike().Init();
    }
    // Replaces the whole table, one row for each need in the order given. Unlike Catalogue, it
    // does not start the run again.
    void Levels(std::vector<float> needs) {
        auto table = std::make_shared<marlow::LevelInBattleConfig>();
        for (float need : needs)
            table->XpLevels.push_back({false, 0, need});
        marlow::ConfigManager::SetLevelInBattleConfig(table);
    }
    marlow::RoguelikeSystem& Roguelike() { return *player->Roguelike(); }
    // Works on the map returned by the system, where indexing an id without an entry yields an
    // empty list. An unknown id and one never picked therefore look the same.
    std::vector<int> Applied(const std::string& id) { return Roguelike().CopyPowerUpAppliedTiers()[id]; }

    marlow::PlayerInstance* player = nullptr;
    marlow::Agent* hero = nullptr;
};

} // namespace roguelikeTest
