// The attack and attack speed a bag weapon would fight with, for the info panel and the squad's DPS estimate: the
// item's configured attack scaled by the owner's damage, raised by the profile's weapon stats, talents, roguelike
// power-ups, equipped gear and weapon-store rooms, and last by an Attack skill cell under it.
#pragma once

#include <optional>
#include <string>

#include "battlebag/bag_cell.h"

namespace marlow {

class BaseStats;
class BattleBagGrid;
class BattleBagItemData;
class BattleBagItemSO;
class PlayerInstance;

class BattleBagWeaponStatPreview {
public:
    // The preview attack and speed of a definition at a tier; both stay as configured when neither is above 0.
    static void Compute(const BattleBagItemSO* cfg, int itemLevel, PlayerInstance* player, float& attack,
                        float& attackSpeed);
    static void Compute(const BattleBagItemSO* cfg, int itemLevel, float& attack, float& attackSpeed) {
        Compute(cfg, itemLevel, nullptr, attack, attackSpeed);
    }
    // The same for a bag item, with the Attack skill cell of its footprint at the preview anchor (else its own
    // place in the grid) applied last.
    static void ComputeForItem(const BattleBagItemData* data, const BattleBagGrid* grid,
                               std::optional<BagCell> previewAnchor, int previewRotation, PlayerInstance* player,
                               float& attack, float& attackSpeed);
    static float GetDisplayAttack(const BattleBagItemSO* cfg, int itemLevel, PlayerInstance* player);
    static float GetDisplayAttackSpeed(const BattleBagItemSO* cfg, int itemLevel, PlayerInstance* player);
    static float GetDisplayAttackForItem(const BattleBagItemData* data, const BattleBagGrid* grid,
                                         std::optional<BagCell> previewAnchor, int previewRotation,
                                         PlayerInstance* player);
    // attackSpeed x 100 as "0.##" (1.5 shows as 150).
    static std::string FormatDisplaySpeed(float attackSpeed);
    // The given player, else the open pick popup's owner, else the open bag popup's, else the run's main player.
    static PlayerInstance* ResolvePlayer(PlayerInstance* player);
    // Fills a fresh stat set with the weapon's base values and the profile's weapon stats.
    static void BuildPreviewStats(BaseStats& stats, const BattleBagItemSO* cfg, PlayerInstance* player);
    static void ApplyTalentWeaponBuffs(BaseStats& stats);
    static void ApplyRoguelikeWeaponBuffs(BaseStats& stats, const BattleBagItemSO* cfg, int itemLevel,
                                          PlayerInstance* player);
    static void ApplyGearWeaponBuffs(BaseStats& stats, const BattleBagItemSO* cfg);
    static void ApplyWeaponStoreBuffs(BaseStats& stats, const BattleBagItemSO* cfg, PlayerInstance* player);
    static bool TryResolveSkillCellAnchor(const BattleBagItemData* data, const BattleBagGrid* grid,
                                          std::optional<BagCell> previewAnchor, int previewRotation, BagCell& anchor,
                                          int& rotation);
    // The weapon inventory id of a definition's config id, or empty.
    static std::string ResolveWeaponId(const BattleBagItemSO* cfg);
};

} // namespace marlow
