/*
 * Joins the campaign document with the player's saved profile to answer where the player stands,
 * how far they have got, and what a level gives or demands. Most calls start from the current
 * chapter id and level number, look up the chapter or level record in the document, and read
 * stats, labels, rewards or features from it. No progress is held here: it lives in the profile,
 * which the claim marks and chapter records write to even though those methods are const. Pointers
 * handed out refer to records inside the document, so they last no longer than it does. A win
 * enters through OnRunWon, while NotifyProgressAdvanced passes a change of position on to the
 * weapon pool, the map pool and the feature unlocks.
 */
#include "campaign/model/campaign_system.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/chapter_progress_data.h"
#include "campaign/model/power_enemy_dynamic_system.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "progression/features/feature_unlock_system.h"
#include "run/game_play_manager.h"

namespace marlow {
namespace {

// Stand in when no campaign document is loaded. The boss value also serves an ordinary run that
// finds no level, where the normal multiplier falls back to 1 instead.
constexpr float TutorialMultipleStatFallback = 0.5f;
constexpr float BossMultipleStatFallback = 3;

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the claim lists free of repeats, so marking the same reward twice leaves a single entry.
void AppendOnce(std::vector<std::string>& list, std::string_view value) {
    if (!Contains(list, value)) list.emplace_back(value);
}

} // namespace

CampaignSystem& CampaignSystem::Instance() {
    static CampaignSystem instance;
    return instance;
}

// The raw pointer owns nothing and may be null, so callers test it and choose their own fallback.
CampaignConfig* CampaignSystem::Config() { return ConfigManager::CampaignConfig().get(); }

// ---- position

std::string CampaignSystem::GetCurrentChapterId() const {
    // An empty saved id counts as no position yet: the document's initial chapter comes next, then
    // the fixed fallback id.
    if (const PlayerData* data = CurrentPlayerData(); data && !data->CurrentChapterId.empty())
        return data->CurrentChapterId;
    if (const CampaignConfig* config = Config()) return config->GetInitialChapterId();
    return std::string(CampaignConfig::FallbackChapterId);
}

int CampaignSystem::GetCurrentLevelInChapter() const {
    // With a profile the saved number decides, and anything below 1 reads as 1. The document's
    // initial level is used only without a profile.
    if (const PlayerData* data = CurrentPlayerData()) return std::max(data->CurrentLevelInChapter, 1);
    if (const CampaignConfig* config = Config()) return config->GetInitialLevelInChapter();
    return 1;
}

int CampaignSystem::GetGlobalLevelIndex() const {
    const CampaignConfig* config = Config();
    // With ten levels in the first chapter, level 3 of the second gives 13.
    return config ? config->ToGlobalLevelIndex(GetCurrentChapterId(), GetCurrentLevelInChapter()) : 1;
}

const CampaignChapter* CampaignSystem::GetCurrentChapter() const {
    const CampaignConfig* config = Config();
    // An exact lookup: an id that is not in the document gives null. GetCurrentLevel falls back to
    // the first chapter in that case, so a level can be present while the chapter is null.
    return config ? config->GetChapterById(GetCurrentChapterId()) : nullptr;
}

const CampaignLevel* CampaignSystem::GetCurrentLevel() const {
    const CampaignConfig* config = Config();
    return config ? config->GetNearestLevel(GetCurrentChapterId(), GetCurrentLevelInChapter()) : nullptr;
}

const CampaignLevel& CampaignSystem::GetTutorialLevel() const {
    // Creates the level in the shared document if it is absent and normalizes it on each call, so
    // this getter can modify the document. The static fallback is built once, on the first call
    // without a document.
    if (CampaignConfig* config = Config()) {
        if (!config->TutorialLevel) config->TutorialLevel = CampaignLevel{};
        config->TutorialLevel->NormalizeAfterLoad();
        return *config->TutorialLevel;
    }
    static const CampaignLevel fallback = [] {
        CampaignLevel level;
        level.DisplayName = "Tutorial";
        level.LevelInChapter = 1;
        return level;
    }();
    return fallback;
}

bool CampaignSystem::IsTutorialChapter(std::string_view chapterId) const {
    return CampaignConfig::IsTutorialChapterId(chapterId);
}

const CampaignLevel* CampaignSystem::GetLevel(std::string_view chapterId, int levelInChapter) const {
    // Tested before the ordinary lookup, which would answer an id outside the campaign with a
    // level of the first chapter.
    if (IsTutorialChapter(chapterId)) return &GetTutorialLevel();
    const CampaignConfig* config = Config();
    return config ? config->GetNearestLevel(chapterId, levelInChapter) : nullptr;
}

// ---- reach

std::string CampaignSystem::GetMaxChapterIdReached() const {
    if (const PlayerData* data = CurrentPlayerData(); data && !data->MaxChapterIdReached.empty())
        return data->MaxChapterIdReached;
    return GetCurrentChapterId();
}

int CampaignSystem::GetMaxGlobalLevelReached() const {
    const PlayerData* data = CurrentPlayerData();
    const CampaignConfig* config = Config();
    if (!data || !config) return GetGlobalLevelIndex();
    const std::string maxChapter =
        data->MaxChapterIdReached.empty() ? GetCurrentChapterId() : data->MaxChapterIdReached;
    const int reached = config->ToGlobalLevelIndex(maxChapter, std::max(data->MaxLevelInChapterReached, 1));
    // The furthest of three records wins. With ten-level chapters, a saved maximum of chapter 2
    // level 3 gives 13; if the current position is 12 and MaxCampaignLevelReached is 15, the
    // result is 15.
    return std::max({reached, GetGlobalLevelIndex(), data->MaxCampaignLevelReached});
}

namespace {

// The chapter of the furthest position, else the current one.
const CampaignChapter* ReachedChapter(const CampaignConfig& config, const CampaignSystem& campaign) {
    // A saved furthest id may no longer match a chapter, hence the second lookup. That one can
    // also give null, which callers must check.
    if (const CampaignChapter* chapter = config.GetChapterById(campaign.GetMaxChapterIdReached())) return chapter;
    return config.GetChapterById(campaign.GetCurrentChapterId());
}

} // namespace

bool CampaignSystem::IsChapterUnlocked(std::string_view chapterId) const {
    const CampaignConfig* config = Config();
    if (!config || config->Chapters.empty()) return false;
    const CampaignChapter* asked = config->GetChapterById(chapterId);
    if (!asked) return false;
    // Comparing pointers works because both lookups return records of the same document. The first
    // chapter is open whatever the profile says.
    if (config->GetFirstChapter() == asked) return true;
    const CampaignChapter* reached = ReachedChapter(*config, *this);
    return reached && reached->SortOrder >= asked->SortOrder;
}

int CampaignSystem::GetMaxLevelReachedInChapter(std::string_view chapterId) const {
    const CampaignConfig* config = Config();
    const PlayerData* data = CurrentPlayerData();
    if (!config || !data) return 1;
    const CampaignChapter* asked = config->GetChapterById(chapterId);
    const CampaignChapter* reached = ReachedChapter(*config, *this);
    if (!asked || !reached) return 1;
    // Earlier chapters count as complete and later ones as untouched. If the furthest position is
    // level 4 of the chapter with order 3, a ten-level chapter of order 2 gives 10, order 3 gives
    // 4 and order 4 gives 0.
    if (asked->SortOrder < reached->SortOrder) return asked->GetLevelCount();
    if (asked->SortOrder > reached->SortOrder) return 0;
    return std::max(data->MaxLevelInChapterReached, 1);
}

// ---- labels

int CampaignSystem::GetChapterOrdinalNumber(std::string_view chapterId) const {
    const CampaignConfig* config = Config();
    return config ? config->GetChapterOrdinalNumber(chapterId) : 1;
}

std::string CampaignSystem::FormatChapterLevelLabel(std::string_view chapterId, int levelInChapter) const {
    if (const CampaignConfig* config = Config()) return config->FormatChapterLevelLabel(chapterId, levelInChapter);
    // Without the document the chapter's number cannot be worked out, so the label carries the
    // level alone, such as "Level 3".
    return engine::Format("Level {0}", std::max(levelInChapter, 1));
}

std::string CampaignSystem::FormatChapterLevelProgressLabel(std::string_view chapterId, int levelInChapter) const {
    if (const CampaignConfig* config = Config())
        return config->FormatChapterLevelProgressLabel(chapterId, levelInChapter);
    return engine::Format("Level {0}", std::max(levelInChapter, 1));
}

std::string CampaignSystem::GetProgressDisplayText() const {
    return FormatChapterLevelProgressLabel(GetCurrentChapterId(), GetCurrentLevelInChapter());
}

std::string CampaignSystem::GetChapterTierDisplayText(std::string_view separator) const {
    const CampaignChapter* chapter = GetCurrentChapter();
    // The raw id replaces the name when the chapter is not in the document.
    const std::string name = chapter ? chapter->GetDisplayName() : GetCurrentChapterId();
    return name + std::string(separator) + FormatChapterLevelLabel(GetCurrentChapterId(), GetCurrentLevelInChapter());
}

// ---- enemy stats of a run

void CampaignSystem::GetRunBaseEnemyStatMultipliers(bool isTutorialRun, float& multipleStat,
                                                    float& multipleStatBoss) const {
    const CampaignConfig* config = Config();
    // The tutorial takes its multipliers from the document's own tutorial fields, not from those
    // of the tutorial level.
    if (isTutorialRun) {
        multipleStat = config ? config->TutorialMultipleStat : TutorialMultipleStatFallback;
        multipleStatBoss = config ? config->TutorialMultipleStatBoss : BossMultipleStatFallback;
        return;
    }
    // Always the player's current position, whatever run is being started.
    const CampaignLevel* level = GetCurrentLevel();
    multipleStat = level ? level->multipleStat : 1;
    multipleStatBoss = level ? level->multipleStatBoss : BossMultipleStatFallback;
}

float CampaignSystem::GetRunCampaignAlpha(bool isTutorialRun) const {
    const CampaignConfig* config = Config();
    if (isTutorialRun) {
        if (!config) return 1;
        // The tutorial level's scale comes first, then the document's tutorial scale, then 1.
        // Values of 0 or less are passed over, since the result is a factor and would wipe out or
        // negate the stats.
        if (config->TutorialLevel && config->TutorialLevel->ProceduralMultiple > 0)
            return config->TutorialLevel->ProceduralMultiple;
        return config->TutorialProceduralMultiple > 0 ? config->TutorialProceduralMultiple : 1;
    }
    const CampaignLevel* level = GetCurrentLevel();
    return level && level->ProceduralMultiple > 0 ? level->ProceduralMultiple : 1;
}

void CampaignSystem::GetRunEnemyStatMultipliers(bool isTutorialRun, float& multipleStat,
                                                float& multipleStatBoss) const {
    // Must run first: it sets both outputs, which the steps below multiply in place. With 1.2 and
    // 3 from the level, an alpha of 1.5 and a power of 1.1, the results are 1.98 and 4.95.
    GetRunBaseEnemyStatMultipliers(isTutorialRun, multipleStat, multipleStatBoss);
    const float alpha = GetRunCampaignAlpha(isTutorialRun);
    multipleStat *= alpha;
    multipleStatBoss *= alpha;
    // The dynamic power is left out of the tutorial, whose difficulty therefore does not follow
    // the player's battles.
    if (isTutorialRun) return;
    const float power = PowerEnemyDynamicSystem::GetCurrentValue();
    multipleStat *= power;
    multipleStatBoss *= power;
}

// Gives the named level's plain multipliers, without alpha or dynamic power. For the tutorial id
// these are the tutorial level's own values, unlike in GetRunBaseEnemyStatMultipliers. The braces
// fill the entry by position, normal before boss.
RankingZoneStatEntry CampaignSystem::ResolveEnemyStatMultipliers(std::string_view chapterId, int levelInChapter) const {
    const CampaignLevel* level = GetLevel(chapterId, levelInChapter);
    if (!level) return {};
    return {level->multipleStat, level->multipleStatBoss};
}

const OtherPlayerRankConfig* CampaignSystem::GetOtherPlayerConfig(const CampaignLevel* level) const {
    return level && level->OtherPlayer ? &*level->OtherPlayer : nullptr;
}

// ---- milestone rewards

const std::vector<RewardData>* CampaignSystem::GetChapterMilestoneRewards(std::string_view chapterId) const {
    // Returned whether or not they were claimed; the claim is a separate question for
    // HasClaimedChapterMilestoneReward.
    const CampaignConfig* config = Config();
    return config ? config->GetChapterMilestoneRewards(chapterId) : nullptr;
}

bool CampaignSystem::HasClaimedChapterMilestoneReward(std::string_view chapterId) const {
    const PlayerData* data = CurrentPlayerData();
    return data && Contains(data->ClaimedChapterMilestoneRewardIds, chapterId);
}

void CampaignSystem::MarkChapterMilestoneRewardClaimed(std::string_view chapterId) const {
    // Records the claim only; nothing is granted here.
    PlayerData* data = CurrentPlayerData();
    if (chapterId.empty() || !data) return;
    AppendOnce(data->ClaimedChapterMilestoneRewardIds, chapterId);
}

std::string CampaignSystem::GetLevelMilestoneKey(std::string_view chapterId, int levelInChapter) {
    // Level 3 of "Chapter_Apartment" becomes "Chapter_Apartment_3". These keys are stored in the
    // profile, so a change of format would make claimed rewards look unclaimed.
    return std::string(chapterId) + "_" + std::to_string(levelInChapter);
}

const std::vector<RewardData>* CampaignSystem::GetUnclaimedLevelMilestoneRewards(std::string_view chapterId,
                                                                                 int levelInChapter) const {
    // Null therefore means either already claimed or nothing to grant.
    if (HasClaimedLevelMilestoneReward(chapterId, levelInChapter)) return nullptr;
    const CampaignConfig* config = Config();
    return config ? config->GetLevelMilestoneRewards(chapterId, levelInChapter) : nullptr;
}

bool CampaignSystem::HasClaimedLevelMilestoneReward(std::string_view chapterId, int levelInChapter) const {
    const PlayerData* data = CurrentPlayerData();
    return data && Contains(data->ClaimedLevelMilestoneRewardIds, GetLevelMilestoneKey(chapterId, levelInChapter));
}

void CampaignSystem::MarkLevelMilestoneRewardClaimed(std::string_view chapterId, int levelInChapter) const {
    PlayerData* data = CurrentPlayerData();
    if (chapterId.empty() || !data) return;
    // The number enters the key as given, without clamping, so marking and checking must use the
    // same one.
    AppendOnce(data->ClaimedLevelMilestoneRewardIds, GetLevelMilestoneKey(chapterId, levelInChapter));
}

// ---- features a level opens

const std::vector<std::string>* CampaignSystem::GetLevelUnlockFeatures(std::string_view chapterId,
                                                                       int levelInChapter) const {
    // The lookup takes the nearest level, so asking for level 12 of a chapter numbered 1 to 10
    // reads level 10. An empty list is reported as null.
    const CampaignLevel* level = GetLevel(chapterId, levelInChapter);
    return level && !level->UnlockFeatures.empty() ? &level->UnlockFeatures : nullptr;
}

bool CampaignSystem::HasLevelUnlockPopupContent(std::string_view chapterId, int levelInChapter) const {
    // Unclaimed rewards alone are enough for the popup; the features are consulted only when there
    // are none.
    if (const auto* rewards = GetUnclaimedLevelMilestoneRewards(chapterId, levelInChapter);
        rewards && !rewards->empty())
        return true;
    return FeatureUnlockSystem::HasLevelUnlockPopupFeatures(GetLevelUnlockFeatures(chapterId, levelInChapter));
}

void CampaignSystem::ApplyLevelFeatureUnlocks(const CampaignLevel* level) const {
    if (!level || level->UnlockFeatures.empty()) return;
    FeatureUnlockSystem::UnlockFeatures(&level->UnlockFeatures);
}

ChapterProgressData& CampaignSystem::GetOrCreateChapterProgress(std::string_view chapterId) const {
    PlayerData* data = CurrentPlayerData();
    if (!data || chapterId.empty()) {
        // A record that nothing stores: callers may write to it without touching the profile.
        static ChapterProgressData loose;
        // Cleared on each call so that one caller's writes do not reach the next. A reference kept
        // from an earlier call sees its contents reset too.
        loose = {};
        return loose;
    }
    // The index operator inserts a default record for a new chapter, so even a caller that only
    // reads adds an entry to the profile.
    return data->ChapterProgress[std::string(chapterId)];
}

// ---- progress hooks

void CampaignSystem::NotifyProgressAdvanced(std::string_view previousChapterId, int previousLevelInChapter,
                                            std::string_view newChapterId, int newLevelInChapter,
                                            bool completedChapter) const {
    const CampaignConfig* config = Config();
    // Both positions become global indices, so crossing into a new chapter is an ordinary step:
    // from level 10 of a ten-level first chapter to level 1 of the second is 10 to 11. Without a
    // document both are 1.
    const int before = config ? config->ToGlobalLevelIndex(previousChapterId, previousLevelInChapter) : 1;
    const int after = config ? config->ToGlobalLevelIndex(newChapterId, newLevelInChapter) : 1;
    WeaponPoolSystem::Instance().OnCampaignLevelIncreased(before, after);
    CampaignMapPoolSystem::Instance().OnCampaignLevelIncreased(before, after);
    // Opens the features of the new level alone. The completedChapter flag affects nothing but the
    // log line.
    ApplyLevelFeatureUnlocks(GetLevel(newChapterId, newLevelInChapter));
    if (completedChapter) engine::Log::Info("[CampaignSystem] Cleared chapter {}", previousChapterId);
}

bool CampaignSystem::OnRunWon() const {
    // A tutorial win leaves the campaign position alone. When no run manager exists the win counts
    // as an ordinary one, and without a player model the result is false.
    if (GamePlayManager* run = GamePlayManager::Instance(); run && run->IsTutorialRun()) return false;
    PlayerModel* model = CurrentPlayerModel();
    return model && model->AdvanceCampaignLevelOnWin();
}

} // namespace marlow
