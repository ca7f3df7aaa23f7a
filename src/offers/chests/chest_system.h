// The chest service: turns a chest id into rewards (the fixed list of the player's rank, or weighted tier picks with
// guaranteed tiers spread over the picks), keeps the per-chest counters, the daily free claims, ad openings and key
// openings of the shop chests, and opens every chest through ClaimRewardChest, which hands the rolled rewards to the
// chest open flow. Rolls return copies: the table never changes.
//
//     ChestSystem::Instance().ClaimRewardChest("CHEST_1", 1, "Lv3");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "items/rarity.h"
#include "items/reward_data.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_data.h"

namespace marlow {

struct DataShopItem;

class ChestSystem {
public:
    // The two shop chests with a daily free claim and a daily ad reset.
    static inline const std::vector<std::string> ShopDailyFreeChestIds{"Gear_Great", "Gear_Epic"};

    // The payment of the shop opening being granted, for analytics.
    struct ShopChestOpenPayment {
        std::string CurrencyType; // "free", "ads", "gem" or "key"
        int CostAmount = 0;
        int BalanceBefore = 0;
    };

    static ChestSystem& Instance();
    // Forgets the daily-reset hook when the app run that installed it ends.
    static void ForgetShopDailyResetHook() { shopDailyResetSubscribed = false; }
    ChestSystem();

    // Raised after any change the chest shop shows.
    engine::Event<> UpdateData;

    // ---- the table and the rolls
    // Logs an error on a miss.
    static const ChestConfig* GetChestConfig(std::string_view chestID);
    // The opening roll: a combo chest rolls each of its parts mult times.
    std::vector<RewardData> RollRewardChestIncludingCombo(const ChestConfig& chestConfig, const std::string& chestID,
                                                          int mult, const std::string& rankId);
    // Null when the table lacks the chest id.
    std::optional<std::vector<RewardData>> RollRewardChestIncludingCombo(const std::string& chestID, int mult,
                                                                         const std::string& rankId);
    std::vector<RewardData> RollChestRewards(const std::string& chestID, int multi, const std::string& rankId);
    std::vector<RewardData> RandomRewardChest(const std::string& chestID, int multi, const std::string& rankId) {
        return RollChestRewards(chestID, multi, rankId);
    }
    std::vector<RewardData> RollRankRewardListChest(const ChestConfig& config, const std::string& chestID, int multi,
                                                    const std::string& rankId);
    std::vector<RewardData> RollGearRewardChest(const ChestConfig& config, const std::string& chestID, int multi,
                                                const std::string& rankId);
    static bool UsesRankRewardList(const ChestConfig* config);
    static bool HasListChestCombo(const ChestConfig* config);

    // ---- rank keys
    // An empty key gives the current campaign level's key (empty without a profile).
    static std::string ResolveRankId(const std::string& rankId);
    static std::string NormalizeLegacyZoneToRank(const std::string& rankOrZoneId);
    static std::vector<std::string> EnumerateProgressKeyCandidates(const std::string& progressKey);
    static const ChestTierWeights* ResolveRateTierConfigs(const ChestConfig* config, const std::string& rankId);
    static const std::vector<std::optional<RewardData>>* ResolveRankRewardList(const ChestConfig* config,
                                                                               const std::string& rankId);

    // ---- tiers and guaranteed tiers
    static Rarity ResolveTierRarity(const ChestConfig* config, std::string_view tierKey);
    // Advances the chest's pity counter; the due tier or nothing.
    std::optional<std::string> CheckGetGuaranteed(const std::string& chestID, const ChestConfig& config);
    static bool IsValidGuaranteedTierKey(const ChestConfig& config, const std::string& tierKey);
    static bool IsPityExclusiveTier(const ChestConfig* config, const std::string& tierKey);
    static bool IsPityExclusiveTier(std::string_view chestID, const std::string& tierKey);
    static ChestTierWeights ExcludePityExclusiveTiersFromWeights(const ChestTierWeights* weights,
                                                                 const ChestConfig& config);
    static std::vector<std::string> BuildStratifiedTierSequence(const ChestTierWeights* weights, int count);
    // Nothing (logged) when no weight is positive.
    static std::optional<std::string> RollTierFromWeights(const ChestTierWeights* weights);
    // Per guaranteed tier, the openings still needed; nothing for an unknown chest.
    std::optional<tsl::ordered_map<std::string, int>> GuaranteedCountdown(const std::string& chestID);

    // ---- drop-rate figures
    tsl::ordered_map<std::string, std::vector<RateItem>> GetListRewardChestByTier(const std::string& chestID,
                                                                                  const std::string& rankId);
    tsl::ordered_map<Rarity, std::vector<RateItem>> GetListRewardChest(const std::string& chestID,
                                                                       const std::string& rankId);
    std::vector<std::string> GetOrderedTierKeysForDisplay(const std::string& chestID, const std::string& rankId);
    static int GetTierKeySortOrder(std::string_view tierKey);
    static tsl::ordered_map<std::string, float> ConvertTierRatesToPercentages(const ChestTierWeights* weights);
    static bool TryResolveDisplayTierPercent(const ChestConfig& config, const std::string& tierKey,
                                             const tsl::ordered_map<std::string, float>& allTierPercents,
                                             const tsl::ordered_map<std::string, float>& randomTierPercents,
                                             float& tierPercent);
    static float ComputeDisplayItemRatePercent(float itemRate, float totalItemRate, float tierPercent);
    static Rarity ParseRarityFromChestId(std::string_view chestId);
    static bool TryParseRaritySuffix(std::string_view suffix, Rarity& parsed);
    static tsl::ordered_map<Rarity, float> AggregateTierWeightsByOutputRarity(const ChestConfig* config,
                                                                              const ChestTierWeights* weights);
    static std::string GetChestTierLabelForAnalytics(const std::string& chestId);

    // ---- per-chest counters (in the profile); null without a profile
    ChestData* GetOrCreateChestData(const std::string& chestID);
    static tsl::ordered_map<std::string, ChestData>* chestDatas();

    // ---- shop chests: daily free claim, ad openings, keys
    void TrySubscribeShopDailyReset();
    void ResetShopDailyChests();
    static bool IsShopDailyFreeChest(std::string_view chestId);
    bool CanClaimFreeShopChest(const std::string& chestId);
    void MarkFreeShopChestClaimed(const std::string& chestId);
    bool HasAnyShopChestClaimable();
    bool CheckBuybyAds(const std::string& chestID);
    void CountAds(const std::string& chestID);
    void ResetCountAds(const std::string& chestID);
    int GetCountAdsleft(const std::string& chestID);
    std::string GetTimeSpanDaily(const std::string& chestID);
    std::string GetAdsRefillTimeLabel(const std::string& chestID);
    static std::string FormatTimeUntilNextUtcDay();
    static std::string FormatHoursMinutesUntilNextUtcDay();
    int GetKeysRequiredToOpen(const std::string& chestId, int mult);
    bool CanOpenShopChestWithKey(const std::string& chestId, int mult);
    // Spends the keys and grants the shop item through the shop reward processor, its chest opening inside the key
    // payment; false with nothing spent without keys enough, without an item or when no chest was opened.
    bool TryOpenShopChestWithKey(const std::string& chestId, int mult, const DataShopItem* shopItem);
    // The same with a grant of the caller's own.
    bool TryOpenShopChestWithKey(const std::string& chestId, int mult, const std::function<void()>& grant);
    void NotifyShopChestKeysChanged() { UpdateData.Raise(); }
    // Runs the grant inside the payment context; true when a chest was opened inside it.
    bool RunAsShopChestOpen(const std::string& currencyType, int costAmount, int balanceBefore,
                            const std::function<void()>& grant);
    // The grant of a bought shop item: paid in gems (the gems already taken) or else by an ad.
    bool RunAsShopChestPurchase(const DataShopItem* shopItem, const std::function<void()>& grant);

    // ---- opening
    // Rolls and hands the rewards to the open flow; false when nothing was rolled (nothing is granted or counted).
    bool ClaimRewardChest(const std::string& chestID, int mult, const std::string& rankId);
    // The two halves of ClaimRewardChest, for callers that must know the roll before they give anything up (a battle
    // slot stays Ready when its chest rolls nothing). OpenRolledRewards sends the shop analytics, counts the
    // opening and hands the rewards to the open flow; false for an empty list.
    std::vector<RewardData> RollForOpening(const std::string& chestID, int mult, const std::string& rankId);
    bool OpenRolledRewards(const std::string& chestID, int mult, const std::vector<RewardData>& rewards);
    void TrySendShopOpenChestAnalytics(const std::string& chestID, int mult, const std::vector<RewardData>& rewards);

private:
    std::optional<ShopChestOpenPayment> _shopOpenPayment;
    inline static bool shopDailyResetSubscribed = false;
};

} // namespace marlow
