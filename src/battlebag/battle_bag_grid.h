// The working form of one bag: it wraps a BattleBagData record and keeps three lookups derived from it (the
// enabled cells, which item covers each cell, the skill cells). It answers where items may go, places, moves,
// lifts and removes them, performs the compound moves of drag gestures, searches free placements, stores skill
// cells, and grows the bag by expansion tiers and bonus cells. Every change raises OnGridChanged synchronously.
#pragma once

#include <tsl/ordered_set.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "engine/core/event.h"

namespace marlow {

class BattleBagItemSO;

class BattleBagGrid {
public:
    // The one item in the way of a drop is tried at these offsets, in order.
    static const std::vector<BagCell> NudgeCellOffsets;

    // Throws std::invalid_argument naming "data" for a null record.
    explicit BattleBagGrid(std::shared_ptr<BattleBagData> data);

    // Raised after changes; handlers see the grid as it is at that moment (also mid-way through compound moves).
    engine::Event<> OnGridChanged;

    // ---- queries
    BattleBagData& Data() const { return *_data; }
    const std::shared_ptr<BattleBagData>& DataPtr() const { return _data; }
    bool IsCellEnabled(BagCell cell) const { return _enabledCells.contains(cell); }
    int EnabledCellCount() const { return int(_enabledCells.size()); }
    int TotalCellCount() const { return EnabledCellCount(); }
    int BaseWidth() const;
    int BaseHeight() const;
    BagCell BaseOrigin() const { return _data->baseOrigin; }
    bool IsBaseRectFullyEnabled(int originX, int originY, int width, int height) const;
    bool IsInside(BagCell cell) const;
    bool IsUsableCell(BagCell cell) const { return IsInside(cell) && IsCellEnabled(cell); }
    SkillCellBuffType GetSkillCellBuff(BagCell cell) const;
    float GetSkillCellMultiplier(BagCell cell) const;
    bool TryGetSkillCellForBuffType(SkillCellBuffType buffType, BagCell& cell, float& multiplier) const;
    int CountOccupiedCells() const;
    BattleBagItemRef GetItemData(const std::string& uid) const;
    // The uid covering the cell; empty outside the canvas or when free.
    std::string GetOccupantUid(BagCell cell) const;
    // The uid of the one item covering every cell of the footprint; empty otherwise.
    std::string GetSingleOccupantUid(const BattleBagItemSO* cfg, BagCell position, int rotation) const;
    // The uid of the one item met under the footprint, free cells allowed; empty otherwise.
    std::string GetUniqueOccupantUidUnderFootprint(const BattleBagItemSO* cfg, BagCell position, int rotation) const;
    std::vector<BagCell> GetWorldCells(const BattleBagItemSO* cfg, BagCell position, int rotation) const;
    // Every footprint cell is usable and free or covered by ignoreUid (empty: ignores nobody).
    bool CanPlace(const BattleBagItemSO* cfg, BagCell position, int rotation, const std::string& ignoreUid = {}) const;
    // The first enabled cell, in enabled order, where the item fits at rotation 0.
    bool TryFindFirstPlacement(const BattleBagItemSO* cfg, BagCell& position, int& rotation) const;
    void AppendAllPlacements(const BattleBagItemSO* cfg, std::vector<std::pair<BagCell, int>>* buffer) const;
    // The enabled cells in the order they were enabled.
    const tsl::ordered_set<BagCell, BagCellHash>& EnabledCells() const { return _enabledCells; }

    static BagCell RotateCell(BagCell c);
    static std::vector<BagCell> GetRotatedShape(const std::vector<BagCell>& shape, int rotation);

    // ---- rebuilding the lookups
    void RebuildEnabledCellSet();
    void RebuildOccupancyMap();
    void RebuildSkillCellBuffMap();

    // ---- changes
    void ClearAllItems();
    // Removes the last record with the uid; raises even when nothing matched.
    void Remove(const std::string& uid);
    BattleBagItemRef Lift(const std::string& uid);
    // Places the record at its own anchor and rotation (see the .cpp for the duplicate-uid repair).
    bool TryPlace(const BattleBagItemRef& item);
    bool TryMove(const std::string& uid, BagCell newPos, int newRotation);
    bool TryNudgeUniqueOccupantThenPlace(const BattleBagItemRef& itemToPlace, BagCell destAnchor, int destRotation);
    bool TrySwapLiftedWithOccupantAt(const BattleBagItemRef& lifted, BagCell targetAnchor, BagCell liftedOriginalAnchor,
                                     int liftedOriginalRotation, int liftedCommitRotation);
    // Places the record over the items in its way, which come out into `displaced`; never onto free cells alone.
    bool TryPlaceDisplacingOccupants(const BattleBagItemRef& itemToPlace, std::vector<BattleBagItemRef>* displaced,
                                     const std::function<bool(const BattleBagItemRef&)>& canDisplace = {});

    // ---- skill cells (data side)
    // None clears the cell's skill. Nothing for a cell that is not usable.
    void SetSkillCellBuff(BagCell cell, SkillCellBuffType buffType, float multiplier);
    std::vector<BagCell> CollectCellsWithoutAnySkillBuff() const;
    // Adds a skill cell on a random enabled cell that has none; never strengthens an existing one.
    bool ApplyOrUpgradeSkillCellBuff(SkillCellBuffType buffType, float multiplier, BagCell& cell, bool& isNewCell);

    // ---- expansion
    struct UpgradePreview {
        std::vector<BagCell> NewCells; // already in the normalised coordinates
        BagCell NormalizationShift;    // added to every existing cell
        int TargetGridWidth = 1;
        int TargetGridHeight = 1;
        BagCell TargetBaseOrigin;
    };
    // Whether the next tier exists and finds a cell; nextTier is the tier at the current level (set also when it
    // finds no cell).
    bool CanUpgrade(std::optional<BattleBagUpgradeTier>& nextTier) const;
    void GetUpgradePaddingRoom(const BattleBagUpgradeTier& tier, int& remainX, int& remainY) const;
    tsl::ordered_set<BagCell, BagCellHash> GetExpandReferenceCells() const;
    bool TryPickUpgradeCells(const BattleBagUpgradeTier* tier, std::vector<BagCell>& picked) const;
    bool TryPickUpgradeCellsWithRandomPadding(const BattleBagUpgradeTier& tier, std::vector<BagCell>& picked) const;
    UpgradePreview BuildUpgradePreview(const std::vector<BagCell>& picked) const;
    void ApplyUpgradeNormalization(const UpgradePreview& preview);
    void CommitUpgradeCells(const BattleBagUpgradeTier* tier, const UpgradePreview& preview);
    void AddEnabledCells(const UpgradePreview& preview);
    bool TryApplyUpgradeTier(const BattleBagUpgradeTier* tier, std::vector<BagCell>& newCells);
    bool TryApplyUpgrade(std::vector<BagCell>& newCells);
    bool TryUnlockBonusCells(int count, std::vector<BagCell>& newCells);
    int BonusCellCount() const { return int(_data->bonusCells.size()); }
    bool IsBonusCell(BagCell cell) const;
    // Moves every cell, item and skill cell by delta; the base origin is its callers' to move.
    void ShiftAllContent(BagCell delta);
    void RestoreUpgradeState(int savedUpgradeLevel, const std::vector<BagCell>* savedEnabledCells,
                             const std::vector<BagCell>* savedBonusCells);
    void TryInferBaseOriginFromEnabledCells();
    void FitCanvasToEnabledCells();

private:
    void Changed() { OnGridChanged.Raise(); }
    // The uid of the one item under the footprint; empty when cells are unusable, two items meet, or (unless
    // allowed) a cell is free.
    std::string OneOccupantUnder(const BattleBagItemSO* cfg, BagCell position, int rotation,
                                 bool freeCellsAllowed) const;
    bool Contains(const std::string& uid) const { return GetItemData(uid) != nullptr; }
    static bool Placeable(const BattleBagItemRef& item);

    std::shared_ptr<BattleBagData> _data;
    // The position in the item list of the item covering each canvas cell, [x + y * gridWidth]; -1 when free.
    std::vector<int32_t> _occupancy;
    int occupancyWidth_ = 0;
    int occupancyHeight_ = 0;
    tsl::ordered_set<BagCell, BagCellHash> _enabledCells;
    std::unordered_map<BagCell, SkillCellBuffType, BagCellHash> _skillCellBuffs;
    std::unordered_map<BagCell, float, BagCellHash> _skillCellMultipliers;
};

using BattleBagGridRef = std::shared_ptr<BattleBagGrid>;

} // namespace marlow
