// Quick idle: a fixed span of idle rewards paid at once through a channel (a rewarded ad or energy), a limited
// number of times a UTC day. It never touches the running idle cycle.
#include <cmath>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/energy/energy_system.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "progression/afk/afk_manager.h"
#include "progression/premium/premium_card_system.h"
#include "progression/talents/talent_meta_stat_reader.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/ads_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {

// The clock's time cut down to midnight UTC, so two moments of one day compare equal and the day
// counters need just an equality test to notice a new day.
AfkManager::UtcTime UtcToday() { return std::chrono::floor<std::chrono::days>(engine::Clock::Main().UtcNow()); }

// Runs a callback if one was given. An empty std::function would throw when called, and the claim
// methods accept empty ones.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
    if (callback) callback(std::forward<Args>(args)...);
}

} // namespace

// The pointer leads into the loaded config and is not owned by the caller. Null covers three cases
// alike: no config, an empty key and a key the config doesn't have.
const AfkQuickChannelConfig* AfkManager::GetQuickChannelConfig(std::string_view channelKey) {
    const AfkConfig* config = Config();
    if (!config || channelKey.empty()) return nullptr;
    auto found = config->QuickChannels.find(std::string(channelKey));
    return found == config->QuickChannels.end() ? nullptr : &found->second;
}

// Must run before the day's counters are read or changed, since GetQuickUsesToday doesn't look at
// the date. The map and both single fields are cleared together: with just the map emptied,
// GetQuickUsesToday would fall back to yesterday's count in the field. Any different date resets,
// an earlier one too.
void AfkManager::EnsureQuickUseDayCurrent(PlayerData& pd) {
    const UtcTime today = UtcToday();
    if (pd.afkQuickUseUtcDate == today) return;
    pd.afkQuickUsesToday.clear();
    pd.afkQuickAdsUsedToday = 0;
    pd.afkQuickEnergyUsedToday = 0;
    pd.afkQuickUseUtcDate = today;
}

// The map entry wins; the two fields answer when the map has no entry for their channel.
int AfkManager::GetQuickUsesToday(const PlayerData& pd, std::string_view channelKey) {
    if (auto found = pd.afkQuickUsesToday.find(std::string(channelKey)); found != pd.afkQuickUsesToday.end())
        return found->second;
    if (channelKey == QuickChannelAds) return pd.afkQuickAdsUsedToday;
    if (channelKey == QuickChannelEnergy) return pd.afkQuickEnergyUsedToday;
    return 0;
}

// Writes the map and the matching field together, so that the fallback in GetQuickUsesToday agrees
// with the map. The count is stored as given, which lets a failed energy payment put the former
// value back.
void AfkManager::SetQuickUsesToday(PlayerData* pd, std::string_view channelKey, int used) {
    if (!pd || channelKey.empty()) return;
    pd->afkQuickUsesToday[std::string(channelKey)] = used;
    if (channelKey == QuickChannelAds) pd->afkQuickAdsUsedToday = used;
    if (channelKey == QuickChannelEnergy) pd->afkQuickEnergyUsedToday = used;
}

// A configured limit of 0 or less returns before the bonuses are added, so a card or talent can't
// turn an unlimited channel into a limited one. Otherwise they add up: 2 configured, 1 from
// talents and 1 from cards make 4.
int AfkManager::GetEffectiveQuickDailyLimit(const AfkQuickChannelConfig* channelConfig) {
    if (!channelConfig || channelConfig->DailyUseLimit <= 0) return 0;
    const int64_t limit = int64_t{channelConfig->DailyUseLimit} +
                          std::max(0, TalentMetaStatReader::GetQuickAfkDailyUseLimitBonus()) +
                          PremiumCardSystem::GetBenefitSum(PremiumBenefitType::QuickAfkDaily);
    // Summed in 64 bits so that large values can't overflow, then held one below UnlimitedUses,
    // because callers read that exact number as "no limit".
    return static_cast<int>(std::min<int64_t>(limit, UnlimitedUses - 1));
}

// Although const, this may reset the profile's counters when the UTC day has changed. A key
// without a channel also gets UnlimitedUses, so CanClaimQuick tests the channel before it asks
// here.
int AfkManager::GetQuickUsesRemaining(std::string_view channelKey) const {
    PlayerData* pd = CurrentPlayerData();
    if (!pd || !Config() || channelKey.empty()) return 0;
    EnsureQuickUseDayCurrent(*pd);
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    if (!channel || channel->DailyUseLimit < 1) return UnlimitedUses;
    // The limit can drop during the day, for instance when a card's benefit ends: 4 used against a
    // limit of 3 gives 0, not -1.
    return std::max(0, GetEffectiveQuickDailyLimit(channel) - GetQuickUsesToday(*pd, channelKey));
}

int AfkManager::GetTotalQuickUsesRemaining() const {
    const AfkConfig* config = Config();
    if (!config || config->QuickChannels.empty()) return 0;
    int64_t total = 0;
    for (const auto& [key, channel] : config->QuickChannels) {
        if (key.empty()) continue;
        const int remaining = GetQuickUsesRemaining(key);
        // One unlimited channel makes the whole total unlimited; adding the marker as a number
        // would give a meaningless sum.
        if (remaining == UnlimitedUses) return UnlimitedUses;
        total += remaining;
    }
    return static_cast<int>(std::min<int64_t>(total, UnlimitedUses - 1));
}

float AfkManager::ResolveQuickRewardSeconds() {
    const AfkConfig* config = Config();
    return config && config->QuickRewardSeconds > 0 ? config->QuickRewardSeconds : 0;
}

// A negative configured cost counts as 0, which makes the claim free and keeps a negative amount
// away from UseEnergy.
int AfkManager::GetQuickEnergyCost(std::string_view channelKey) const {
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    if (!channel || channel->ClaimType != AfkQuickClaimType::Energy) return 0;
    return std::max(0, channel->EnergyCost);
}

bool AfkManager::CanClaimQuick(std::string_view channelKey) const {
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    if (!channel || GetQuickUsesRemaining(channelKey) < 1) return false;
    // A use worth no idle time would spend its ad, ticket or energy for nothing.
    if (ResolveQuickRewardSeconds() <= 0) return false;
    // For ads this promises a use and a span worth paying, not a loaded ad; TryClaimQuick learns
    // that when it asks for the video.
    if (channel->ClaimType == AfkQuickClaimType::Ads) return true;
    const int cost = GetQuickEnergyCost(channelKey);
    EnergySystem* energy = EnergySystem::Instance();
    // A free claim needs no energy system at all; a priced one fails without it.
    return cost == 0 || (energy && energy->EnoughEnergy(cost));
}

// Checks the limit again instead of relying on an earlier CanClaimQuick, because a video may end
// after midnight or after another claim. With a limit of 3 and 2 used, this use passes and stores
// 3; the next finds 3 - 3 = 0 and is refused. A limit of 0 refuses nothing, but the uses are still
// counted.
bool AfkManager::TryConsumeQuickUse(std::string_view channelKey) {
    PlayerData* pd = CurrentPlayerData();
    if (!pd || !Config() || channelKey.empty()) return false;
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    if (!channel) return false;
    EnsureQuickUseDayCurrent(*pd);
    const int limit = GetEffectiveQuickDailyLimit(channel);
    const int used = GetQuickUsesToday(*pd, channelKey);
    if (limit >= 1 && limit - used <= 0) return false;
    SetQuickUsesToday(pd, channelKey, used + 1);
    return true;
}

// Changes nothing in the profile. The rolls are random, so a second call may give another list: a
// caller must grant the very list it tested for being empty.
AfkManager::RewardList AfkManager::CalculateQuickRewards(float rewardSeconds) const {
    const AfkConfig* config = Config();
    if (rewardSeconds <= 0 || !config) return {};
    RewardList rewards;
    for (const AfkFixedResource& row : GetFixedResourceRows())
        if (row.IsConfigured())
            if (std::optional<RewardData> earned = row.ToEarnedRewardData(rewardSeconds))
                rewards.push_back(std::move(*earned));
    RollAllForDuration(rewards, rewardSeconds, config->Rolls);
    const RewardList merged = MergeRewards(rewards);
    return BlueprintRandomReward::ExpandToConcreteRewards(&merged);
}

// Neither checks nor charges anything: the caller has consumed the use and taken the payment
// before this runs.
AfkManager::RewardList AfkManager::GrantQuickRewards(std::string_view channelKey, RewardList rewards) {
    PlayerModel* model = CurrentPlayerModel();
    if (!model || rewards.empty()) return {};
    EconomyTracker::RunEarn("quick_afk", [&] {
        // The use is paid by now: a reward that cannot be granted is left out, the rest still paid.
        for (const RewardData& reward : rewards)
            GrantThroughModel(*model, reward);
    });
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    const bool energy = channel && channel->ClaimType == AfkQuickClaimType::Energy;
    const TrackingLevel level = TrackingParams::GetCurrentLevel();
    FirebaseManager::QuickAfkClaimEvent(level, FirebaseManager::GetTotalPlaytimeSeconds(), energy ? "energy" : "ads");
    // One save after the grants covers the use, the payment and the rewards, which until here have
    // changed in memory.
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    return rewards;
}

bool AfkManager::TryClaimQuickEnergy(std::string_view channelKey, RewardList& grantedRewards) {
    grantedRewards.clear();
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    PlayerData* pd = CurrentPlayerData();
    if (!pd || !channel || channel->ClaimType != AfkQuickClaimType::Energy || !CanClaimQuick(channelKey)) return false;
    const int cost = GetQuickEnergyCost(channelKey);
    EnergySystem* energy = EnergySystem::Instance();
    // Past this line a cost of 1 or more implies a non-null energy system, which the UseEnergy
    // call below relies on.
    if (cost >= 1 && (!energy || !energy->EnoughEnergy(cost))) return false;
    // The span is rolled before anything is paid: a roll that comes out empty costs neither energy nor a use.
    RewardList rewards = CalculateQuickRewards(GetQuickRewardSeconds());
    if (rewards.empty()) return false;
    // Brings the day up to date before the count is remembered; otherwise a rollback just after
    // midnight could write yesterday's count into the new day.
    EnsureQuickUseDayCurrent(*pd);
    const int usedBefore = GetQuickUsesToday(*pd, channelKey);
    if (!TryConsumeQuickUse(channelKey)) return false;
    // The use is counted first because it is simple to undo: if the energy is refused, the old
    // count goes back and nothing has been spent.
    if (cost >= 1 && !energy->UseEnergy(cost)) {
        SetQuickUsesToday(pd, channelKey, usedBefore);
        return false;
    }
    grantedRewards = GrantQuickRewards(channelKey, std::move(rewards));
    return !grantedRewards.empty();
}

// Shared ending of the ticket and the watched ad. The use is counted here and not when the ad
// starts, so an ad that fails costs none. Each path calls one of the two callbacks.
void AfkManager::CompleteQuickAds(const std::string& channelKey, RewardList rewards,
                                  const std::function<void(const RewardList&)>& onGranted,
                                  const std::function<void()>& onFailed) {
    if (!rewards.empty() && TryConsumeQuickUse(channelKey)) {
        RewardList granted = GrantQuickRewards(channelKey, std::move(rewards));
        if (!granted.empty()) {
            Call(onGranted, granted);
            return;
        }
    }
    Call(onFailed);
}

void AfkManager::TryClaimQuick(std::string_view channelKey, std::function<void(const RewardList&)> onGranted,
                               std::function<void()> onFailed, std::function<void()> onAdsNotReady) {
    const AfkQuickChannelConfig* channel = GetQuickChannelConfig(channelKey);
    if (!channel) {
        Call(onFailed);
        return;
    }
    if (channel->ClaimType == AfkQuickClaimType::Energy) {
        RewardList granted;
        if (TryClaimQuickEnergy(channelKey, granted))
            Call(onGranted, granted);
        else
            Call(onFailed);
        return;
    }
    if (!CanClaimQuick(channelKey)) {
        Call(onFailed);
        return;
    }
    // The span is rolled before the ticket or the ad is spent: one that comes out empty costs nothing.
    RewardList rewards = CalculateQuickRewards(GetQuickRewardSeconds());
    if (rewards.empty()) {
        Call(onFailed);
        return;
    }
    const std::string key(channelKey);
    // An ad that isn't ready reports twice, first the specific callback and then onFailed, so a
    // caller can do its general clean-up in onFailed alone.
    auto notReady = [onAdsNotReady, onFailed] {
        Call(onAdsNotReady);
        Call(onFailed);
    };
    PlayerModel* model = CurrentPlayerModel();
    if (model && model->CurSkipAdsTicket() >= 1) {
        // The ticket stands in for the ad, so the claim completes at once, without a video; the
        // save in GrantQuickRewards comes after this change.
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        CompleteQuickAds(key, std::move(rewards), onGranted, onFailed);
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    if (!ads) {
        notReady();
        return;
    }
    engine::Ref<AfkManager> self(this);
    // The callbacks can run long after this method returns, so they hold copies: the key as a
    // string, since the view may be gone by then, and the list rolled above, which is what gets
    // paid. The handle is tested because the component may have been destroyed meanwhile.
    ads->ShowRewardedVideo(
        [self, key, rewards, onGranted, onFailed] {
            if (self)
                self->CompleteQuickAds(key, rewards, onGranted, onFailed);
            else
                Call(onFailed);
        },
        [onFailed] { Call(onFailed); }, notReady, AdsTracker::QuickAfk, nullptr);
}

} // namespace marlow
