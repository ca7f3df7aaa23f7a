// The bag: a slot array kept in the profile (PlayerData.itemInventory), where an empty slot holds nothing or an item
// without a code. Slot indices are stable: removing empties a slot in place, adding reuses the first empty slot, and
// the array grows by one slot only when none is empty. The inventory keeps no state of its own: it reads the array
// from the profile on every call.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "items/item_data.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace marlow {

class Equipment;
class MergeReadinessSnapshot;
class PlayerData;

class Inventory {
public:
    // The profile whose bag this is; by default the current one.
    explicit Inventory(std::function<PlayerData*()> profile = {});

    // The current profile's slot array (empty without a profile).
    std::vector<ItemDataPtr>& slots();

    static bool IsEmptySlot(const ItemDataPtr& item) { return !item || item->codeItem.empty(); }

    // Stacks the item onto an equal stack or stores it in a free slot (the array grows when full); false only
    // without a profile.
    bool AddItemToInventory(const ItemDataPtr& item);
    int FindSlotAdd(const ItemData& itemData);
    // The first stack of the same code and effective rarity, for stackable (or undefined) items.
    int FindStack(const ItemData& itemData);
    int FindEmptySlot();
    int AppendEmptySlot();
    // By instance id, else by display id.
    int FindSlotForItem(const ItemData* item);
    int FindSlotByGuiId(std::string_view guiId);
    bool RemoveItem(const ItemData* item, int number = 1, bool notify = true);
    // Subtracts from a stack (the slot empties below 1); gear and undefined items leave whole. The slot must hold
    // an item.
    void RemoveFromSlot(int slot, int number, bool notify = true);
    int GetNumberInSlot(int slot);
    int GetNumberItem(std::string_view codeName);
    bool HasItem(const ItemData* item);
    bool HasItem(std::string_view codeName);
    bool HasItem(std::string_view codeName, int number);
    // The array grows on demand, so any item fits.
    bool HasSpaceFor(const ItemData* item) const { return item != nullptr; }
    std::vector<ItemDataPtr> GetListEquipment();
    // GetListEquipment without what the game manager's equipment wears.
    std::vector<ItemDataPtr> GetListEquipmentNotEquipped();
    // Whether some worn item is this record or the same item.
    static bool IsEquippedGearInstance(const ItemData* slotItem, const Equipment* equipment);
    // Empties every bag slot that duplicates a worn item (the equipment screen does this whenever it shows).
    void RemoveEquippedGearDuplicatesFromBag();
    std::vector<ItemDataPtr> GetListItemNotEquipment();
    std::vector<ItemDataPtr> GetListAllItem();
    // Empties every slot holding this item or the same item under another record.
    void PurgeBagSlotsForItem(const ItemData* item);
    void CheckNewItem();
    bool HasNewItem();
    void NotifyUpdated() { OnUpdate.Raise(); }

    // ---- merging gear (inventory_merge.cpp); "equipped" means worn by the game manager's equipment
    using MergeReadinessSnapshot = marlow::MergeReadinessSnapshot;
    // One entry of the merge tab's order.
    struct MergeTabSortKey {
        ItemDataPtr Item;
        int Primary = 0;
        bool MergeReady = false;
        bool Equipped = false;
        marlow::Rarity Rarity = Rarity::None;
        int TypeKey = 0;
        std::string Name;
        int InstanceId = 0;
    };

    static int ItemsPerRarityMerge();
    const Equipment* EquipmentHolder() const;
    bool IsEquipped(const ItemData* item) const;
    bool IsEligibleForRarityMerge(const ItemData* item) const;
    bool IsEligibleForAutoRarityMerge(const ItemData* item) const;
    // Distinct bag items that could be used up on the target (worn ones only where its tier allows).
    int CountManualMergeMaterialsFor(const ItemData* target);
    int CountDistinctAutoMergeCandidatesInGroup(const ItemData* reference);
    static int CountDistinctInstancesInMergeGroup(const std::vector<ItemDataPtr>& group);
    bool IsItemInAutoMergeableGroup(const ItemData* item);
    // The badges: the merge-all button, the worn gear, the Epic and Legendary steps, and any of the three.
    bool HasAutoMergeableItems();
    bool HasEquippedManualMergeableItems();
    bool HasTierMaterialMergeableItems();
    bool HasMergeableItems();
    // Whether a merge can run with this item as target or as material, without a snapshot.
    bool CanPerformRarityMergeInvolvingItem(const ItemData* item);
    bool IsMergeReadyForDisplay(const ItemData* item) { return CanPerformRarityMergeInvolvingItem(item); }
    bool ShouldShowMergeNotiForItem(const ItemData* item) { return CanPerformRarityMergeInvolvingItem(item); }
    std::vector<ItemDataPtr> GetListItemSameRarity(const ItemData* target);
    // A worn material leaves its slot without returning to the bag; any other leaves the bag.
    bool ConsumeMergeMaterial(const ItemData* item);
    // Unworn bag gear in slot order, then the worn gear; each instance once, every one with an instance id.
    std::vector<ItemDataPtr> GetListEquipmentForMergeDisplay();
    MergeReadinessSnapshot BuildMergeReadinessSnapshot();
    void SortEquipmentForMergeTab(std::vector<ItemDataPtr>& list);
    // Merge-ready first, then higher tiers, slot order, name, worn first, lower ids; `primaryKey` (ascending)
    // comes before all of them. A null snapshot is built first.
    void SortEquipmentForMergeTab(std::vector<ItemDataPtr>& list, const MergeReadinessSnapshot* snapshot,
                                  const std::function<int(const ItemData&)>& primaryKey);
    // Negative when a sorts before b, positive after, 0 for equal.
    static int CompareMergeTabSortKeys(const MergeTabSortKey& a, const MergeTabSortKey& b);
    int CompareEquipmentForMergeTab(const ItemDataPtr& a, const ItemDataPtr& b);
    static int GetEquipmentTypeSortKey(const ItemData* item);
    static std::string GetEquipmentDisplaySortName(const ItemData* item);
    // Merges every group of identical unworn copies batch by batch and shows the results in the reward popup as
    // already granted (or says there was nothing to merge). Does not save. Returns the results, sorted.
    std::vector<RewardData> MergeItemsAuto();
    // Highest tier first, then by name, then by level descending.
    static void SortAutoMergeResults(std::vector<RewardData>& results);
    static std::string GetMergeRewardSortName(const RewardData& reward);
    static void SendMergeGearAnalytics(std::string_view codeItem, Rarity nextTier);

    // Raised after every change (removals may be silent when asked).
    engine::Event<> OnUpdate;

private:
    PlayerData* Profile() const;
    std::function<PlayerData*()> profile_;
};

} // namespace marlow
