/*
 * Scales a bag item's attack or coin value by the skill cell it lies on. The item's shape is
 * rotated, moved to an anchor and looked up cell by cell in the grid, either at the item's stored
 * position or at a trial anchor. The attack path hands its result on to the leader scaling, while
 * the coin path rounds back to an int. The feedback half runs the same footprint scan to get a
 * percentage and the cell to show it at. Everything is static and only reads the grid and the
 * item.
 */
#include "battlebag/battle_bag_skill_cell_buff.h"

#include "combat/battle/group_unit.h"
#include "combat/units/unit_loader_so.h"
#include "combat/weapons/weapon.h"

#include <algorithm>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "rooms/power_up_type.h"

namespace marlow {
namespace {

// The miss value of the feedback scans. GetBuffPercentAt compares against it, so a footprint cell
// that really lies at (-1, -1) would count as a miss.
const BagCell NoCell{-1, -1};

} // namespace

// Anything other than Buff_BagCellAttack comes out as Gold, and None is never returned, so the
// result does not tell whether the type was a skill cell power-up at all.
SkillCellBuffType BattleBagSkillCellBuff::FromPowerUpType(PowerUpType type) {
    return type == PowerUpType::Buff_BagCellAttack ? SkillCellBuffType::Attack : SkillCellBuffType::Gold;
}

bool BattleBagSkillCellBuff::IsBagWeapon(const BattleBagItemData* entry) {
    if (!entry || entry->itemId.empty()) return false;
    UnitBase* unit = nullptr;
    // The cast runs only after a successful lookup; a registered unit that is no Weapon gives
    // false.
    return UnitLoaderSO::Instance().TryGetUnit(entry->itemId, unit) && dynamic_cast<Weapon*>(unit);
}

// The shape is rotated first and the anchor added afterwards, so the anchor itself does not turn:
// a rotated shape cell (1, 0) at anchor (3, 2) becomes (4, 2). A null item or one without a
// definition gives an empty list, which the scans read as no overlap. The list keeps the order of
// the rotated shape, and that order decides which skill cell counts as the first.
std::vector<BagCell> BattleBagSkillCellBuff::GetFootprintCellsAt(const BattleBagItemData* item, BagCell anchor,
                                                                 int rotation) {
    if (!item) return {};
    const BattleBagItemSO* definition = item->Config();
    if (!definition) return {};
    std::vector<BagCell> cells = BattleBagGrid::GetRotatedShape(definition->GetShapeCopy(), rotation);
    for (BagCell& cell : cells)
        cell = cell + anchor;
    return cells;
}

bool BattleBagSkillCellBuff::FootprintOverlapsBuffAtAnchor(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                           BagCell anchor, int rotation, SkillCellBuffType buffType) {
    if (!grid || !item || buffType == SkillCellBuffType::None) return false;
    for (BagCell cell : GetFootprintCellsAt(item, anchor, rotation))
        if (grid->GetSkillCellBuff(cell) == buffType) return true;
    return false;
}

bool BattleBagSkillCellBuff::ItemFootprintOverlapsBuff(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                       SkillCellBuffType buffType) {
    // The item must be checked here because its position and rotation are read for the call; a
    // null grid is left to the callee.
    if (!item) return false;
    return FootprintOverlapsBuffAtAnchor(grid, item, item->gridPosition, item->rotation, buffType);
}

// Stops at the first match and does not look for the best one: cells with multipliers 1.5 and then
// 3 give 1.5. The lower limit of 1 means a skill cell can't reduce a value.
float BattleBagSkillCellBuff::GetSingleBuffCellMultiplier(const BattleBagGrid* grid,
                                                          const std::vector<BagCell>& footprint,
                                                          SkillCellBuffType buffType) {
    if (!grid) return 1;
    for (BagCell cell : footprint)
        if (grid->GetSkillCellBuff(cell) == buffType) return std::max(grid->GetSkillCellMultiplier(cell), 1.0f);
    return 1;
}

float BattleBagSkillCellBuff::GetMultiplierForOverlappingCell(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                              SkillCellBuffType buffType) {
    if (!grid || !item) return 1;
    // The cells come from the item itself, while the overlap test in GetBagAttackWithSkillCell
    // builds them from position and rotation. The two have to agree, since a list without a
    // matching cell gives 1 here and the buff would vanish.
    return GetSingleBuffCellMultiplier(grid, item->GetOccupiedCells(), buffType);
}

float BattleBagSkillCellBuff::GetBagAttackWithSkillCell(const BattleBagGrid* grid, const BattleBagItemData* entry) {
    if (!entry || !entry->Config()) return 0;
    const float attack = entry->Config()->attack;
    if (IsBagWeapon(entry) && ItemFootprintOverlapsBuff(grid, entry, SkillCellBuffType::Attack))
        return attack * GetMultiplierForOverlappingCell(grid, entry, SkillCellBuffType::Attack);
    return attack;
}

float BattleBagSkillCellBuff::GetEffectiveAttack(const BattleBagGrid* grid, const BattleBagItemData* entry,
                                                 const BagOwner* owner) {
    if (!entry || !entry->Config()) return 0;
    const float bagAttack = GetBagAttackWithSkillCell(grid, entry);
    // What the bag shows equals what the weapon gets: the owner's leader scales it (the fallback damage without one).
    auto* squad = dynamic_cast<const GroupUnit*>(owner);
    // Both the buffed and the plain attack are passed on. A null owner and an owner that is no
    // GroupUnit both end up with a null leader.
    return WeaponOwnerDamageScaling::ScaleBagAttack(bagAttack, entry->Config()->attack,
                                                    squad ? squad->Leader() : nullptr);
}

// Answers for a trial anchor and rotation, without reading the stored ones and without the leader
// scaling of GetEffectiveAttack. A given baseAttack replaces the definition's attack even when it
// is 0; values of 0 or less come back unchanged. A base of 12 over an Attack cell of 1.5 gives 18.
float BattleBagSkillCellBuff::GetPreviewAttack(const BattleBagGrid* grid, const BattleBagItemData* item, BagCell anchor,
                                               int rotation, std::optional<float> baseAttack) {
    if (!item || !item->Config()) return 0;
    const float attack = baseAttack.value_or(item->Config()->attack);
    if (attack > 0 && IsBagWeapon(item) &&
        FootprintOverlapsBuffAtAnchor(grid, item, anchor, rotation, SkillCellBuffType::Attack))
        return attack * GetSingleBuffCellMultiplier(grid, GetFootprintCellsAt(item, anchor, rotation),
                                                    SkillCellBuffType::Attack);
    return attack;
}

bool BattleBagSkillCellBuff::ShouldApplyGoldSkillCell(const BattleBagGrid* grid, const BattleBagItemData* item) {
    if (!grid || !item || item->GetPriceItem() <= 0) return false;
    return ItemFootprintOverlapsBuff(grid, item, SkillCellBuffType::Gold);
}

// The price only decides whether the buff applies; the number multiplied is the value passed in.
// Halves go to the even neighbour: 5 times 1.5 is 7.5 and gives 8, 3 times 1.5 is 4.5 and gives 4.
int BattleBagSkillCellBuff::ApplyGoldSkillCellToValue(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                      BagCell anchor, int rotation, int value) {
    if (!item || item->GetPriceItem() < 1 ||
        !FootprintOverlapsBuffAtAnchor(grid, item, anchor, rotation, SkillCellBuffType::Gold))
        return value;
    const float multiplier =
        GetSingleBuffCellMultiplier(grid, GetFootprintCellsAt(item, anchor, rotation), SkillCellBuffType::Gold);
    return RoundHalfEvenToInt(float(value) * multiplier);
}

int BattleBagSkillCellBuff::GetEffectiveCoinValue(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                  int baseWithNeighborBoosts) {
    if (!ShouldApplyGoldSkillCell(grid, item)) return baseWithNeighborBoosts;
    // The neighbour boosts are already in the base, so the Gold multiplier acts on top of them.
    return ApplyGoldSkillCellToValue(grid, item, item->gridPosition, item->rotation, baseWithNeighborBoosts);
}

// ---- feedback

int BattleBagSkillCellBuffFeedback::GetBuffPercentAt(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                     BagCell anchor, int rotation, SkillCellBuffType buffType) {
    const BagCell cell = GetFirstOverlappingBuffCell(grid, item, anchor, rotation, buffType);
    // A null grid also ends in NoCell, so this return is what allows the grid to be dereferenced
    // below.
    if (cell == NoCell) return 0;
    const float multiplier = std::max(grid->GetSkillCellMultiplier(cell), 1.0f);
    return RoundHalfEvenToInt((multiplier - 1.0f) * 100.0f);
}

// An end that is off the grid counts as 0 percent. Moving from a 1.5 cell to a 2.0 cell gives 100
// - 50 = 50, lifting the item off the 1.5 cell gives -50. One rotation serves both ends.
int BattleBagSkillCellBuffFeedback::GetBuffPercentDelta(const BattleBagGrid* grid, const BattleBagItemData* item,
                                                        BagCell fromAnchor, BagCell toAnchor, int rotation,
                                                        SkillCellBuffType buffType, bool fromWasOnGrid,
                                                        bool toWasOnGrid) {
    const int before = fromWasOnGrid ? GetBuffPercentAt(grid, item, fromAnchor, rotation, buffType) : 0;
    if (!toWasOnGrid) return -before;
    return GetBuffPercentAt(grid, item, toAnchor, rotation, buffType) - before;
}

std::string BattleBagSkillCellBuffFeedback::FormatPercentDelta(int delta, const std::string& spriteName) {
    // The plus sign is fixed text, so the pattern suits gains only.
    return engine::Format("+{0}%<sprite name=\"{1}\">", delta, spriteName);
}

// Scans in the same order as GetSingleBuffCellMultiplier, so the cell found is the one whose
// multiplier was applied.
BagCell BattleBagSkillCellBuffFeedback::GetFirstOverlappingBuffCell(const BattleBagGrid* grid,
                                                                    const BattleBagItemData* item, BagCell anchor,
                                                                    int rotation, SkillCellBuffType buffType) {
    if (!grid || !item || buffType == SkillCellBuffType::None) return NoCell;
    for (BagCell cell : BattleBagSkillCellBuff::GetFootprintCellsAt(item, anchor, rotation))
        if (grid->GetSkillCellBuff(cell) == buffType) return cell;
    return NoCell;
}

BagCell BattleBagSkillCellBuffFeedback::ResolveFeedbackBuffCell(const BattleBagGrid* grid,
                                                                const BattleBagItemData* item, BagCell fromAnchor,
                                                                BagCell toAnchor, int rotation,
                                                                SkillCellBuffType buffType, bool fromWasOnGrid,
                                                                bool toWasOnGrid, bool gaining) {
    // A loss is shown where the item came from, a gain where it lands. Leaving the grid uses the
    // old anchor whatever gaining says, and an item that was not on the grid uses the new one.
    if (fromWasOnGrid && (!toWasOnGrid || !gaining))
        return GetFirstOverlappingBuffCell(grid, item, fromAnchor, rotation, buffType);
    return GetFirstOverlappingBuffCell(grid, item, toAnchor, rotation, buffType);
}

} // namespace marlow
