/*
 * Builds bag items from rewards or other items, links each item to its definition and keeps the
 * cell layout of a bag. A reward enters through ConvertBattleBagItem; later copies for offers,
 * placements, tier changes and merges get their own uid but share the reward record. Cells,
 * recycle value and price go through Config(), which remembers its last lookup until the id,
 * level, reward flag or registry generation changes. The bag layout half clamps sizes to at least
 * 1 and copies cells without touching the items.
 */
#include "battlebag/battle_bag_item_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/rotation.h"
#include "engine/core/random.h"
#include "items/config/item_config_manager.h"

namespace marlow {

BattleBagItemData::BattleBagItemData() : uid(engine::Random::Uuid()) {}

BattleBagItemData::BattleBagItemData(std::string itemId, BagCell gridPosition, int32_t rotation, int32_t level)
    : uid(engine::Random::Uuid()), itemId(std::move(itemId)), level(level), gridPosition(gridPosition),
      rotation(rotation) {}

std::string BattleBagItemData::itemKeyConfig() const {
    // Reward gear leaves its level out of the key, so gear of every level shares one definition.
    if (isReward) return "Gear";
    return itemId + "_" + std::to_string(level);
}

const BattleBagItemSO* BattleBagItemData::Config() const {
    BattleBagItemSO::EnsureCache();
    ConfigCache& cache = configCache_;
    const uint32_t generation = BattleBagItemSO::Generation();
    // The registry's generation starts at 1 and a new cache holds 0, so the first call looks up.
    // The generation must match before the stored pointer is returned, since replacing the
    // registry can free the definition behind it.
    if (cache.Generation == generation && cache.Level == level && cache.IsReward == isReward && cache.ItemId == itemId)
        return cache.Definition;
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(itemKeyConfig());
    // An item without a definition for its tier falls back to the plain id: "Sword" at level 3
    // tries "Sword_3", then "Sword". A null result is cached as well.
    if (!definition) definition = BattleBagItemSO::GetFromID(itemId);
    cache = {definition, itemId, level, isReward, generation};
    return definition;
}

std::vector<BagCell> BattleBagItemData::GetOccupiedCells() const {
    const BattleBagItemSO* definition = Config();
    if (!definition) return {};
    std::vector<BagCell> cells = BagRotation::GetRotatedShape(definition->GetShapeCopy(), rotation);
    // Offsets become bag cells: after turning, offset (1,0) at anchor (2,3) is cell (3,3). Nothing
    // here checks that the cell lies inside a bag.
    for (BagCell& cell : cells)
        cell = cell + gridPosition;
    return cells;
}

BattleBagItemRef BattleBagItemData::CloneForPickListOffer(const BattleBagItemRef& source) {
    return CloneForGridPlacement(source, {0, 0}, 0);
}

BattleBagItemRef BattleBagItemData::CloneForGridPlacement(const BattleBagItemRef& source, BagCell gridPosition,
                                                          int32_t rotation) {
    if (!source) return nullptr;
    // The constructor draws the new uid and leaves the lookup cache empty; the reward record is
    // shared, so a change to it shows in both items.
    auto clone = std::make_shared<BattleBagItemData>(source->itemId, gridPosition, rotation, source->level);
    clone->rewardData = source->rewardData;
    clone->isReward = source->isReward;
    return clone;
}

BattleBagItemRef BattleBagItemData::CloneWithLevel(const BattleBagItemRef& source, int32_t level) {
    auto clone = CloneForGridPlacement(source, {0, 0}, 0);
    // Safe to set after construction because Config() compares the level on each call. Reward gear
    // keeps the rarity of its shared record.
    if (clone) clone->level = level;
    return clone;
}

BattleBagItemRef BattleBagItemData::CloneMergedFrom(const BattleBagItemRef& lifted, const BattleBagItemRef& target,
                                                    BagCell mergedPos, int32_t mergedRot) {
    if (!lifted || !target) return nullptr;
    // The lifted item alone decides id and tier: lifted at tier 2 gives tier 3. The target's id
    // and tier are not compared here.
    auto merged = std::make_shared<BattleBagItemData>(lifted->itemId, mergedPos, mergedRot, lifted->level + 1);
    merged->rewardData = lifted->rewardData ? lifted->rewardData : target->rewardData;
    merged->isReward = lifted->isReward || target->isReward;
    return merged;
}

BattleBagItemRef BattleBagItemData::ConvertBattleBagItem(const RewardData* reward) {
    if (!reward) return nullptr;
    std::string code = reward->CodeReward;
    // isspace needs a value in the unsigned char range, hence the parameter type; a negative char
    // would be undefined behaviour.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    code.erase(code.begin(), std::find_if_not(code.begin(), code.end(), blank));
    code.erase(std::find_if_not(code.rbegin(), code.rend(), blank).base(), code.end());
    if (code.empty()) return nullptr;
    BattleBagItemRef item;
    if (reward->CodeReward == "Gear") {
        item = std::make_shared<BattleBagItemData>("Gear", BagCell{0, 0}, 0, reward->Level);
        // Must be set before the Config() call at the end, which then looks up "Gear" without a
        // level.
        item->isReward = true;
        auto gear = std::make_shared<RewardData>();
        gear->CodeReward = ItemConfigManager::GetRandomEquipmentCode();
        gear->RewardType = RewardType::Item;
        // The reward's level becomes the rarity of the rolled gear. The rolled code goes into a
        // new record, so the caller's reward stays unchanged.
        gear->Rarity = static_cast<Rarity>(reward->Level);
        item->rewardData = std::move(gear);
    } else {
        item = std::make_shared<BattleBagItemData>(reward->CodeReward, BagCell{0, 0}, 0, reward->Level);
    }
    return item->Config() ? item : nullptr;
}

int32_t BattleBagItemData::GetCollectRarityForStatistics() const {
    if (isReward && rewardData) return static_cast<int32_t>(rewardData->Rarity);
    return level;
}

int32_t BattleBagItemData::GetRecycleResourceValue() const {
    const BattleBagItemSO* definition = Config();
    if (!definition) return 0;
    // The item's own level counts, even when Config() fell back to a definition without a tier.
    return BattleBagItemSO::ResolveRecycleResourceValue(definition->recycleResourceValue, level);
}

bool BattleBagItemData::TrySplitConfigKey(std::string_view key, std::string& baseId, int32_t& level) {
    // Both outputs are set first, so each failing return leaves the whole key and level 1.
    baseId = std::string(key);
    level = 1;
    if (key.empty()) return false;
    const size_t underscore = key.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore == key.size() - 1) return false;
    const std::string_view suffix = key.substr(underscore + 1);
    int32_t parsed = 0;
    auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), parsed);
    // The whole suffix must be a number of at least 1 that fits: "Sword_12" gives ("Sword", 12),
    // while "Sword_1a", "Sword_0" and an overflowing number fail.
    if (error != std::errc{} || end != suffix.data() + suffix.size() || parsed < 1) return false;
    baseId = std::string(key.substr(0, underscore));
    level = parsed;
    return true;
}

// ---- BattleBagData

BattleBagData::BattleBagData(int32_t width, int32_t height)
    : gridWidth(std::max(width, 1)), gridHeight(std::max(height, 1)), baseWidth(gridWidth), baseHeight(gridHeight),
      enabledCells(CreateFilledRectangle(gridWidth, gridHeight)) {}

std::vector<BagCell> BattleBagData::CreateFilledRectangle(int32_t width, int32_t height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<BagCell> cells;
    cells.reserve(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            cells.push_back({x, y});
    return cells;
}

void BattleBagData::CopyCells(const std::vector<BagCell>* source, std::vector<BagCell>& target) {
    // The target is emptied before the source is read, so the two must be different lists. A null
    // source leaves the target empty.
    target.clear();
    if (source) target.insert(target.end(), source->begin(), source->end());
}

void BattleBagData::CopyLayoutFrom(const BattleBagData* source) {
    if (!source) return;
    gridWidth = std::max(source->gridWidth, 1);
    gridHeight = std::max(source->gridHeight, 1);
    // An unset base size takes the canvas size, which is why gridWidth and gridHeight are clamped
    // first.
    baseWidth = source->baseWidth >= 1 ? source->baseWidth : gridWidth;
    baseHeight = source->baseHeight >= 1 ? source->baseHeight : gridHeight;
    baseOrigin = source->baseOrigin;
    upgradeLevel = std::max(source->upgradeLevel, 0);
    // Copy before touching our own lists: the source may be this record.
    const std::vector<BagCell> enabled = source->enabledCells;
    const std::vector<BagCell> bonus = source->bonusCells;
    CopyCells(&enabled, enabledCells);
    CopyCells(&bonus, bonusCells);
}

std::shared_ptr<BattleBagData> BattleBagData::CloneLayout() const {
    auto clone = std::make_shared<BattleBagData>(gridWidth, gridHeight);
    // Replaces the full rectangle made by the constructor, so gaps and the order of enabled cells
    // carry over.
    clone->CopyLayoutFrom(this);
    return clone;
}

} // namespace marlow
