// One weapon attack in progress, handed to the skill, the perks, the status effects and the hit notifications.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/object.h"

namespace marlow {

class Weapon;
class BattleInstance;
class SeededRandom;
struct WeaponPerkBattleState;

struct SkillExecutionContext {
    engine::Ref<marlow::Weapon> Weapon;
    BattleInstance* Battle = nullptr;
    bool SuppressCrit = false;
    bool SuppressMiss = false;
    // When set, the attack's random choices use it; battles never set it.
    SeededRandom* Rng = nullptr;
    int BurstShotIndex = 0;
    // 0 outside bursts.
    int BurstShotTotal = 0;
    // Perk values that replace the player's.
    std::optional<std::map<std::string, float>> OverridePerkValues;
    // A state that replaces the player's.
    WeaponPerkBattleState* PerkBattleState = nullptr;
};

} // namespace marlow
