// The ledger of what the ending run granted: emptied at each run end, filled while the bag is paid out, read by
// the result popup to list the loot, to multiply a claim and to report blueprints with the coin commit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "items/equipment_type.h"
#include "items/reward_data.h"

namespace marlow {

class PlayerModel;

enum class GrantKind : int32_t { Coins = 0, BattleChest = 1, RewardItem = 2, Blueprint = 3 };
ENUM_NAMES(GrantKind, Coins, BattleChest, RewardItem, Blueprint)

// One recorded grant; only the members of its kind are meaningful.
struct Grant {
    GrantKind Kind = GrantKind::Coins;
    int32_t Coins = 0;
    std::string BattleChestTypeId;
    std::optional<RewardData> ItemReward;
    EquipmentType BlueprintType = EquipmentType::Weapon;
    int32_t BlueprintAmount = 0;
};

// One cell of the result popup's loot grid.
struct RunEndLootDisplayEntry {
    RewardData Reward;
};

class RunEndGrantedRewards {
public:
    // A copy of the ledger taken at one moment; it does not follow later changes.
    struct Snapshot {
        std::vector<Grant> Grants;
    };

    static void Reset();
    // Amounts below 1, empty chest ids and missing rewards are ignored.
    static void RecordCoins(int32_t amount);
    static void RecordBattleChest(const std::string& chestTypeId);
    static void RecordRewardItem(const RewardData* source);
    static void RecordBlueprint(EquipmentType equipmentType, int32_t amount);

    static RewardData CloneReward(const RewardData& source);
    static bool HasAnyGrant();
    static int32_t SumRecordedCoinGrants();
    static int32_t GetGrantedBlueprintTotal();
    static const std::vector<Grant>& Grants();

    // A copy of the grants, plus a coin grant of the fallback amount when none was recorded.
    static Snapshot CaptureSnapshot(int32_t fallbackCoinAmount);
    // Clears the buffer and fills it with the aggregated display list.
    static void CollectDisplayEntries(std::vector<RunEndLootDisplayEntry>* buffer);

    // Runs the coin commit inside the run level's economy earn scope, reporting the recorded blueprints first
    // unless they were reported by an earlier commit of the same result.
    static void RunCampaignEarnScope(const std::function<void()>& commit, bool reportBlueprints = true);
    static void GrantBaseCoins(int32_t pendingCoinAmount);
    // ---- what a defeat hands over with its own save
    // A defeat is final from its own save, so what it keeps is granted then, before its presentation shows it: the
    // bag's coins, its reward gear and chests and the pickups counted; its coin items roll their blueprints only as
    // the presentation collects them. What is remembered here lets the presentation and the result show each without
    // granting it again; a run end forgets it.
    //
    // The coins, paid inside the earn scope (the blueprints are reported later, with the result's commit).
    static void GrantBaseCoinsAhead(int32_t coinAmount);
    // The coins paid ahead since the last run end, and none from then on.
    static int32_t TakeBaseCoinsGrantedAhead();
    // The reward item or chest with that uid was deposited ahead: only its leaving the bag is still to come.
    static void RememberDepositedAhead(const std::string& uid);
    static bool TakeDepositedAhead(const std::string& uid);
    // The bag's pickups were counted ahead; true once.
    static void RememberBagCountedAhead();
    static bool TakeBagCountedAhead();
    // The coins counted ahead for the chapter's missions, which the run's end counts no second time; taken once.
    static void RememberChapterCoinsCountedAhead(int32_t coins);
    static int32_t TakeChapterCoinsCountedAhead();
    // With the base coins already granted (with the result), grants the rest of the multiplied coin amount and the
    // bonus share of recorded items and chests; blueprints stay single.
    static void ApplyClaimMultiplier(float multiplier, const Snapshot* snapshot, int32_t pendingCoinAmount);
    static void ApplyBattleChestBonus(const std::string& chestTypeId, float extraFactor, const std::string& rankId);
    static void ApplyRewardItemBonus(PlayerModel* playerModel, const RewardData* baseReward, float extraFactor);
    static float ScaleRewardValue(float baseValue, float extraFactor);
};

} // namespace marlow
