// The growth fund inside the game: it hands the fund the game's document, keeps the fund's save in the profile and
// feeds it the player's campaign level; it turns claims into granted rewards with sounds, the reward popup and
// analytics, claims everything at once, sells the next row for a resource, takes a tier and opens the fund's popup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "items/game_resource_type.h"
#include "items/reward_data.h"
#include "offers/growthfund/library/growth_fund_manager.h"

namespace marlow {

struct GrowthFundGameConfig;
struct GrowthFundRewardGameConfig;
class GrowthFundSaveData;
class GrowthFundGameStorage;
class RewardFlyTarget;

class GrowthFundGameManager {
public:
    static constexpr const char* LogKey = "[GrowthFund]";
    static constexpr const char* ClaimIdPrefsKey = "analytics_growth_fund_claim_id";
    static constexpr const char* RowSpentSource = "growth fund row";

    static bool IsInitialized();
    static bool HasClaimable();
    // Raised whenever the fund changes.
    static engine::Event<>& OnChanged();

    static void Initialize();
    // The profile module is going: the fund bound to it stops until the next Initialize.
    static void OnSaveDataGone(const GrowthFundSaveData* saveData);
    static void ShowPopup(std::string_view source);
    // A tier's name in the offer impression event.
    static std::string ProductIdOf(GrowthFund::GrowthFundTier tier);
    // One below the highest global campaign level reached.
    static int GetPlayerLevel();

    static int RowCount();
    static int NextLockedRow();
    static bool IsLineActive(int lineIndex);
    static bool IsLevelReached(int lineIndex, int rewardIndex);
    static bool IsClaimed(int lineIndex, int rewardIndex);
    static const GrowthFund::GrowthFundRowUnlockConfig* GetRowUnlock(int rowIndex);
    static bool Claim(int lineIndex, int rewardIndex);
    static const GrowthFundRewardGameConfig* GetReward(int lineIndex, int rewardIndex);

    // "2-2": the chapter's ordinal and the level in it; the bare number without a campaign.
    static std::string FormatUnlockLevel(int globalLevel);
    static int GetSuperValuePercent(GrowthFund::GrowthFundTier tier);
    static bool CanAfford(const GrowthFund::GrowthFundRowUnlockConfig* unlock);
    static bool TryGetResourceType(std::string_view codeName, GameResourceType& type);
    // Pays for the next locked row and opens it; false (nothing taken) when there is no row to open, no price or
    // too little of the resource.
    static bool TryBuyNextRow();
    static void ClaimAll();
    static void TakeTier(GrowthFund::GrowthFundTier tier);
    static void UnlockTier(GrowthFund::GrowthFundTier tier, std::string_view source);
    static void ResetData();
    static void ValidateConfig();

    static std::vector<RewardData> MergeResources(const std::vector<RewardData>& rewards);
    static int NextClaimId();
    static std::string GetEarnSource(int lineIndex);
    static std::string GetLineName(int lineIndex);
    static const RewardFlyTarget* GetFlyTarget();

    // The library's configuration made from the game's document.
    static GrowthFund::GrowthFundConfig Convert(const GrowthFundGameConfig& config);

private:
    static void HandleRewardClaimed(int lineIndex, const GrowthFund::GrowthFundRewardConfig& moduleReward);
    static const GrowthFundGameConfig& GameConfig();

    inline static std::shared_ptr<GrowthFund::GrowthFundManager> _manager;
    inline static std::shared_ptr<const GrowthFundGameConfig> _config;
    inline static GrowthFundSaveData* _saveData = nullptr;
    inline static std::shared_ptr<GrowthFundGameStorage> _storage;
    inline static std::unique_ptr<std::vector<std::vector<RewardData>>> _claimAllRewards;
    inline static int _claimAllId = 0;
};

} // namespace marlow
