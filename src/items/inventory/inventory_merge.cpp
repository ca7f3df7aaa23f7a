// Merging gear in the bag: the readiness queries behind the merge badges, the merge tab's list and order, and the
// merge-all action.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/inventory.h"
#include "items/inventory/item_instance_id_service.h"
#include "items/merge/item_merge_rules.h"
#include "items/merge/merge_readiness_snapshot.h"
#include "items/rarity_set_up.h"
#include "progression/stats/player_statistics.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/popups/popup_message.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

using Rules = ItemMergeRules;
using Key = ItemMergeRules::MergeGroupKey;

// The three-way comparison of two values: negative when a comes first in ascending order.
template <class T>
int Ascending(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int TrueFirst(bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); }

} // namespace

int Inventory::ItemsPerRarityMerge() { return ItemConfigManager::CountMaterialMerge; }

const Equipment* Inventory::EquipmentHolder() const {
    GameManager* game = GameManager::Instance();
    return game ? game->EquipmentPlayer() : nullptr;
}

bool Inventory::IsEquipped(const ItemData* item) const {
    const Equipment* equipment = EquipmentHolder();
    return item && equipment && equipment->HasItem(item);
}

bool Inventory::IsEligibleForRarityMerge(const ItemData* item) const { return Rules::IsEligibleForMerge(item); }

bool Inventory::IsEligibleForAutoRarityMerge(const ItemData* item) const {
    return Rules::IsEligibleForAutoMerge(item) && !IsEquipped(item);
}

// Counts instance ids, not slots or quantities, and leaves out the target, so the result is
// compared with GetMaterialCount. Take target 7 and otherwise fitting bag items 7, 8, 8 and 9,
// with 9 worn: where the tier bars worn materials the set is {8} and the result 1, else {8, 9} and
// 2.
int Inventory::CountManualMergeMaterialsFor(const ItemData* target) {
    if (!target) return 0;
    const bool wornAllowed = Rules::CanUseEquippedAsMaterial(target->Rarity());
    std::set<int> ids;
    for (const ItemDataPtr& slot : slots()) {
        const ItemData* item = slot.get();
        if (!item || item->itemInstanceId <= 0) continue;
        if (!Rules::CanBeMaterialFor(item, target) || ItemData::AreSameItem(item, target)) continue;
        if (!wornAllowed && IsEquipped(item)) continue;
        ids.insert(item->itemInstanceId);
    }
    return static_cast<int>(ids.size());
}

// Unlike the manual count, this includes the reference itself when it lies unworn in the bag and
// is eligible. It is therefore compared with the recipe's item count, which covers the item that
// is kept as well as those used up.
int Inventory::CountDistinctAutoMergeCandidatesInGroup(const ItemData* reference) {
    std::set<int> ids;
    for (const ItemDataPtr& slot : slots()) {
        const ItemData* item = slot.get();
        if (item && item->itemInstanceId > 0 && IsEligibleForAutoRarityMerge(item) &&
            Rules::ShareMergeGroup(item, reference))
            ids.insert(item->itemInstanceId);
    }
    return static_cast<int>(ids.size());
}

int Inventory::CountDistinctInstancesInMergeGroup(const std::vector<ItemDataPtr>& group) {
    std::set<int> ids;
    for (const ItemDataPtr& item : group)
        if (item && item->itemInstanceId > 0) ids.insert(item->itemInstanceId);
    return static_cast<int>(ids.size());
}

bool Inventory::IsItemInAutoMergeableGroup(const ItemData* item) {
    return IsEligibleForAutoRarityMerge(item) && ItemsPerRarityMerge() >= 1 &&
           CountDistinctAutoMergeCandidatesInGroup(item) >= Rules::GetRecipeItemCount(item->Rarity());
}

bool Inventory::HasAutoMergeableItems() {
    if (ItemsPerRarityMerge() < 1) return false;
    // Groups the whole bag in one pass; asking IsItemInAutoMergeableGroup about each slot would
    // scan the bag again every time.
    std::unordered_map<Key, std::set<int>, Key::Hash> groups;
    for (const ItemDataPtr& slot : slots())
        if (slot && IsEligibleForAutoRarityMerge(slot.get()) && slot->itemInstanceId > 0)
            groups[Rules::GetMergeGroupKey(slot.get())].insert(slot->itemInstanceId);
    for (const auto& [key, ids] : groups)
        if (static_cast<int>(ids.size()) >= Rules::GetRecipeItemCount(key.Tier)) return true;
    return false;
}

bool Inventory::HasEquippedManualMergeableItems() {
    const Equipment* equipment = EquipmentHolder();
    if (!equipment) return false;
    for (const ItemDataPtr& worn : equipment->GetListEquipped()) {
        if (!worn || !Rules::IsEligibleForMerge(worn.get())) continue;
        const int count = Rules::GetMaterialCount(worn->Rarity());
        // Without the test for at least 1, a material count of 0 would be met by an empty bag and
        // light the badge.
        if (count >= 1 && CountManualMergeMaterialsFor(worn.get()) >= count) return true;
    }
    return false;
}

bool Inventory::HasTierMaterialMergeableItems() {
    if (ItemsPerRarityMerge() < 1) return false;
    for (const ItemDataPtr& slot : slots()) {
        const ItemData* item = slot.get();
        if (!item || IsEquipped(item) || !Rules::IsEligibleForMerge(item) || !Rules::UsesTierMaterial(item->Rarity()))
            continue;
        if (CountManualMergeMaterialsFor(item) >= Rules::GetMaterialCount(item->Rarity())) return true;
    }
    return false;
}

bool Inventory::HasMergeableItems() {
    return HasAutoMergeableItems() || HasEquippedManualMergeableItems() || HasTierMaterialMergeableItems();
}

bool Inventory::CanPerformRarityMergeInvolvingItem(const ItemData* item) {
    if (!Rules::IsEligibleForMerge(item) || ItemsPerRarityMerge() <= 0) return false;
    const Rarity tier = item->Rarity();
    const int count = Rules::GetMaterialCount(tier);
    // For such a tier this answer is final: groups of identical copies and worn targets are not
    // looked at.
    if (Rules::UsesTierMaterial(tier)) return CountManualMergeMaterialsFor(item) >= count;
    if (IsItemInAutoMergeableGroup(item)) return true;
    const Equipment* equipment = EquipmentHolder();
    if (!equipment || count <= 0) return false;
    // A worn item is asked about as the target. For an unworn one without enough copies, the loop
    // below asks whether it could be material for a worn target of its group. The count taken from
    // this item's tier is reused there, which relies on group members sharing a tier.
    if (IsEquipped(item)) return CountManualMergeMaterialsFor(item) >= count;
    for (const ItemDataPtr& worn : equipment->GetListEquipped())
        if (worn && Rules::IsEligibleForMerge(worn.get()) && Rules::ShareMergeGroup(worn.get(), item) &&
            CountManualMergeMaterialsFor(worn.get()) >= count)
            return true;
    return false;
}

// Wider than CountManualMergeMaterialsFor: it skips neither worn items nor items without an
// instance id, and it does not drop repeated ids, so the list can be longer than that count.
std::vector<ItemDataPtr> Inventory::GetListItemSameRarity(const ItemData* target) {
    std::vector<ItemDataPtr> list;
    for (const ItemDataPtr& slot : slots())
        if (slot && Rules::CanBeMaterialFor(slot.get(), target) && !ItemData::AreSameItem(slot.get(), target))
            list.push_back(slot);
    return list;
}

bool Inventory::ConsumeMergeMaterial(const ItemData* item) {
    if (!item) return false;
    GameManager* game = GameManager::Instance();
    // The worn check comes first, so an item that is both worn and present in a bag slot is taken
    // from the equipment.
    if (Equipment* equipment = game ? game->EquipmentPlayer() : nullptr; equipment && equipment->HasItem(item))
        return equipment->ConsumeEquippedAsMergeMaterial(item);
    return RemoveItem(item, 1, true);
}

std::vector<ItemDataPtr> Inventory::GetListEquipmentForMergeDisplay() {
    std::vector<ItemDataPtr> offered;
    for (const ItemDataPtr& slot : slots())
        if (!IsEmptySlot(slot) && !IsEquipped(slot.get())) offered.push_back(slot);
    if (const Equipment* equipment = EquipmentHolder())
        for (const ItemDataPtr& worn : equipment->GetListEquipped())
            if (!IsEmptySlot(worn)) offered.push_back(worn);

    std::vector<ItemDataPtr> list;
    std::set<int> seen;
    for (const ItemDataPtr& item : offered) {
        const ItemConfig* config = item->ConfigItem();
        if (!config || config->ItemType != ItemType::Equipment) continue;
        // Building the list can change data: an item without an id may get one here, which also
        // moves the profile's counter. This has to precede the next test, which drops items whose
        // id is not positive.
        ItemInstanceIdService::EnsureInstanceId(item.get(), Profile());
        // The insertion fails for an id already seen, so the first record offered wins, a bag one
        // before a worn one.
        if (item->itemInstanceId > 0 && seen.insert(item->itemInstanceId).second) list.push_back(item);
    }
    return list;
}

MergeReadinessSnapshot Inventory::BuildMergeReadinessSnapshot() { return MergeReadinessSnapshot(*this); }

void Inventory::SortEquipmentForMergeTab(std::vector<ItemDataPtr>& list) {
    SortEquipmentForMergeTab(list, nullptr, {});
}

void Inventory::SortEquipmentForMergeTab(std::vector<ItemDataPtr>& list, const MergeReadinessSnapshot* snapshot,
                                         const std::function<int(const ItemData&)>& primaryKey) {
    if (list.size() < 2) return;
    std::optional<MergeReadinessSnapshot> built;
    if (!snapshot) snapshot = &built.emplace(*this);
    // Keys are computed once per item, so the sort does not repeat the readiness and name lookups
    // for each comparison.
    std::vector<MergeTabSortKey> keys;
    keys.reserve(list.size());
    for (const ItemDataPtr& item : list) {
        MergeTabSortKey key;
        if (item) {
            key.Item = item;
            key.Primary = primaryKey ? primaryKey(*item) : 0;
            key.MergeReady = snapshot->IsMergeReady(item.get());
            key.Equipped = IsEquipped(item.get());
            key.Rarity = item->Rarity();
            key.TypeKey = GetEquipmentTypeSortKey(item.get());
            key.Name = GetEquipmentDisplaySortName(item.get());
            key.InstanceId = item->itemInstanceId;
        }
        keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end(),
              [](const MergeTabSortKey& a, const MergeTabSortKey& b) { return CompareMergeTabSortKeys(a, b) < 0; });
    for (size_t i = 0; i < keys.size(); ++i)
        list[i] = keys[i].Item;
}

// Each step decides only when all before it tie. With equal Primary, a merge-ready item of a low
// tier thus comes before an unready one of a high tier, and being worn matters only between items
// of the same tier, type and name. The tier step swaps its arguments to put higher values first,
// and null items go last.
int Inventory::CompareMergeTabSortKeys(const MergeTabSortKey& a, const MergeTabSortKey& b) {
    if (!a.Item || !b.Item) return a.Item ? -1 : (b.Item ? 1 : 0);
    if (int c = Ascending(a.Primary, b.Primary)) return c;
    if (int c = TrueFirst(a.MergeReady, b.MergeReady)) return c;
    if (int c = Ascending(static_cast<int>(b.Rarity), static_cast<int>(a.Rarity))) return c;
    if (int c = Ascending(a.TypeKey, b.TypeKey)) return c;
    if (int c = a.Name.compare(b.Name)) return c < 0 ? -1 : 1;
    if (int c = TrueFirst(a.Equipped, b.Equipped)) return c;
    return Ascending(a.InstanceId, b.InstanceId);
}

// The same order without the primary key, but with readiness worked out afresh for each comparison
// instead of read from a snapshot. A change to the order here or in CompareMergeTabSortKeys has to
// be made in both for them to agree.
int Inventory::CompareEquipmentForMergeTab(const ItemDataPtr& a, const ItemDataPtr& b) {
    if (!a || !b) return a ? -1 : (b ? 1 : 0);
    if (int c = TrueFirst(CanPerformRarityMergeInvolvingItem(a.get()), CanPerformRarityMergeInvolvingItem(b.get())))
        return c;
    if (int c = Ascending(static_cast<int>(b->Rarity()), static_cast<int>(a->Rarity()))) return c;
    if (int c = Ascending(GetEquipmentTypeSortKey(a.get()), GetEquipmentTypeSortKey(b.get()))) return c;
    if (int c = GetEquipmentDisplaySortName(a.get()).compare(GetEquipmentDisplaySortName(b.get())))
        return c < 0 ? -1 : 1;
    if (int c = TrueFirst(IsEquipped(a.get()), IsEquipped(b.get()))) return c;
    return Ascending(a->itemInstanceId, b->itemInstanceId);
}

int Inventory::GetEquipmentTypeSortKey(const ItemData* item) {
    if (auto type = Rules::GetGearType(item)) return static_cast<int>(*type);
    // The largest 32-bit int, so items without a gear type sort after those that have one.
    return 2147483647;
}

std::string Inventory::GetEquipmentDisplaySortName(const ItemData* item) {
    if (!item) return {};
    if (const ItemConfig* config = item->ConfigItem(); config && !config->DisplayName.empty())
        return config->DisplayName;
    return item->codeItem;
}

std::vector<RewardData> Inventory::MergeItemsAuto() {
    // Groups in the order of their first member, members in slot order.
    std::vector<Key> order;
    // An unordered map has no dependable iteration order, so the separate key list decides in
    // which order the groups are merged.
    std::unordered_map<Key, std::vector<ItemDataPtr>, Key::Hash> groups;
    for (const ItemDataPtr& slot : slots()) {
        if (!slot || !IsEligibleForAutoRarityMerge(slot.get())) continue;
        const Key key = Rules::GetMergeGroupKey(slot.get());
        auto [entry, added] = groups.try_emplace(key);
        if (added) order.push_back(key);
        // The group holds its own pointers, so a record stays alive after its bag slot is emptied
        // below.
        entry->second.push_back(slot);
    }

    std::vector<RewardData> results;
    for (const Key& key : order) {
        const std::vector<ItemDataPtr>& members = groups[key];
        const size_t recipe = static_cast<size_t>(Rules::GetRecipeItemCount(key.Tier));
        // Takes full batches only. With a recipe of 3 and 7 members, batches start at 0 and 3; at
        // 6, 6 + 3 exceeds 7, so one item is left as it is. Upgraded items are not grouped again
        // in the same run.
        for (size_t batchStart = 0; batchStart + recipe <= members.size(); batchStart += recipe) {
            std::vector<ItemDataPtr> batch(members.begin() + static_cast<ptrdiff_t>(batchStart),
                                           members.begin() + static_cast<ptrdiff_t>(batchStart + recipe));
            // The highest level comes first and is kept; at equal level the lowest id is. With
            // levels 2, 5, 5 and ids 4, 9, 6 the keeper is item 6.
            std::stable_sort(batch.begin(), batch.end(), [](const ItemDataPtr& a, const ItemDataPtr& b) {
                if (a->level != b->level) return a->level > b->level;
                return a->itemInstanceId < b->itemInstanceId;
            });
            const ItemDataPtr& keeper = batch.front();
            const Rarity next = RaritySetUp::NextGearTier(keeper->Rarity());
            // Tested before anything is changed, so a batch with no next tier stays whole in the
            // bag.
            if (next == Rarity::None) continue;
            keeper->rarity = next;
            // Starts at 1 to spare the keeper, which was upgraded in its own slot. The removals
            // are silent and OnUpdate is raised once after all batches, so its listeners do not
            // see a half-finished merge.
            for (size_t i = 1; i < batch.size(); ++i)
                RemoveItem(batch[i].get(), 1, false);
            // The level of the matching gear slot replaces the keeper's own, so the level that got
            // it chosen is not necessarily the one it ends with.
            if (auto type = Rules::GetGearType(keeper.get())) // a gear definition
                keeper->level = GearSlotUpgradeService::GetSlotLevel(Profile(), *type);
            results.push_back({RewardType::Item, keeper->codeItem, next, 1, keeper->level});
            SendMergeGearAnalytics(keeper->codeItem, next);
            PlayerStatistics::AddStatistic(PlayerStatistics::Merge_Times, 1);
            engine::Log::Info("[Merge] Upgraded {} to {}", keeper->codeItem, engine::EnumName(next));
        }
    }

    if (results.empty()) {
        PopupMessage::Show(Loc::Get("msg_no_items_to_merge"));
        return results;
    }
    OnUpdate.Raise();
    SortAutoMergeResults(results);
    PopupRewardOverView::ShowAlreadyGrantedRewards(results);
    return results;
}

// Rewards without an identity go last. Full ties give false both ways, as std::sort requires.
void Inventory::SortAutoMergeResults(std::vector<RewardData>& results) {
    std::sort(results.begin(), results.end(), [](const RewardData& a, const RewardData& b) {
        const bool presentA = a.HasRewardIdentity(), presentB = b.HasRewardIdentity();
        if (presentA != presentB) return presentA;
        if (a.Rarity != b.Rarity) return static_cast<int>(a.Rarity) > static_cast<int>(b.Rarity);
        const std::string nameA = GetMergeRewardSortName(a), nameB = GetMergeRewardSortName(b);
        if (nameA != nameB) return nameA < nameB;
        return a.Level > b.Level;
    });
}

std::string Inventory::GetMergeRewardSortName(const RewardData& reward) {
    if (reward.CodeReward.empty()) return {};
    if (const ItemConfig* config = ItemConfigManager::GetConfig(reward.CodeReward);
        config && !config->DisplayName.empty())
        return config->DisplayName;
    return reward.CodeReward;
}

void Inventory::SendMergeGearAnalytics(std::string_view codeItem, Rarity nextTier) {
    if (codeItem.empty()) return;
    GameManager* game = GameManager::Instance();
    // The event is dropped quietly when any of these is missing, so a merge does not depend on
    // analytics being up.
    if (!game || !game->PlayerModel() || !FirebaseManager::Instance()) return;
    FirebaseManager::MergeGearEvent(TrackingParams::GetCurrentLevel(), codeItem,
                                    FirebaseManager::GetTotalPlaytimeSeconds(), engine::EnumName(nextTier));
}

} // namespace marlow
