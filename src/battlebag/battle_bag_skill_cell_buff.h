// Skill cells: an Attack cell multiplies the attack of a bag weapon lying on it, a Gold cell the coin value of an
// item lying on it. Only the first cell of a type in an item's footprint counts, with its own multiplier (at least
// 1); Attack and Gold act independently.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "battlebag/battle_bag_item_data.h"

namespace engine {
class Component;
class Node;
} // namespace engine

namespace marlow {

class BattleBagGrid;
class UI_BattleBagBuffValueText;
class UI_BattleBagGridView;
enum class PowerUpType : int32_t;
using BagOwner = engine::Component;

class BattleBagSkillCellBuff {
public:
    static SkillCellBuffType FromPowerUpType(PowerUpType type);
    // The item names a weapon unit of the unit registry.
    static bool IsBagWeapon(const BattleBagItemData* entry);
    static std::vector<BagCell> GetFootprintCellsAt(const BattleBagItemData* item, BagCell anchor, int rotation);
    static bool FootprintOverlapsBuffAtAnchor(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                              int rotation, SkillCellBuffType buffType);
    static bool ItemFootprintOverlapsBuff(const BattleBagGrid* grid, const BattleBagItemData* item,
                                          SkillCellBuffType buffType);
    static float GetSingleBuffCellMultiplier(const BattleBagGrid* grid, const std::vector<BagCell>& footprint,
                                             SkillCellBuffType buffType);
    static float GetMultiplierForOverlappingCell(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                 SkillCellBuffType buffType);
    // The definition's attack, times the first Attack cell's multiplier for a bag weapon on one.
    static float GetBagAttackWithSkillCell(const BattleBagGrid* grid, const BattleBagItemData* entry);
    static float GetEffectiveAttack(const BattleBagGrid* grid, const BattleBagItemData* entry, const BagOwner* owner);
    static float GetPreviewAttack(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                  int rotation, std::optional<float> baseAttack = std::nullopt);
    static bool ShouldApplyGoldSkillCell(const BattleBagGrid* grid, const BattleBagItemData* item);
    static int ApplyGoldSkillCellToValue(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                         int rotation, int value);
    static int GetEffectiveCoinValue(const BattleBagGrid* grid, const BattleBagItemData* item,
                                     int baseWithNeighborBoosts);
};

// The floating "+100%" texts shown when an item lands on a skill cell or a skill cell appears under an item.
class BattleBagSkillCellBuffFeedback {
public:
    // (multiplier - 1) x 100 of the first cell of the type under the footprint, rounded half to even; 0 without one.
    static int GetBuffPercentAt(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor, int rotation,
                                SkillCellBuffType buffType);
    static int GetBuffPercentDelta(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell fromAnchor,
                                   BagCell toAnchor, int rotation, SkillCellBuffType buffType, bool fromWasOnGrid,
                                   bool toWasOnGrid);
    static std::string FormatPercentDelta(int delta, const std::string& spriteName);
    // The first footprint cell of the type, or (-1, -1).
    static BagCell GetFirstOverlappingBuffCell(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                               int rotation, SkillCellBuffType buffType);
    static BagCell ResolveFeedbackBuffCell(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell fromAnchor,
                                           BagCell toAnchor, int rotation, SkillCellBuffType buffType,
                                           bool fromWasOnGrid, bool toWasOnGrid, bool gaining);

    // The view side (in battlebag/view): texts in the value-up colour under the popup layer's root, spawned from the
    // pooled text template. Losses and missing grids, items, templates or hit cells show nothing.
    static void ShowPlacementDelta(const UI_BattleBagGridView* gridView, const std::string& textTemplate,
                                   const BattleBagItemData* item, BagCell fromAnchor, BagCell toAnchor, int rotation,
                                   bool fromWasOnGrid, bool toWasOnGrid, std::optional<glm::vec3> itemWorldPosition);
    static void ShowBuffAppearanceFeedback(const UI_BattleBagGridView* gridView, const std::string& textTemplate,
                                           const BattleBagItemData* item, SkillCellBuffType buffType, BagCell cell);
    static std::optional<glm::vec3> TryResolveSpawnWorldPosition(const UI_BattleBagGridView* gridView,
                                                                 const BattleBagItemData* item, BagCell fromAnchor,
                                                                 BagCell toAnchor, int rotation, bool fromWasOnGrid,
                                                                 bool toWasOnGrid,
                                                                 std::optional<glm::vec3> itemWorldPosition,
                                                                 SkillCellBuffType buffType, bool gaining);
    static std::optional<glm::vec3> TryGetSpawnWorldPosition(const UI_BattleBagGridView* gridView, BagCell gridPos);
    static std::optional<glm::vec3> TryGetFootprintWorldCenter(const UI_BattleBagGridView* gridView,
                                                               const BattleBagItemData* item, BagCell anchor,
                                                               int rotation);
    static UI_BattleBagBuffValueText* SpawnText(const std::string& textTemplate, glm::vec3 slotWorldCenter,
                                                engine::Node* parent, const std::string& text, glm::vec3 color);
    static bool TryPlaceAtWorldPoint(engine::Node* instance, glm::vec3 worldPoint, engine::Node* parent);
};

} // namespace marlow
