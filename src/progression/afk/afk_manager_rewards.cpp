// Idle rewards: the fixed rate rows, the timed rolls with their progress in the profile, the pending list and the
// claim.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "progression/afk/afk_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {

// Roll keys whose progress is also held in a profile field of its own; the text has to match the
// keys in the config's Rolls.
constexpr std::string_view BlueprintKey = "Blueprint";
constexpr std::string_view EquipmentKey = "Equipment";
constexpr std::string_view BlueprintRandomKey = "BlueprintRandom";
constexpr float FullChance = 100;

void SaveGame() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
}

// Goes by the rounded amount: 0.4 rounds to 0 and doesn't open the claim, 0.6 rounds to 1 and
// does.
bool IsVisible(const RewardData& reward) {
    return reward.HasRewardIdentity() && RoundHalfEven(reward.RewardValue) >= 1;
}

} // namespace

void AfkManager::GrantThroughModel(PlayerModel& model, const RewardData& reward) {
    if (reward.RewardType == RewardType::Resource && !ModuleRewardResolver::CanGrantResourceCode(reward.CodeReward)) {
        engine::Log::Error("[AFK] Grant skipped '{}': not a grantable resource", reward.CodeReward);
        return;
    }
    model.AddRewardItem(reward);
}

std::vector<AfkFixedResource> AfkManager::GetFixedResourceRows() {
    const AfkConfig* config = Config();
    if (!config || config->Resources.empty()) return {};
    return config->Resources;
}

// ---- rolls

const AfkPoolEntry* AfkManager::PickFromPool(const std::vector<AfkPoolEntry>& pool) {
    // Weighted pick: a random point in the total weight is walked down entry by entry until it
    // reaches 0. With weights 1 and 3 and a point of 2.5, the first leaves 1.5 and the second
    // takes it below 0, so the second wins. Negative weights count as 0. The result points into
    // the pool.
    if (pool.empty()) return nullptr;
    float total = 0;
    for (const AfkPoolEntry& entry : pool)
        total += std::max(0.0f, entry.Weight);
    // With no positive weight there is nothing to draw by, so the first entry is taken.
    if (total <= 0) return &pool.front();
    float r = engine::Random::Range(0.0f, total);
    for (const AfkPoolEntry& entry : pool) {
        r -= std::max(0.0f, entry.Weight);
        if (r <= 0) return &entry;
    }
    // Reached when float rounding leaves a sliver above 0 after the last subtraction.
    return &pool.back();
}

int AfkManager::RollNewSlots(RewardList& rewards, int slotCount, const AfkRollConfig& rollConfig) {
    int produced = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        const float draw = engine::Random::Range(0.0f, FullChance);
        // Each slot draws on its own; a chance of 25 lets about a quarter through, and 100 lets
        // all of them through.
        if (draw > rollConfig.ChancePercent) continue;
        const AfkPoolEntry* entry = PickFromPool(rollConfig.Pool);
        if (!entry) continue;
        std::optional<RewardData> reward = entry->ToRewardData(rollConfig);
        if (!reward) continue;
        ++produced;
        // Random blueprints go into the list through CommitUnitsToList instead of as one entry, so
        // the number of slots that dropped something can differ from the number of entries added.
        if (reward->RewardType == RewardType::BlueprintRandom)
            BlueprintRandomReward::CommitUnitsToList(&rewards, RoundHalfEven(reward->RewardValue), reward->Rarity,
                                                     reward->Level);
        else
            rewards.push_back(std::move(*reward));
    }
    return produced;
}

void AfkManager::RollItemsForDuration(RewardList& rewards, float rewardSeconds, const AfkRollConfig& rollConfig) {
    if (rollConfig.Pool.empty() || rollConfig.IntervalSeconds <= 0) return;
    // Whole intervals count: 7000 seconds at an interval of 1800 give 3 slots. The remaining 1600
    // seconds are dropped, as no progress is kept here.
    RollNewSlots(rewards, static_cast<int>(std::floor(rewardSeconds / rollConfig.IntervalSeconds)), rollConfig);
}

void AfkManager::RollAllForDuration(RewardList& rewards, float rewardSeconds,
                                    const tsl::ordered_map<std::string, AfkRollConfig>& rolls) {
    for (const auto& [key, roll] : rolls)
        if (!key.empty()) RollItemsForDuration(rewards, rewardSeconds, roll);
}

int AfkManager::ProcessRollProgress(float accumulatedSeconds, const AfkRollConfig& rollConfig, int& rollsProcessed,
                                    RewardList& pendingItemRewards, std::string_view) {
    // An interval of 0 or less is turned away before it is divided by.
    if (rollConfig.Pool.empty() || rollConfig.IntervalSeconds <= 0) return 0;
    const int slots = static_cast<int>(std::floor(accumulatedSeconds / rollConfig.IntervalSeconds));
    // Both numbers count slots from the start of the cycle. At an interval of 600, 1900 seconds
    // make 3 slots; with 1 processed, 2 are rolled and the counter becomes 3, so a call at 2000
    // seconds rolls nothing. If the slot count shrinks, say after the interval was lengthened, the
    // counter stays and nothing is taken back.
    if (rollsProcessed >= slots) return 0;
    const size_t before = pendingItemRewards.size();
    RollNewSlots(pendingItemRewards, slots - rollsProcessed, rollConfig);
    // Slots that dropped nothing count as processed too, so an unlucky slot gets no second try.
    rollsProcessed = slots;
    return static_cast<int>(pendingItemRewards.size() - before);
}

// ---- roll progress in the profile

int AfkManager::GetRollsProcessed(const PlayerData& pd, const std::string& rollKey) {
    // The map comes first; the two fields serve a profile whose map has no entry for the key yet.
    if (auto found = pd.afkRollsProcessed.find(rollKey); found != pd.afkRollsProcessed.end()) return found->second;
    if (rollKey == BlueprintKey) return pd.afkBlueprintRollsProcessed;
    if (rollKey == EquipmentKey) return pd.afkEquipmentRollsProcessed;
    return 0;
}

// Keeps the map and the field equal, so it doesn't matter which one GetRollsProcessed answers
// from.
void AfkManager::SetRollsProcessed(PlayerData& pd, const std::string& rollKey, int rollsProcessed) {
    pd.afkRollsProcessed[rollKey] = rollsProcessed;
    if (rollKey == BlueprintKey) pd.afkBlueprintRollsProcessed = rollsProcessed;
    if (rollKey == EquipmentKey) pd.afkEquipmentRollsProcessed = rollsProcessed;
}

// Counters and rolled rewards have to go together. A counter left over would block the new cycle
// until its slots passed the old number, and rewards left over would be paid again at the next
// claim.
void AfkManager::ClearRollProgress(PlayerData& pd) {
    pd.afkRollsProcessed.clear();
    pd.afkBlueprintRollsProcessed = 0;
    pd.afkEquipmentRollsProcessed = 0;
    pd.afkPendingItemRewards.clear();
    pd.afkRolledBlueprintRewards.clear();
    pd.afkFixedBlueprintRandomUnitsResolved = 0;
}

void AfkManager::CommitLegacyPendingBlueprintRandom(PlayerData& pd) {
    auto& pending = pd.afkPendingItemRewards;
    // Walks backwards so that an erase moves just entries already looked at. The entry is copied
    // first, because the erase would leave a reference to it pointing at something else.
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i].RewardType != RewardType::BlueprintRandom) continue;
        const RewardData legacy = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        BlueprintRandomReward::CommitUnitsToList(&pd.afkRolledBlueprintRewards, RoundHalfEven(legacy.RewardValue),
                                                 legacy.Rarity, legacy.Level);
    }
}

// Works from the total earned since the cycle began, each row rounded by itself, and commits what
// exceeds the units already resolved: a total of 5 with 3 resolved adds 2. A total that is equal
// or smaller changes nothing, so repeated calls don't pay the same units twice.
bool AfkManager::SyncFixedBlueprintRandomRolls(PlayerData& pd, const std::vector<AfkFixedResource>& resources,
                                               float accumulatedSeconds) {
    int total = 0;
    for (const AfkFixedResource& row : resources)
        if (row.IsConfigured() && row.GetEffectiveFixedRewardType() == AfkPoolRewardType::BlueprintRandom)
            total += RoundHalfEven(row.CalculateEarnedValue(accumulatedSeconds));
    if (total <= pd.afkFixedBlueprintRandomUnitsResolved) return false;
    BlueprintRandomReward::CommitUnitsToList(&pd.afkRolledBlueprintRewards,
                                             total - pd.afkFixedBlueprintRandomUnitsResolved, Rarity::Rare, 1);
    pd.afkFixedBlueprintRandomUnitsResolved = total;
    return true;
}

void AfkManager::AddFixedResourceRewards(RewardList& rewards, const std::vector<AfkFixedResource>& fixedResources,
                                         float accumulatedSeconds) {
    for (const AfkFixedResource& row : fixedResources) {
        // Random blueprint rows are left to SyncFixedBlueprintRandomRolls; taking them here as
        // well would pay them twice.
        if (!row.IsConfigured() || row.GetEffectiveFixedRewardType() == AfkPoolRewardType::BlueprintRandom) continue;
        if (std::optional<RewardData> earned = row.ToEarnedRewardData(accumulatedSeconds))
            rewards.push_back(std::move(*earned));
    }
}

// The keys list runs parallel to the merged one, so an index found in the first is valid in the
// second, and the order of first appearance is kept. Items of one code merge within a rarity: 2
// and 3 of the same rarity become 5, while another rarity stays a separate entry. Within a group
// the first entry's Level is kept.
AfkManager::RewardList AfkManager::MergeRewards(const RewardList& rewards) {
    RewardList merged;
    std::vector<std::string> keys;
    for (const RewardData& reward : rewards) {
        if (!reward.HasRewardIdentity()) continue;
        std::string key;
        switch (reward.RewardType) {
        case RewardType::Resource:
            key = reward.CodeReward;
            break;
        case RewardType::BlueprintRandom:
            key = std::string(BlueprintRandomKey);
            break;
        case RewardType::Item:
            key = reward.CodeReward + "_" + engine::EnumName(reward.Rarity);
            break;
        // Reward types without a key rule are left out of the result; this continue moves the
        // outer loop on to the next reward.
        default:
            continue;
        }
        auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end()) {
            merged[static_cast<size_t>(found - keys.begin())].RewardValue += reward.RewardValue;
            continue;
        }
        keys.push_back(std::move(key));
        merged.push_back({.RewardType = reward.RewardType,
                          .CodeReward = reward.CodeReward,
                          .Rarity = reward.Rarity,
                          .RewardValue = reward.RewardValue,
                          .Level = reward.Level});
    }
    return merged;
}

// ---- pending rewards

void AfkManager::SyncPendingRewards(std::string_view) {
    // Emptied before anything can return early, so a failed sync leaves no old rewards to claim.
    _pendingRewards.clear();
    _pendingAccumulatedSeconds = 0;
    PlayerData* pd = CurrentPlayerData();
    const AfkConfig* config = Config();
    if (!pd || !config) return;
    EnsureAfkReferenceTime("SyncPendingRewards");
    // Still no claim time after the call above means no cycle is running, so progress kept from
    // before has nothing to belong to.
    if (pd->afkLastClaimUtc == UtcTime{}) {
        ClearRollProgress(*pd);
        return;
    }
    const float seconds = GetAccumulatedSeconds();
    _pendingAccumulatedSeconds = seconds;
    if (seconds <= 0) return;

    int grown = 0;
    for (const auto& [key, roll] : config->Rolls) {
        if (key.empty()) continue;
        int processed = GetRollsProcessed(*pd, key);
        grown += ProcessRollProgress(seconds, roll, processed, pd->afkPendingItemRewards, key);
        SetRollsProcessed(*pd, key, processed);
    }
    // Has to come after the rolls and before the list is put together, so that random blueprints
    // still among the pending items are moved over first.
    CommitLegacyPendingBlueprintRandom(*pd);
    const std::vector<AfkFixedResource> rows = GetFixedResourceRows();
    const bool unitsAdded = SyncFixedBlueprintRandomRolls(*pd, rows, seconds);

    // Rebuilt from scratch at each sync: the fixed amounts are worked out anew for the whole time
    // and the rolled ones read from the profile, so calling this often doesn't pile anything up.
    RewardList all;
    AddFixedResourceRewards(all, rows, seconds);
    all.insert(all.end(), pd->afkPendingItemRewards.begin(), pd->afkPendingItemRewards.end());
    all.insert(all.end(), pd->afkRolledBlueprintRewards.begin(), pd->afkRolledBlueprintRewards.end());
    _pendingRewards = MergeRewards(all);
    // Something new was rolled: kept at once, so that a restart never rolls it again.
    if (grown > 0 || unitsAdded) SaveGame();
}

float AfkManager::GetMinSecondsToClaim() const {
    const AfkConfig* config = Config();
    // At least one second must pass even if the config sets the cooldown to 0 or below.
    return config ? std::max(1.0f, config->ClaimCooldownSeconds) : DefaultMinSecondsToClaim;
}

// Compares the current time but looks at the list from the last sync, so a caller needing a fresh
// answer syncs first, as ClaimPendingRewards does.
bool AfkManager::CanClaimNow() const {
    if (GetAccumulatedSeconds() < GetMinSecondsToClaim()) return false;
    return std::any_of(_pendingRewards.begin(), _pendingRewards.end(), IsVisible);
}

AfkManager::RewardList AfkManager::ClaimPendingRewards() {
    SyncPendingRewards("Claim");
    PlayerModel* model = CurrentPlayerModel();
    PlayerData* pd = CurrentPlayerData();
    if (_pendingRewards.empty() || !CanClaimNow() || !model || !pd) return {};
    RewardList granted = _pendingRewards;
    // The totals gathered while granting feed the analytics event below.
    const EconomyTotals earned = EconomyTracker::RunEarn("afk", [&] {
        for (const RewardData& reward : granted)
            GrantThroughModel(*model, reward);
    });
    FirebaseManager::AfkClaimEvent(TrackingParams::GetCurrentLevel(), FirebaseManager::GetTotalPlaytimeSeconds(),
                                   RoundHalfEven(earned.CoinEarn), RoundHalfEven(earned.BlueprintEarn));
    // The new claim time and the cleared progress belong together, as slots are counted from the
    // start of the cycle. They follow the grants, and a single save then stores both.
    pd->afkLastClaimUtc = Now();
    pd->afkAccumulateStartUtc = UtcTime{};
    pd->afkClaimCooldownEndUtc = UtcTime{};
    ClearRollProgress(*pd);
    _pendingRewards.clear();
    _pendingAccumulatedSeconds = 0;
    SaveGame();
    return granted;
}

} // namespace marlow
