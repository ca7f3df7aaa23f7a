/*
 * Translates between rank tiers and global campaign levels and keeps no state of its own: answers
 * are read at call time from the campaign, the player data and the sprite store. Going from level
 * to tier subtracts one and caps the result at 11; going back adds one and lets the campaign
 * config split the number into a chapter id and a level inside that chapter. When the split fails,
 * the display text, the enemy multipliers and the milestone chapter fall back to the current
 * campaign state, while the rival lookup gives null. The three milestone reward methods reach
 * their chapter through ResolveMilestoneChapterId.
 */
#include "campaign/model/ranking_system.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "engine/core/format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

RankingSystem& RankingSystem::Instance() {
    static RankingSystem instance;
    return instance;
}

// A point above the level count gives Rank_0, just as one below 1 does. Without a loaded campaign
// the count is 50, so point 5 gives Rank_4, point 30 is capped to Rank_11 and point 51 gives
// Rank_0.
RankingType RankingSystem::GetRankingType(int rankPoint) const {
    const CampaignConfig* config = CampaignSystem::Config();
    const int levelCount = config ? config->GetTotalLevelCount() : LevelCountWithoutCampaign;
    if (rankPoint < 1 || rankPoint > levelCount) return RankingType::Rank_0;
    return static_cast<RankingType>(std::min(rankPoint - 1, HighestTier));
}

// Clamps at both ends and makes no comparison with the level count, unlike GetRankingType: a
// reached level of 0 gives Rank_0, and 12 or more gives Rank_11.
RankingType RankingSystem::GetMaxRankingReached() const {
    const int reached = CampaignSystem::Instance().GetMaxGlobalLevelReached();
    return static_cast<RankingType>(std::clamp(reached - 1, 0, HighestTier));
}

std::string RankingSystem::GetRankRomanNumeral(RankingType tier) const {
    const int n = static_cast<int>(tier);
    // The numeral table starts at tier 1, hence the index n - 1; tier 0 has no numeral and comes
    // out as "0".
    if (n >= 1 && n <= static_cast<int>(RankRomanNumerals.size()))
        return std::string(RankRomanNumerals[static_cast<size_t>(n - 1)]);
    return std::to_string(n);
}

std::string RankingSystem::GetRankName(RankingType tier) const {
    if (const RankInfo* info = SpriteStoreConfig::GetRankInfo(tier)) {
        // The name is a text key; a name written out, or left empty, stands as it is.
        std::string localized;
        return !info->RankName.empty() && Loc::TryGet(info->RankName, localized) ? localized : info->RankName;
    }
    return engine::EnumName(tier);
}

std::string RankingSystem::GetRankTierDisplayText(RankingType tier, std::string_view separator) const {
    const CampaignConfig* config = CampaignSystem::Config();
    std::string chapterId;
    int level = 1;
    // Rank_4 asks for global level 5. Because of the cap, Rank_11 stands for level 12 and all
    // later ones, yet the text built here names level 12. The lower bound of 1 only matters for a
    // negative tier value.
    if (!config || !config->TryFromGlobalLevelIndex(std::max(static_cast<int>(tier) + 1, 1), chapterId, level))
        return CampaignSystem::Instance().GetChapterTierDisplayText(separator);
    const CampaignChapter* chapter = config->GetChapterById(chapterId);
    return engine::Format("{0}{1}Lv {2}", chapter ? chapter->GetDisplayName() : chapterId, separator, level);
}

// The zone id plays no part; the campaign alone determines both factors.
void RankingSystem::GetRunEnemyStatMultipliers(bool isTutorialRun, std::string_view, float& enemy, float& boss) const {
    CampaignSystem::Instance().GetRunEnemyStatMultipliers(isTutorialRun, enemy, boss);
}

RankingZoneStatEntry RankingSystem::ResolveEnemyStatMultipliers(std::string_view, RankingType tier) const {
    const CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignConfig* config = CampaignSystem::Config();
    std::string chapterId;
    int level = 1;
    if (config && config->TryFromGlobalLevelIndex(static_cast<int>(tier) + 1, chapterId, level))
        return campaign.ResolveEnemyStatMultipliers(chapterId, level);
    // Reached without a config or when the tier has no matching level: the player's present
    // chapter and level stand in for it.
    return campaign.ResolveEnemyStatMultipliers(campaign.GetCurrentChapterId(), campaign.GetCurrentLevelInChapter());
}

const OtherPlayerRankConfig* RankingSystem::GetOtherPlayerConfig(RankingType tier) const {
    const CampaignConfig* config = CampaignSystem::Config();
    std::string chapterId;
    int level = 1;
    if (!config || !config->TryFromGlobalLevelIndex(static_cast<int>(tier) + 1, chapterId, level)) return nullptr;
    const CampaignSystem& campaign = CampaignSystem::Instance();
    return campaign.GetOtherPlayerConfig(campaign.GetLevel(chapterId, level));
}

// A pending chapter completion wins over the tier, whatever tier is passed. Reading the rewards,
// testing the claim and marking it each resolve the chapter afresh, so PendingChapterCompleteId
// must stay unchanged between those calls; clearing it before the mark would book the claim on the
// tier's chapter instead.
std::string RankingSystem::ResolveMilestoneChapterId(RankingType tier) const {
    if (const PlayerData* data = CurrentPlayerData(); data && !data->PendingChapterCompleteId.empty())
        return data->PendingChapterCompleteId;
    std::string chapterId;
    int level = 1;
    if (const CampaignConfig* config = CampaignSystem::Config();
        config && config->TryFromGlobalLevelIndex(static_cast<int>(tier) + 1, chapterId, level))
        return chapterId;
    return CampaignSystem::Instance().GetCurrentChapterId();
}

const std::vector<RewardData>* RankingSystem::GetRankMilestoneRewards(RankingType tier) const {
    return CampaignSystem::Instance().GetChapterMilestoneRewards(ResolveMilestoneChapterId(tier));
}

bool RankingSystem::HasClaimedRankMilestoneReward(RankingType tier) const {
    return CampaignSystem::Instance().HasClaimedChapterMilestoneReward(ResolveMilestoneChapterId(tier));
}

void RankingSystem::MarkRankMilestoneRewardClaimed(RankingType tier) const {
    CampaignSystem::Instance().MarkChapterMilestoneRewardClaimed(ResolveMilestoneChapterId(tier));
}

std::optional<MapInfo> RankingSystem::GetMapInfo() const {
    const CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignChapter* chapter = campaign.GetCurrentChapter();
    const CampaignLevel* level = campaign.GetCurrentLevel();
    if (!chapter || !level) return std::nullopt;
    return chapter->BuildMapInfo(level);
}

std::optional<MapInfo> RankingSystem::GetMapInfo(std::string_view rankingType) const {
    if (rankingType == "Rank_Tut") {
        auto info = CampaignSystem::Instance().GetTutorialMapInfo();
        // The caller receives its own copy of the tutorial settings, or nothing when the campaign
        // has none.
        return info ? std::optional<MapInfo>(*info) : std::nullopt;
    }
    return GetMapInfo();
}

} // namespace marlow
