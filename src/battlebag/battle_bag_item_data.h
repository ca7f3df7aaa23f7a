// One item in a bag, a pick list or a saved run (BattleBagItemData), one player's bag layout and contents
// (BattleBagData) and one skill cell of a bag (BattleBagSkillCellBuffEntry). Items are shared records: a grid, a
// pick list and a view may hold the same one, and rules match them by uid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

class BattleBagItemSO;

class BattleBagItemData {
public:
    // A new uid (the 36-character lower-case hyphenated form); tier 1 at (0,0).
    BattleBagItemData();
    BattleBagItemData(std::string itemId, BagCell gridPosition, int32_t rotation, int32_t level);

    std::string uid;
    // Base id without tier, or "Gear" for reward gear.
    std::string itemId;
    int32_t level = 1;
    // The cell onto which shape offset (0,0) falls.
    BagCell gridPosition;
    // Quarter turns (any integer; taken modulo 4).
    int32_t rotation = 0;
    // The gear a "Gear" item carries; shared by reference between clones.
    std::shared_ptr<RewardData> rewardData;
    bool isReward = false;
    RECORD(uid, itemId, level, gridPosition, rotation, rewardData, isReward)

    // "Gear" for reward gear, else "<itemId>_<level>".
    std::string itemKeyConfig() const;
    // The definition of itemKeyConfig, else of itemId, else null. Rules skip items without one.
    const BattleBagItemSO* Config() const;
    // The shape turned by the rotation and moved to the anchor, in shape order; empty without a definition.
    std::vector<BagCell> GetOccupiedCells() const;

    // ---- clones (each with a new uid; null for a null source)
    static std::shared_ptr<BattleBagItemData> CloneForPickListOffer(const std::shared_ptr<BattleBagItemData>& source);
    static std::shared_ptr<BattleBagItemData> CloneForGridPlacement(const std::shared_ptr<BattleBagItemData>& source,
                                                                    BagCell gridPosition, int32_t rotation);
    static std::shared_ptr<BattleBagItemData> CloneWithLevel(const std::shared_ptr<BattleBagItemData>& source,
                                                             int32_t level);
    // The next tier of `lifted`; reward data from the lifted item first, else the target's.
    static std::shared_ptr<BattleBagItemData> CloneMergedFrom(const std::shared_ptr<BattleBagItemData>& lifted,
                                                              const std::shared_ptr<BattleBagItemData>& target,
                                                              BagCell mergedPos, int32_t mergedRot);

    // The bag item for a pickable reward, or null (no code, or no definition for the result).
    static std::shared_ptr<BattleBagItemData> ConvertBattleBagItem(const RewardData* reward);

    // The gear's rarity for reward gear with reward data, else the tier.
    int32_t GetCollectRarityForStatistics() const;
    // Recycle resource given for the item; 0 without a definition.
    int32_t GetRecycleResourceValue() const;
    // The price in coins: coinValue scaled by the main player's gold-value stats and, when asked, the merchant
    // boost for this itemId, rounded half to even.
    int32_t GetPriceItem(bool includeMerchantBoost) const;
    int32_t GetPriceItem() const { return GetPriceItem(true); }
    int32_t GetPriceItemExcludingMerchantBoost() const { return GetPriceItem(false); }

    // "<base>_<tier>" into its parts; (key, 1) when the key has no positive numeric suffix.
    static bool TrySplitConfigKey(std::string_view key, std::string& baseId, int32_t& level);
    static bool SplitConfigId(std::string_view key, std::string& baseId, int32_t& level) {
        return TrySplitConfigKey(key, baseId, level);
    }

private:
    // The last definition found and what it was found for: every rule asks for it, often many times a change.
    struct ConfigCache {
        const BattleBagItemSO* Definition = nullptr;
        std::string ItemId;
        int32_t Level = 0;
        bool IsReward = false;
        uint32_t Generation = 0;
    };
    mutable ConfigCache configCache_;
};

using BattleBagItemRef = std::shared_ptr<BattleBagItemData>;

struct BattleBagSkillCellBuffEntry {
    BagCell cell;
    SkillCellBuffType buffType = SkillCellBuffType::None;
    float multiplier = 2;
    RECORD(cell, buffType, multiplier)
};

// One player's bag. Every cell lies in 0..gridWidth-1 by 0..gridHeight-1.
class BattleBagData {
public:
    BattleBagData() : BattleBagData(1, 1) {}
    // A full rectangle of max(width,1) by max(height,1) cells, all enabled.
    BattleBagData(int32_t width, int32_t height);

    int32_t gridWidth = 1;
    int32_t gridHeight = 1;
    // The rectangle the bag started with; 0 or less means the canvas size.
    int32_t baseWidth = 1;
    int32_t baseHeight = 1;
    // Where the base rectangle lies after expansions shifted it.
    BagCell baseOrigin;
    int32_t upgradeLevel = 0;
    // The usable cells, in the order in which they were enabled.
    std::vector<BagCell> enabledCells;
    // In insertion order.
    std::vector<BattleBagItemRef> items;
    std::vector<BattleBagSkillCellBuffEntry> skillCellBuffs;
    // Cells unlocked by gear bag skills.
    std::vector<BagCell> bonusCells;
    RECORD(gridWidth, gridHeight, baseWidth, baseHeight, baseOrigin, upgradeLevel, enabledCells, items, skillCellBuffs,
           bonusCells)

    // Every cell of the rectangle from (0,0), rows from the bottom, left to right within a row.
    static std::vector<BagCell> CreateFilledRectangle(int32_t width, int32_t height);
    // Takes the layout (canvas, base, level, enabled and bonus cells) but not the items or skill cells.
    void CopyLayoutFrom(const BattleBagData* source);
    // The same layout, without items or skill cells (the pick popup simulates drops on these).
    std::shared_ptr<BattleBagData> CloneLayout() const;
    static void CopyCells(const std::vector<BagCell>* source, std::vector<BagCell>& target);
};

} // namespace marlow
