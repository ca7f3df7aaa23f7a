/*
 * Keeps a ledger of what a run has granted and turns it into snapshots, merged loot entries and
 * claim bonuses. The Record calls only append to the ledger; the player's balance changes through
 * the Grant calls and ApplyClaimMultiplier. A second shared record notes what was handed over
 * ahead, and its Take calls return a note and clear it, so it is settled once. Reset empties both,
 * and nothing else here clears the ledger, so grants pile up until it is called. Neither store is
 * locked, so calls must not overlap between threads.
 */
#include "run/end/run_end_granted_rewards.h"

#include <cmath>
#include <map>
#include <set>
#include <tsl/ordered_map.h>
#include <utility>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "progression/stats/player_statistics.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {

constexpr const char* CoinCode = "Coin";
constexpr const char* EarnCoinsStatistic = "Earn_Coins";

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<Grant>& Ledger() {
    static std::vector<Grant> grants = [] {
        std::vector<Grant> list;
        list.reserve(16);
        return list;
    }();
    return grants;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The bonus amounts below depend on this.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// An item reward counts even when its code is empty, although CollectDisplayEntries leaves such an
// item out.
bool IsMeaningful(const Grant& grant) {
    switch (grant.Kind) {
    case GrantKind::Coins:
        return grant.Coins > 0;
    case GrantKind::BattleChest:
        return !grant.BattleChestTypeId.empty();
    case GrantKind::RewardItem:
        return grant.ItemReward.has_value();
    case GrantKind::Blueprint:
        return grant.BlueprintAmount > 0;
    }
    return false;
}

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

// Base coins and claim bonuses both pass through here, which keeps the balance and the
// earned-coins statistic in step.
void GrantCoins(PlayerModel& model, int amount) {
    model.ChangeResource(GameResourceType::Coin, static_cast<float>(amount));
    PlayerStatistics::AddStatistic(EarnCoinsStatistic, amount);
}

// Notes on what was handed over early, each held until its Take call or a Reset.
struct HandedOverAhead {
    int32_t Coins = 0;
    std::set<std::string> Deposited;
    bool BagCounted = false;
    int32_t ChapterCoins = 0;
};

HandedOverAhead& Ahead() {
    static HandedOverAhead ahead;
    return ahead;
}

} // namespace

void RunEndGrantedRewards::Reset() {
    Ledger().clear();
    // Also discards notes that were never taken, so they cannot reduce or skip anything in the
    // next run.
    Ahead() = {};
}

void RunEndGrantedRewards::RecordCoins(int32_t amount) {
    if (amount < 1) return;
    Ledger().push_back({.Kind = GrantKind::Coins, .Coins = amount});
}

void RunEndGrantedRewards::RecordBattleChest(const std::string& chestTypeId) {
    if (chestTypeId.empty()) return;
    Ledger().push_back({.Kind = GrantKind::BattleChest, .BattleChestTypeId = chestTypeId});
}

void RunEndGrantedRewards::RecordRewardItem(const RewardData* source) {
    if (!source) return;
    // Stores a copy, so the caller may change or destroy its reward afterwards.
    Ledger().push_back({.Kind = GrantKind::RewardItem, .ItemReward = CloneReward(*source)});
}

void RunEndGrantedRewards::RecordBlueprint(EquipmentType equipmentType, int32_t amount) {
    if (amount < 1) return;
    Ledger().push_back({.Kind = GrantKind::Blueprint, .BlueprintType = equipmentType, .BlueprintAmount = amount});
}

// Copies field by field: a field added to RewardData must be added here too, or it is missing from
// the ledger and from item bonuses.
RewardData RunEndGrantedRewards::CloneReward(const RewardData& source) {
    RewardData copy;
    copy.RewardType = source.RewardType;
    copy.CodeReward = source.CodeReward;
    copy.Rarity = source.Rarity;
    copy.RewardValue = source.RewardValue;
    copy.Level = source.Level;
    return copy;
}

bool RunEndGrantedRewards::HasAnyGrant() {
    for (const Grant& grant : Ledger())
        if (IsMeaningful(grant)) return true;
    return false;
}

int32_t RunEndGrantedRewards::SumRecordedCoinGrants() {
    int32_t sum = 0;
    for (const Grant& grant : Ledger())
        if (grant.Kind == GrantKind::Coins && grant.Coins >= 1) sum += grant.Coins;
    return sum;
}

int32_t RunEndGrantedRewards::GetGrantedBlueprintTotal() {
    int32_t sum = 0;
    for (const Grant& grant : Ledger())
        if (grant.Kind == GrantKind::Blueprint) sum += grant.BlueprintAmount;
    return sum;
}

// This is the live ledger: a later Record or Reset changes it and can invalidate iterators.
// CaptureSnapshot gives a copy that stays put.
const std::vector<Grant>& RunEndGrantedRewards::Grants() { return Ledger(); }

RunEndGrantedRewards::Snapshot RunEndGrantedRewards::CaptureSnapshot(int32_t fallbackCoinAmount) {
    Snapshot snapshot;
    snapshot.Grants.reserve(8);
    bool hasCoins = false;
    for (const Grant& grant : Ledger()) {
        snapshot.Grants.push_back(grant);
        if (grant.Kind == GrantKind::Coins && grant.Coins > 0) hasCoins = true;
    }
    // The fallback stands in for missing coins and is not added to recorded ones: a fallback of
    // 120 beside a recorded 50 leaves 50. It goes into the snapshot alone, not into the ledger.
    if (!hasCoins && fallbackCoinAmount > 0)
        snapshot.Grants.push_back({.Kind = GrantKind::Coins, .Coins = fallbackCoinAmount});
    return snapshot;
}

// Merges equal grants into one entry each, in the order coins, chests, items, blueprints. The
// ordered maps keep first-seen order within a group, so the list is stable between calls. The
// buffer's old contents are lost even when there is nothing to show.
void RunEndGrantedRewards::CollectDisplayEntries(std::vector<RunEndLootDisplayEntry>* buffer) {
    if (!buffer) return;
    buffer->clear();
    struct ItemTotal {
        std::string Code;
        int Count = 0;
        Rarity FirstRarity = Rarity::None;
    };
    // Summed in 64 bits, so several large 32-bit grants cannot overflow the total.
    int64_t coins = 0;
    tsl::ordered_map<std::string, int> chests;
    tsl::ordered_map<std::string, ItemTotal> items;
    tsl::ordered_map<EquipmentType, int> blueprints;
    for (const Grant& grant : Ledger()) {
        switch (grant.Kind) {
        case GrantKind::Coins:
            if (grant.Coins > 0) coins += grant.Coins;
            break;
        case GrantKind::BattleChest:
            if (!grant.BattleChestTypeId.empty()) chests[grant.BattleChestTypeId] += 1;
            break;
        case GrantKind::RewardItem: {
            if (!grant.ItemReward || grant.ItemReward->CodeReward.empty()) break;
            const RewardData& reward = *grant.ItemReward;
            // Rarity is part of the key, so one item code at two rarities gives two entries.
            const std::string key = reward.CodeReward + "|" + std::to_string(static_cast<int32_t>(reward.Rarity));
            auto [it, added] = items.try_emplace(key, ItemTotal{reward.CodeReward, 0, reward.Rarity});
            // An item counts at least once: a value of 0 adds 1, and 2.5 adds 2. The map's
            // iterators expose values as const, hence the call to value().
            it.value().Count += std::max(1, RoundHalfEven(reward.RewardValue));
            break;
        }
        case GrantKind::Blueprint:
            if (grant.BlueprintAmount >= 1) blueprints[grant.BlueprintType] += grant.BlueprintAmount;
            break;
        }
    }
    if (coins > 0) {
        RewardData entry;
        entry.RewardType = RewardType::Resource;
        entry.CodeReward = CoinCode;
        entry.Rarity = Rarity::None;
        entry.RewardValue = static_cast<float>(coins);
        buffer->push_back({entry});
    }
    for (const auto& [id, count] : chests) {
        RewardData entry;
        entry.RewardType = RewardType::Chest;
        entry.CodeReward = id;
        entry.Rarity = Rarity::Rare;
        entry.RewardValue = static_cast<float>(count);
        buffer->push_back({entry});
    }
    for (const auto& [key, total] : items) {
        RewardData entry;
        entry.RewardType = RewardType::Item;
        entry.CodeReward = total.Code;
        entry.RewardValue = static_cast<float>(total.Count);
        entry.Rarity = total.FirstRarity;
        // The base rarity is filled in after merging, so grants recorded without a rarity stay
        // apart from grants that named the same rarity.
        if (entry.Rarity == Rarity::None && ItemConfigManager::GetConfig(total.Code))
            entry.Rarity = ItemConfigManager::GetRarityBase(total.Code);
        buffer->push_back({entry});
    }
    for (const auto& [type, total] : blueprints) {
        if (total < 1) continue;
        RewardData entry;
        entry.RewardType = RewardType::Resource;
        entry.CodeReward = GearBlueprintCatalog::GetBlueprintCode(type);
        entry.Rarity = Rarity::None;
        entry.RewardValue = static_cast<float>(total);
        buffer->push_back({entry});
    }
}

// Both the blueprint report and the commit run inside the earn scope, under the campaign's source.
// The lambda captures by reference, so it relies on being called before RunEarn returns.
void RunEndGrantedRewards::RunCampaignEarnScope(const std::function<void()>& commit, bool reportBlueprints) {
    const std::string source = TrackingParams::GetCampaignEconomySource(TrackingParams::GetRunLevel());
    EconomyTracker::RunEarn(source, [&] {
        const int32_t blueprints = reportBlueprints ? GetGrantedBlueprintTotal() : 0;
        if (blueprints > 0) EconomyTracker::OnBlueprintChanged(static_cast<float>(blueprints));
        if (commit) commit();
    });
}

void RunEndGrantedRewards::GrantBaseCoins(int32_t pendingCoinAmount) {
    if (pendingCoinAmount < 1) return;
    PlayerModel* model = Model();
    if (!model) return;
    GrantCoins(*model, pendingCoinAmount);
}

void RunEndGrantedRewards::GrantBaseCoinsAhead(int32_t coinAmount) {
    // The model is checked up front because GrantBaseCoins silently does nothing without one, and
    // the note below would then count coins that were never paid.
    if (coinAmount < 1 || !Model()) return;
    // Blueprint reporting is off, so paying coins early does not also report the ledger's
    // blueprints.
    RunCampaignEarnScope([coinAmount] { GrantBaseCoins(coinAmount); }, false);
    Ahead().Coins += coinAmount;
}

// Reading resets the amount: after 30 and 20 paid ahead, the first call returns 50 and the next 0.
int32_t RunEndGrantedRewards::TakeBaseCoinsGrantedAhead() { return std::exchange(Ahead().Coins, 0); }

void RunEndGrantedRewards::RememberDepositedAhead(const std::string& uid) { Ahead().Deposited.insert(uid); }

// True once per remembered uid; remembering the same uid twice still gives a single true.
bool RunEndGrantedRewards::TakeDepositedAhead(const std::string& uid) { return Ahead().Deposited.erase(uid) > 0; }

void RunEndGrantedRewards::RememberBagCountedAhead() { Ahead().BagCounted = true; }

bool RunEndGrantedRewards::TakeBagCountedAhead() { return std::exchange(Ahead().BagCounted, false); }

void RunEndGrantedRewards::RememberChapterCoinsCountedAhead(int32_t coins) {
    if (coins > 0) Ahead().ChapterCoins += coins;
}

int32_t RunEndGrantedRewards::TakeChapterCoinsCountedAhead() { return std::exchange(Ahead().ChapterCoins, 0); }

// Pays only what the multiplier adds, on the footing that the base is granted separately. Bonus
// coins come from pendingCoinAmount; coin and blueprint grants in the snapshot are passed over.
void RunEndGrantedRewards::ApplyClaimMultiplier(float multiplier, const Snapshot* snapshot, int32_t pendingCoinAmount) {
    if (multiplier <= 1) return;
    PlayerModel* model = Model();
    if (!model) return;
    if (pendingCoinAmount > 0) {
        const float scaled = static_cast<float>(pendingCoinAmount) * multiplier;
        // For 15 coins at 1.5 the scaled 22.5 rounds to 22, so 7 are added.
        const int coins = std::max(0, RoundHalfEven(scaled)) - pendingCoinAmount;
        if (coins >= 1) GrantCoins(*model, coins);
    }
    if (!snapshot) return;
    const float extra = multiplier - 1;
    if (extra <= 0) return;
    const std::string rankId = BattleChestSlotManager::GetCurrentRankId();
    for (const Grant& grant : snapshot->Grants) {
        if (grant.Kind == GrantKind::RewardItem)
            ApplyRewardItemBonus(model, grant.ItemReward ? &*grant.ItemReward : nullptr, extra);
        else if (grant.Kind == GrantKind::BattleChest)
            ApplyBattleChestBonus(grant.BattleChestTypeId, extra, rankId);
    }
}

void RunEndGrantedRewards::ApplyBattleChestBonus(const std::string& chestTypeId, float extraFactor,
                                                 const std::string& rankId) {
    if (chestTypeId.empty()) return;
    // Chests come whole: an extra of 0.5 rounds to 0 copies, 1 gives 1, and 1.5 gives 2.
    const int copies = std::max(0, RoundHalfEven(extraFactor));
    // A copy that finds no free slot is dropped, and the next copies still try.
    for (int i = 0; i < copies; ++i) {
        int slot = -1;
        BattleChestSlotManager::TryAddChestById(chestTypeId, slot, rankId);
    }
}

void RunEndGrantedRewards::ApplyRewardItemBonus(PlayerModel* playerModel, const RewardData* baseReward,
                                                float extraFactor) {
    if (!baseReward || !playerModel) return;
    RewardData bonus = CloneReward(*baseReward);
    bonus.RewardValue = ScaleRewardValue(baseReward->RewardValue, extraFactor);
    if (bonus.RewardValue <= 0) return;
    // Items are kept whole and at least 1, so a value of 1 with an extra of 0.4 still yields one
    // item. Other reward types keep their fraction.
    if (bonus.RewardType == RewardType::Item)
        bonus.RewardValue = static_cast<float>(std::max(1, RoundHalfEven(bonus.RewardValue)));
    playerModel->AddRewardItem(bonus);
}

// 0 stands for "no bonus", and ApplyRewardItemBonus stops on it before its minimum of one item
// could apply.
float RunEndGrantedRewards::ScaleRewardValue(float baseValue, float extraFactor) {
    if (extraFactor <= 0 || baseValue <= 0) return 0;
    return baseValue * extraFactor;
}

} // namespace marlow
