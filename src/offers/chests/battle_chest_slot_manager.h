// The four battle chest slots of the profile: chests won in runs are deposited here, one at a time unlocks on
// the clock, and a ready chest is opened from its slot.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/event.h"
#include "offers/chests/battle_chest_slot_data.h"

namespace marlow {

class BattleBagItemData;
class PlayerData;

class BattleChestSlotManager {
public:
    static constexpr int SlotCount = 4;

    // Raised after every change of the slots.
    static engine::Event<>& SlotsChanged();

    // Four slots, at most one unlocking, occupied slots first; a saved array of the wrong length keeps its first
    // four occupied slots.
    static void EnsureInitialized();
    static bool NormalizeSingleUnlockingSlot(PlayerData& pd);
    static void MigrateLegacySlotRankIds(PlayerData& pd);
    static bool CompactSlotsLeft(PlayerData& pd);
    static void CopySlot(BattleChestSlotData& dst, const BattleChestSlotData& src);
    static void ClearSlot(BattleChestSlotData& s);
    static void NotifyChanged();

    // The chest rank key of the current campaign level ("Lv1" without a profile).
    static std::string GetCurrentRankId();
    // Null outside 0..3.
    static BattleChestSlotData* GetSlot(int index);
    static bool IsAnySlotUnlocking(int exceptIndex);

    static bool TryDepositFromBattleItem(const BattleBagItemData& item, int& slotIndex);
    static bool TryAddChestById(const std::string& chestTypeId, int& slotIndex, const std::string& rankId);
    static bool TryDepositReadyChest(const std::string& chestTypeId, const std::string& rankId, int& slotIndex);
    // Refused while another slot unlocks.
    static bool TryStartUnlock(int slotIndex);
    // Called first in every frame: unlocks whose end time passed become Ready.
    static void TickSlots();
    // A slot stays Ready when its chest rolls nothing.
    static void OpenSlot(int slotIndex);
    // Zero for a slot that is not unlocking or whose end has passed; the fraction of a second is kept.
    static std::chrono::system_clock::duration GetRemainingUnlock(int slotIndex);
};

} // namespace marlow
