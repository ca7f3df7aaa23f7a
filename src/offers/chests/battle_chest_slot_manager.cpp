#include "offers/chests/battle_chest_slot_manager.h"

#include <algorithm>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/profile_documents.h"
#include "items/profile_access.h"
#include "offers/chests/chest_system.h"
#include "progression/stats/player_statistics.h"

namespace marlow {

namespace {

using Slots = std::vector<BattleChestSlotData>;

bool Occupied(const BattleChestSlotData& slot) { return slot.Phase != BattleChestSlotPhase::Empty; }

auto UtcNow() { return engine::Clock::Main().UtcNow(); }

// Fills the first empty slot; -1 when every slot is taken.
int FillFirstEmpty(PlayerData& pd, const std::string& chestId, const std::string& rankId) {
    for (size_t i = 0; i < pd.battleChestSlots.size(); ++i) {
        BattleChestSlotData& slot = pd.battleChestSlots[i];
        if (Occupied(slot)) continue;
        slot = BattleChestSlotData{.Phase = BattleChestSlotPhase::Stored, .ChestType = chestId, .RankId = rankId};
        return static_cast<int>(i);
    }
    return -1;
}

std::chrono::system_clock::duration UnlockDuration(const ChestConfig& config) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<float>(std::max(1.0f, config.UnlockDurationSeconds)));
}

// An unlock that ends further off than its chest's whole unlock time was started under a calendar that has since been
// set back; left alone it would hold this slot, and every chest behind it, until the calendar came round again. It
// starts again now instead. A chest the table does not know is left as it is.
bool RestartUnlockFromTheFuture(BattleChestSlotData& slot, std::chrono::system_clock::time_point now) {
    const ChestConfigTable* table = ProfileDocuments::Chests();
    const auto found = table ? table->find(slot.ChestType) : ChestConfigTable::const_iterator{};
    if (!table || found == table->end()) return false;
    const auto latest = now + UnlockDuration(found->second);
    if (slot.UnlockEndUtc <= latest) return false;
    slot.UnlockEndUtc = latest;
    return true;
}

} // namespace

engine::Event<>& BattleChestSlotManager::SlotsChanged() {
    static engine::Event<> event;
    return event;
}

void BattleChestSlotManager::NotifyChanged() {
    if (!SlotsChanged().Empty()) SlotsChanged().Raise();
}

// ---- repair

void BattleChestSlotManager::EnsureInitialized() {
    PlayerData* pd = CurrentPlayerData();
    if (!pd) return;
    Slots& slots = pd->battleChestSlots;
    if (slots.size() != SlotCount) {
        // A damaged array keeps the chests it holds: the first four occupied slots, in order, then empty ones.
        Slots repaired;
        for (const BattleChestSlotData& slot : slots)
            if (Occupied(slot) && repaired.size() < SlotCount) repaired.push_back(slot);
        const size_t lost = static_cast<size_t>(std::count_if(slots.begin(), slots.end(), Occupied)) - repaired.size();
        if (lost > 0) engine::Log::Warning("[BattleChest] {} chests beyond the four slots were dropped", lost);
        repaired.resize(SlotCount);
        slots = std::move(repaired);
    }
    if (NormalizeSingleUnlockingSlot(*pd)) NotifyChanged();
    MigrateLegacySlotRankIds(*pd);
    if (CompactSlotsLeft(*pd)) NotifyChanged();
}

bool BattleChestSlotManager::NormalizeSingleUnlockingSlot(PlayerData& pd) {
    int keep = -1;
    for (size_t i = 0; i < pd.battleChestSlots.size(); ++i) {
        const BattleChestSlotData& slot = pd.battleChestSlots[i];
        if (slot.Phase != BattleChestSlotPhase::Unlocking) continue;
        if (keep < 0 || slot.UnlockEndUtc < pd.battleChestSlots[static_cast<size_t>(keep)].UnlockEndUtc)
            keep = static_cast<int>(i);
    }
    bool changed = false;
    for (size_t i = 0; i < pd.battleChestSlots.size(); ++i) {
        BattleChestSlotData& slot = pd.battleChestSlots[i];
        if (slot.Phase != BattleChestSlotPhase::Unlocking || static_cast<int>(i) == keep) continue;
        slot.Phase = BattleChestSlotPhase::Stored;
        slot.UnlockEndUtc = {};
        changed = true;
    }
    return changed;
}

void BattleChestSlotManager::MigrateLegacySlotRankIds(PlayerData& pd) {
    for (BattleChestSlotData& slot : pd.battleChestSlots) {
        if (!slot.RankId.empty() || slot.ZoneId.empty()) continue;
        slot.RankId = ChestSystem::NormalizeLegacyZoneToRank(slot.ZoneId);
        slot.ZoneId.clear();
    }
}

bool BattleChestSlotManager::CompactSlotsLeft(PlayerData& pd) {
    bool moved = false;
    size_t next = 0;
    for (size_t i = 0; i < pd.battleChestSlots.size(); ++i) {
        if (!Occupied(pd.battleChestSlots[i])) continue;
        if (i != next) {
            CopySlot(pd.battleChestSlots[next], pd.battleChestSlots[i]);
            ClearSlot(pd.battleChestSlots[i]);
            moved = true;
        }
        ++next;
    }
    return moved;
}

void BattleChestSlotManager::CopySlot(BattleChestSlotData& dst, const BattleChestSlotData& src) { dst = src; }

void BattleChestSlotManager::ClearSlot(BattleChestSlotData& s) { s = BattleChestSlotData{}; }

// ---- queries

std::string BattleChestSlotManager::GetCurrentRankId() {
    if (!CurrentPlayerData()) return "Lv1";
    CampaignSystem& campaign = CampaignSystem::Instance();
    if (const CampaignConfig* config = CampaignSystem::Config())
        return config->ToChestProgressKey(campaign.GetCurrentChapterId(), campaign.GetCurrentLevelInChapter());
    return "Lv" + std::to_string(campaign.GetGlobalLevelIndex());
}

BattleChestSlotData* BattleChestSlotManager::GetSlot(int index) {
    EnsureInitialized();
    PlayerData* pd = CurrentPlayerData();
    if (!pd || index < 0 || index >= SlotCount) return nullptr;
    return &pd->battleChestSlots[static_cast<size_t>(index)];
}

bool BattleChestSlotManager::IsAnySlotUnlocking(int exceptIndex) {
    EnsureInitialized();
    PlayerData* pd = CurrentPlayerData();
    if (!pd) return false;
    for (int i = 0; i < SlotCount; ++i)
        if (i != exceptIndex && pd->battleChestSlots[static_cast<size_t>(i)].Phase == BattleChestSlotPhase::Unlocking)
            return true;
    return false;
}

std::chrono::system_clock::duration BattleChestSlotManager::GetRemainingUnlock(int slotIndex) {
    const BattleChestSlotData* slot = GetSlot(slotIndex);
    if (!slot || slot->Phase != BattleChestSlotPhase::Unlocking) return {};
    return std::max(slot->UnlockEndUtc - UtcNow(), std::chrono::system_clock::duration::zero());
}

// ---- deposits

bool BattleChestSlotManager::TryDepositFromBattleItem(const BattleBagItemData& item, int& slotIndex) {
    slotIndex = -1;
    const BattleBagItemSO* definition = item.Config();
    if (!definition || !definition->Chest()) return false;
    EnsureInitialized();
    PlayerData* pd = CurrentPlayerData();
    if (!pd) return false;
    slotIndex = FillFirstEmpty(*pd, engine::EnumName(definition->BattleChestType()), GetCurrentRankId());
    if (slotIndex < 0) return false;
    NotifyChanged();
    return true;
}

bool BattleChestSlotManager::TryAddChestById(const std::string& chestTypeId, int& slotIndex,
                                             const std::string& rankId) {
    slotIndex = -1;
    EnsureInitialized();
    PlayerData* pd = CurrentPlayerData();
    if (!pd) return false;
    const std::string rank = rankId.empty() ? GetCurrentRankId() : ChestSystem::NormalizeLegacyZoneToRank(rankId);
    slotIndex = FillFirstEmpty(*pd, chestTypeId, rank);
    if (slotIndex < 0) return false;
    NotifyChanged();
    return true;
}

bool BattleChestSlotManager::TryDepositReadyChest(const std::string& chestTypeId, const std::string& rankId,
                                                  int& slotIndex) {
    if (!TryAddChestById(chestTypeId, slotIndex, rankId)) return false;
    BattleChestSlotData* slot = GetSlot(slotIndex);
    slot->Phase = BattleChestSlotPhase::Ready;
    slot->UnlockEndUtc = {};
    NotifyChanged();
    return true;
}

// ---- unlocking and opening

bool BattleChestSlotManager::TryStartUnlock(int slotIndex) {
    EnsureInitialized();
    BattleChestSlotData* slot = GetSlot(slotIndex);
    if (!slot || slot->Phase != BattleChestSlotPhase::Stored || IsAnySlotUnlocking(slotIndex)) return false;
    const ChestConfig* config = ChestSystem::GetChestConfig(slot->ChestType);
    if (!config) {
        engine::Log::Error("[BattleChest] No ChestConfig for {}", slot->ChestType);
        return false;
    }
    slot->Phase = BattleChestSlotPhase::Unlocking;
    slot->UnlockEndUtc = UtcNow() + UnlockDuration(*config);
    // The started timer is the player's choice: it is written through at once, so that a killed app keeps it.
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    NotifyChanged();
    return true;
}

void BattleChestSlotManager::TickSlots() {
    PlayerData* pd = CurrentPlayerData();
    if (!pd) return;
    EnsureInitialized();
    const auto now = UtcNow();
    bool changed = false;
    for (BattleChestSlotData& slot : pd->battleChestSlots) {
        if (slot.Phase != BattleChestSlotPhase::Unlocking) continue;
        if (slot.UnlockEndUtc <= now) {
            slot.Phase = BattleChestSlotPhase::Ready;
            changed = true;
        } else if (RestartUnlockFromTheFuture(slot, now)) {
            changed = true;
        }
    }
    if (changed) NotifyChanged();
}

void BattleChestSlotManager::OpenSlot(int slotIndex) {
    EnsureInitialized();
    BattleChestSlotData* slot = GetSlot(slotIndex);
    if (!slot || slot->Phase != BattleChestSlotPhase::Ready) return;
    const ChestConfigTable* table = ProfileDocuments::Chests();
    if (slot->ChestType.empty() || !table || !table->contains(slot->ChestType)) {
        engine::Log::Error("[BattleChest] Invalid chest type id: {}", slot->ChestType);
        return;
    }
    const std::string chestId = slot->ChestType;
    const std::string rankId = slot->RankId;
    // Rolled before the slot is given up: a chest that rolls nothing stays Ready.
    ChestSystem& chests = ChestSystem::Instance();
    const std::vector<RewardData> rewards = chests.RollForOpening(chestId, 1, rankId);
    if (rewards.empty()) return;
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
    ClearSlot(*slot);
    CompactSlotsLeft(*CurrentPlayerData());
    // The open flow grants and saves with the slot already empty, so the chest is never granted twice.
    chests.OpenRolledRewards(chestId, 1, rewards);
    NotifyChanged();
}

} // namespace marlow
