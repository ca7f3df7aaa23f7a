// Power-up cards for the tests of the screens that deal them (the level-up pick and the sage's free skill): a plain
// stat boost of one rarity, and a catalogue of four common boosts that stays installed while it lives.
#pragma once

#include <memory>
#include <utility>

#include "foundation/config/config_helpers.h"
#include "foundation/config/config_manager.h"
#include "rooms/roguelike/power_up_config.h"

namespace marlow::testing {

inline std::shared_ptr<PowerUpConfig> Boost(Rarity rarity, StatType stat) {
    auto config = std::make_shared<PowerUpConfig>();
    config->PowerUpType = PowerUpType::Buff_Player;
    config->statType = stat;
    config->Weight = 10;
    config->Description = "More {#}.";
    auto tier = std::make_shared<PowerUpPerlevel>();
    tier->rarity = rarity;
    tier->value = 0.1f;
    config->powerUpPerlevelConfigs = {tier};
    return config;
}

// "Grit", "Edge", "Aim" and "Hide": one common boost each of health, damage, crit chance and armour.
class CommonPowerUps {
public:
    CommonPowerUps() {
        auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>();
        const std::pair<const char*, StatType> commons[] = {{"Grit", StatType::HealthPercent},
                                                            {"Edge", StatType::DamagePercent},
                                                            {"Aim", StatType::CritChance},
                                                            {"Hide", StatType::ArmorPercent}};
        for (auto [id, stat] : commons)
            (*catalogue)[id] = Boost(Rarity::Common, stat);
        ConfigManager::SetPowerUpConfig(catalogue);
    }
    ~CommonPowerUps() { ConfigManager::SetPowerUpConfig(nullptr); }
    CommonPowerUps(const CommonPowerUps&) = delete;
    CommonPowerUps& operator=(const CommonPowerUps&) = delete;
};

} // namespace marlow::testing
