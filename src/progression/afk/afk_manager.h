// Idle rewards. Idle time piles up from the moment of the last claim (capped: a base cap, raised by premium cards
// and talents) and pays fixed resources at their rates plus timed item rolls, which are rolled as the time passes
// and kept in the profile so that reopening never rolls an interval twice. A claim grants everything pending and
// starts a new cycle. Quick idle pays a fixed span at once, for an ad or energy, a limited number of times a UTC
// day, without touching the running cycle. One instance lives on the game manager's child "AfkManager".
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"
#include "progression/afk/afk_config.h"

namespace engine {
class Node;
}

namespace marlow {

class PlayerData;
class PlayerModel;

class AfkManager : public engine::Component {
public:
    using UtcTime = std::chrono::system_clock::time_point;
    using RewardList = std::vector<RewardData>;

    static constexpr std::string_view QuickChannelAds = "Ads";
    static constexpr std::string_view QuickChannelEnergy = "Energy";
    static constexpr int UnlimitedUses = 2147483647;
    static constexpr float DefaultMinSecondsToClaim = 300;

    static AfkManager* Instance() { return instance_.Get(); }
    // Creates the child "AfkManager" under the game manager unless an instance exists or one is among its children.
    static void EnsureOnGameManager(engine::Node& gameManager);
    // The loaded document, or null.
    static const AfkConfig* Config();

    // ---- idle time
    float GetAccumulatedSeconds() const;
    // The cap that holds now, talent bonus included.
    float GetMaxAccumulateSeconds() const;
    bool IsAtMaxAccumulation() const;
    // Starts tracking for a new player; a running cycle keeps its reference time.
    static void EnsureAfkReferenceTime(std::string_view source);
    static void StampBackgroundTime(std::string_view source) { EnsureAfkReferenceTime(source); }
    void NotifyGameReady();
    void SyncForDisplay(std::string_view source) { SyncPendingRewards(source); }
    // "01:02:05s", whole hours not limited to 24.
    static std::string FormatDurationClock(float totalSeconds);
    // "1h 1m 5s", "1h", "1m1s", "59s"...
    static std::string FormatDurationLong(float totalSeconds);

    // ---- rewards and the claim
    static std::vector<AfkFixedResource> GetFixedResourceRows();
    static const AfkPoolEntry* PickFromPool(const std::vector<AfkPoolEntry>& pool);
    // Rolls the slots into the list; how many of them dropped something.
    static int RollNewSlots(RewardList& rewards, int slotCount, const AfkRollConfig& rollConfig);
    static void RollItemsForDuration(RewardList& rewards, float rewardSeconds, const AfkRollConfig& rollConfig);
    static void RollAllForDuration(RewardList& rewards, float rewardSeconds,
                                   const tsl::ordered_map<std::string, AfkRollConfig>& rolls);
    // Rolls only the slots that are new since the last call; how many entries the pending list grew by.
    static int ProcessRollProgress(float accumulatedSeconds, const AfkRollConfig& rollConfig, int& rollsProcessed,
                                   RewardList& pendingItemRewards, std::string_view rollLabel);
    static int GetRollsProcessed(const PlayerData& pd, const std::string& rollKey);
    static void SetRollsProcessed(PlayerData& pd, const std::string& rollKey, int rollsProcessed);
    static void ClearRollProgress(PlayerData& pd);
    static void CommitLegacyPendingBlueprintRandom(PlayerData& pd);
    // Whether units were added.
    static bool SyncFixedBlueprintRandomRolls(PlayerData& pd, const std::vector<AfkFixedResource>& resources,
                                              float accumulatedSeconds);
    static void AddFixedResourceRewards(RewardList& rewards, const std::vector<AfkFixedResource>& fixedResources,
                                        float accumulatedSeconds);
    // Equal resources (by code), all random blueprints, and equal items (by code and rarity) summed.
    static RewardList MergeRewards(const RewardList& rewards);

    void SyncPendingRewards(std::string_view source);
    const RewardList& PendingRewards() const { return _pendingRewards; }
    float PendingAccumulatedSeconds() const { return _pendingAccumulatedSeconds; }
    float GetMinSecondsToClaim() const;
    bool CanClaimNow() const;
    // Grants everything pending and starts a new cycle; what was granted, empty when the claim was refused.
    RewardList ClaimPendingRewards();

    // ---- quick idle
    static const AfkQuickChannelConfig* GetQuickChannelConfig(std::string_view channelKey);
    static void EnsureQuickUseDayCurrent(PlayerData& pd);
    static int GetQuickUsesToday(const PlayerData& pd, std::string_view channelKey);
    static void SetQuickUsesToday(PlayerData* pd, std::string_view channelKey, int used);
    // With the talent bonus and the active cards' benefit; 0 for no channel or no limit.
    static int GetEffectiveQuickDailyLimit(const AfkQuickChannelConfig* channelConfig);
    int GetQuickUsesRemaining(std::string_view channelKey) const;
    int GetTotalQuickUsesRemaining() const;
    float GetQuickRewardSeconds() const { return ResolveQuickRewardSeconds(); }
    static float ResolveQuickRewardSeconds();
    int GetQuickEnergyCost(std::string_view channelKey) const;
    bool CanClaimQuick(std::string_view channelKey) const;
    bool CanClaimQuickAds() const { return CanClaimQuick(QuickChannelAds); }
    bool CanClaimQuickEnergy() const { return CanClaimQuick(QuickChannelEnergy); }
    static bool TryConsumeQuickUse(std::string_view channelKey);
    RewardList CalculateQuickRewards(float rewardSeconds) const;
    // Grants one payout rolled beforehand and saves it with what paid for it; empty when there was nothing to pay.
    RewardList GrantQuickRewards(std::string_view channelKey, RewardList rewards);
    bool TryClaimQuickEnergy(RewardList& grantedRewards) {
        return TryClaimQuickEnergy(QuickChannelEnergy, grantedRewards);
    }
    bool TryClaimQuickEnergy(std::string_view channelKey, RewardList& grantedRewards);
    void TryClaimQuick(std::string_view channelKey, std::function<void(const RewardList&)> onGranted,
                       std::function<void()> onFailed, std::function<void()> onAdsNotReady);
    void TryClaimQuickAds(std::function<void(const RewardList&)> onGranted, std::function<void()> onFailed,
                          std::function<void()> onAdsNotReady) {
        TryClaimQuick(QuickChannelAds, std::move(onGranted), std::move(onFailed), std::move(onAdsNotReady));
    }

    // ---- screens
    void ShowPopup(std::string_view source);
    void ShowQuickPopup();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static UtcTime Now();
    // Grants one reward, skipping (with an error) a resource the player model cannot grant, which would otherwise
    // throw halfway through a list.
    static void GrantThroughModel(PlayerModel& model, const RewardData& reward);
    void CompleteQuickAds(const std::string& channelKey, RewardList rewards,
                          const std::function<void(const RewardList&)>& onGranted,
                          const std::function<void()>& onFailed);

    inline static engine::Ref<AfkManager> instance_;
    RewardList _pendingRewards;
    float _pendingAccumulatedSeconds = 0;
};

} // namespace marlow
