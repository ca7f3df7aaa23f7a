/*
 * Tests the situations that justify a box and rolls the item each one puts first, reading
 * everything from one MysteryBoxContext. The merge situation works on a map of item tiers, the
 * weapon situation on the turns kept by MysteryBoxRunState, and the space situation on free grid
 * cells. Random picks draw from the context's shared generator, so the order and number of calls
 * affect all later results of the same opening.
 */
#include "rooms/mysterybox/mystery_box_situations.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/rewards/room_reward_generator.h"
#include "map/room_map.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/mysterybox/mystery_box_run_state.h"

namespace marlow {

namespace {

// Builds the configuration key of one tier: id "x" at level 2 gives "x_2".
std::string TierKey(std::string_view itemId, int level) { return std::string(itemId) + "_" + std::to_string(level); }

// Item id to the tiers seen, bag first, then the offers.
std::map<std::string, std::set<int>> GatherMergeableLevels(const MysteryBoxContext& ctx) {
    std::map<std::string, std::set<int>> levels;
    auto gather = [&](const std::vector<std::shared_ptr<BattleBagItemData>>& items) {
        // IsMergeableKind also turns away null entries, so the dereference behind it needs no test
        // of its own. An item at its top tier has no next tier and is left out: a bag with tiers 2
        // and 3 of an item that ends at 3 records only 2. Copies of the same tier collapse into
        // one set entry.
        for (const auto& item : items)
            if (MysteryBoxItems::IsMergeableKind(item.get())) levels[item->itemId].insert(item->level);
    };
    gather(ctx.BagItems());
    gather(ctx.HandItems);
    return levels;
}

// std::map orders its keys ordinally already.
std::vector<std::string> MergeCandidates(const std::map<std::string, std::set<int>>& levels) {
    std::vector<std::string> ids;
    // Tiers {1, 2} qualify because 1 + 1 is present; {1, 3} or a lone {1} do not.
    for (const auto& [id, tiers] : levels)
        if (std::any_of(tiers.begin(), tiers.end(), [&](int level) { return tiers.contains(level + 1); }))
            ids.push_back(id);
    return ids;
}

std::shared_ptr<BattleBagItemData> PickMergeItem(const MysteryBoxContext& ctx) {
    const auto levels = GatherMergeableLevels(ctx);
    const std::vector<std::string> ids = MergeCandidates(levels);
    // Without candidates the function returns before drawing, so the generator stays where it was.
    if (ids.empty() || !ctx.Rng) return nullptr;
    const std::string& id = ids[static_cast<size_t>(ctx.Rng->Next(static_cast<int32_t>(ids.size())))];
    // The lowest recorded tier is offered: for {1, 2} that is 1, the tier that can pair with the
    // held 1 and lead up to the held 2.
    const int level = *levels.at(id).begin();
    if (!BattleBagItemSO::GetFromID(TierKey(id, level))) return nullptr;
    return std::make_shared<BattleBagItemData>(id, BagCell{0, 0}, 0, level);
}

} // namespace

int MysteryBoxContext::RollDepth() const { return RoomDepth + (Config ? Config->DepthBonus : 0); }

// Returns a new vector, but its pointers share the grid's own items; without a grid it is empty.
std::vector<std::shared_ptr<BattleBagItemData>> MysteryBoxContext::BagItems() const {
    if (!Grid) return {};
    return Grid->Data().items;
}

bool MysteryBoxItems::IsMergeableKind(const BattleBagItemData* item) {
    if (!item || item->isReward || item->itemId.empty()) return false;
    const BattleBagItemSO* definition = item->Config();
    if (!definition || definition->IsRoomKey()) return false;
    return BattleBagItemSO::GetFromID(TierKey(item->itemId, item->level + 1)) != nullptr;
}

const BattleBagItemSO* MysteryBoxItems::ResolvePickableDefinition(std::string_view code) {
    if (code.empty() || RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(code)) return nullptr;
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(code);
    if (!definition) {
        std::string itemId;
        int32_t level = 1;
        BattleBagItemData::TrySplitConfigKey(code, itemId, level);
        // Reached when the code has no definition of its own: the id is split off, then its first
        // tier is tried, then the bare id. The split level is not used, so if "x_7" splits into
        // "x" and 7, it falls back to "x_1" and then "x".
        definition = BattleBagItemSO::GetFromID(itemId + "_1");
        if (!definition) definition = BattleBagItemSO::GetFromID(itemId);
    }
    return definition && !definition->IsRoomKey() ? definition : nullptr;
}

std::shared_ptr<BattleBagItemData> MysteryBoxItems::RollPickable(const MysteryBoxContext& ctx,
                                                                 const MysteryBoxItemFilter& filter) {
    if (!ctx.RewardConfig || !ctx.Rng) return nullptr;
    // An empty filter lets through whatever resolves to a definition. The lambda holds the filter
    // by reference, so it must not outlive this call.
    const RoomRewardGenerator::CodeFilter codeFilter = [&filter](std::string_view code) {
        const BattleBagItemSO* definition = ResolvePickableDefinition(code);
        return definition && (!filter || filter(*definition));
    };
    // The depth is raised to at least 0, since a negative depth bonus could take it below. Only
    // when this depth yields nothing does the second roll run without a depth, and it draws from
    // the same generator again.
    std::optional<RewardData> reward = RoomRewardGenerator::RollOneFilteredPickable(
        *ctx.RewardConfig, std::max(ctx.RollDepth(), 0), *ctx.Rng, codeFilter);
    if (!reward)
        reward = RoomRewardGenerator::RollOneFilteredPickable(*ctx.RewardConfig, std::nullopt, *ctx.Rng, codeFilter);
    if (!reward) return nullptr;
    reward->RewardValue = 1;
    return BattleBagItemData::ConvertBattleBagItem(&*reward);
}

// Stays true even if the trial pick comes back null. The item drawn here is dropped, and
// RollPriorityItem draws anew, so with several candidates the two picks can differ.
bool MysteryBoxMergeSituation::IsActive(const MysteryBoxContext& ctx) const {
    const auto levels = GatherMergeableLevels(ctx);
    if (MergeCandidates(levels).empty()) return false;
    // The test draws as the pick does, so the generator moves on the same way.
    PickMergeItem(ctx);
    return true;
}

std::shared_ptr<BattleBagItemData> MysteryBoxMergeSituation::RollPriorityItem(const MysteryBoxContext& ctx) const {
    return PickMergeItem(ctx);
}

bool MysteryBoxWeaponSituation::IsActive(const MysteryBoxContext& ctx) const {
    const int threshold = ctx.Config ? ctx.Config->WeaponTurnThreshold : MysteryBoxConfig{}.WeaponTurnThreshold;
    // The comparison is strict: with a threshold of 5, a win in 5 turns is not enough and one in 6
    // is.
    return threshold < MysteryBoxRunState::LastFixBattleAttackTurns();
}

std::shared_ptr<BattleBagItemData> MysteryBoxWeaponSituation::RollPriorityItem(const MysteryBoxContext& ctx) const {
    return MysteryBoxItems::RollPickable(
        ctx, [](const BattleBagItemSO& definition) { return definition.Attack() > 0 && !definition.IsShieldSource(); });
}

// With 30 cells, 22 of them occupied, an offer of 3 cells and another that merges into the bag,
// the result is 30 - 22 - 3 = 5. The result can go negative when the offers need more than is
// free.
int MysteryBoxSpaceSituation::RemainingCells(const MysteryBoxContext& ctx) {
    if (!ctx.Grid) return 0;
    int remaining = ctx.Grid->TotalCellCount() - ctx.Grid->CountOccupiedCells();
    const auto bag = ctx.BagItems();
    for (const auto& hand : ctx.HandItems) {
        const BattleBagItemSO* definition = hand ? hand->Config() : nullptr;
        if (!definition || definition->IsRoomKey()) continue;
        // An offer takes no room only if the bag holds the same item at the same tier and a next
        // tier exists. Two equal offers that match nothing in the bag are both subtracted in full.
        const bool mergesIntoBag =
            MysteryBoxItems::IsMergeableKind(hand.get()) && std::any_of(bag.begin(), bag.end(), [&](const auto& item) {
                return item && item->itemId == hand->itemId && item->level == hand->level;
            });
        if (!mergesIntoBag) remaining -= static_cast<int>(definition->GetShapeCopy().size());
    }
    return remaining;
}

bool MysteryBoxSpaceSituation::IsActive(const MysteryBoxContext& ctx) const {
    const int threshold = ctx.Config ? ctx.Config->FreeCellThreshold : MysteryBoxConfig{}.FreeCellThreshold;
    // The grid is tested separately because RemainingCells returns 0 without one, which would
    // satisfy a threshold of 0.
    return ctx.Grid && RemainingCells(ctx) >= threshold;
}

} // namespace marlow
