// The gold farm's tuning: the bag, the loot pool, the layout and its three rooms, the boss that cannot die and how
// its attacks grow, the damage-to-gold rate, the power-ups it never offers and the theme it borrows.
#pragma once

#include <string>
#include <vector>

#include "combat/stats/stat.h"
#include "engine/json/record.h"
#include "rooms/power_up_type.h"

namespace marlow {

struct SideModeFarmGoldConfig {
    int32_t BagWidth = 4;
    int32_t BagHeight = 4;
    // The reward pool the run's loot pool is built from.
    std::string RewardPoolId = "PoolGenReward_FarmGold";
    int32_t WeaponCount = 3;
    // Fixed run weapons; when not empty they replace the draw.
    std::vector<std::string> LevelWeaponIds;
    std::string LayoutId = "SideMode_FarmGold";
    // Layout room ids; below 0: the first room at depth 1, at depth 2, and the deepest room.
    int32_t Room1Id = -1;
    int32_t Room2Id = -1;
    int32_t Room3Id = -1;
    int32_t Room1Exp = 100;
    int32_t Room2Exp = 100;
    std::string ImmortalEnemyId = "Enemy_Boss";
    // Not above 0 means 1.
    float ImmortalStatMultiplier = 1;
    // Damage of the boss's first attack; not above 0 means its own damage stat.
    float ImmortalBaseDamage = 0;
    float ImmortalDamageGrowth = 1;
    // From this attack on the boss's attacks kill outright; 0 or less never.
    int32_t ImmortalMaxAttacks = 100;
    // Gold per point of damage before the power correction.
    float GoldScale = 1;
    // 0 switches the power correction off.
    float GoldDamageExponent = 0;
    std::vector<std::string> ExcludedPowerUpIds;
    std::vector<PowerUpType> ExcludedPowerUpTypes{PowerUpType::Buff_BagCellGold};
    std::vector<StatType> ExcludedStatTypes{StatType::GoldValueItemBag, StatType::GoldValueMergedItems};
    int32_t MaxCoinsOnScreen = 25;
    std::string ThemeChapterId;
    int32_t ThemeLevelInChapter = 1;
    RECORD(BagWidth, BagHeight, RewardPoolId, WeaponCount, LevelWeaponIds, LayoutId, Room1Id, Room2Id, Room3Id,
           Room1Exp, Room2Exp, ImmortalEnemyId, ImmortalStatMultiplier, ImmortalBaseDamage, ImmortalDamageGrowth,
           ImmortalMaxAttacks, GoldScale, GoldDamageExponent, ExcludedPowerUpIds, ExcludedPowerUpTypes,
           ExcludedStatTypes, MaxCoinsOnScreen, ThemeChapterId, ThemeLevelInChapter)
};

// The gold farm's three formulas.
struct FarmGoldFormula {
    // goldScale (at least 0), corrected by (baseDamage / playerDamage) ^ damageExponent when both damages are known.
    static float GoldPerDamage(float goldScale, float damageExponent, float baseDamage, float playerDamage);
    // baseDamage (at least 0) times the attack number (at least 1) ^ growth.
    static float ImmortalAttackDamage(float baseDamage, float growth, int attackIndex);
    static bool IsExecuteAttack(int maxAttacks, int attackIndex) { return maxAttacks > 0 && attackIndex >= maxAttacks; }
};

} // namespace marlow
