/*
 * Answers whether a feature id is open by combining two sources: the ids recorded in the player's
 * save, and the chapter and level lists of the campaign config measured against current progress.
 * Queries walk the config's chapters, work out how far each was reached, and test the lists up to
 * that level. The persist path makes the same walk but writes the ids, and the tabs mapped to
 * them, into the player data. The refresh empties the saved ids and replays that walk, so it
 * relies on the persist path to fill both lists again.
 */
#include "progression/features/feature_unlock_system.h"

#include "campaign/home/main_tabs_bottom.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/log.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/features/game_feature_ids.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

// Compares by exact, case-sensitive text in a linear scan.
bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

std::string Join(const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty()) joined += ", ";
        joined += id;
    }
    return joined;
}

} // namespace

// Without player data nothing counts as saved, so the answer is false rather than an error.
bool FeatureUnlockSystem::IsPersistentlyUnlocked(std::string_view featureId) {
    const PlayerData* data = CurrentPlayerData();
    return data && Contains(data->UnlockedFeatures, featureId);
}

// The save is asked first, so a recorded id stays open even when the config is absent or no longer
// grants it, until a refresh rebuilds the list.
bool FeatureUnlockSystem::IsFeatureUnlocked(std::string_view featureId) {
    if (featureId.empty()) return false;
    return IsPersistentlyUnlocked(featureId) || IsGrantedByAnyUnlockedChapter(featureId);
}

// Takes the larger of two measures: the chapter's own record, used only if the chapter is
// unlocked, and the position derived from global progress. A null chapter gives 0, which callers
// treat as not reached.
int FeatureUnlockSystem::ResolveMaxLevelReachedInChapter(const CampaignConfig& config, const CampaignChapter* chapter,
                                                         int maxGlobalLevel) {
    if (!chapter) return 0;
    const int a = CampaignSystem::Instance().IsChapterUnlocked(chapter->ChapterId)
                      ? CampaignSystem::Instance().GetMaxLevelReachedInChapter(chapter->ChapterId)
                      : 0;
    const int first = config.ToGlobalLevelIndex(chapter->ChapterId, 1);
    int b = 0;
    // With a first global index of 11 and 10 levels, a global level of 13 gives 13 - 11 + 1 = 3,
    // while 40 gives 30 and is capped at 10. A chapter without levels still counts as 1 once
    // reached, so its own list can open.
    if (maxGlobalLevel >= first) b = std::min(maxGlobalLevel - first + 1, std::max(1, chapter->GetLevelCount()));
    return std::max(a, b);
}

bool FeatureUnlockSystem::ChapterUnlockFeaturesContain(const std::vector<std::string>* unlockFeatures,
                                                       std::string_view featureId) {
    return unlockFeatures && !featureId.empty() && Contains(*unlockFeatures, featureId);
}

// The whole key must be a number: "12" gives 12, while "12a", an empty key or a value too large
// for int gives 0. A key such as "-3" does parse to -3, which is why callers reject anything below
// 1 and not just 0.
int FeatureUnlockSystem::ResolveLevelInChapter(std::string_view levelKey, const CampaignLevel* level) {
    if (level && level->LevelInChapter >= 1) return level->LevelInChapter;
    int number = 0;
    const auto [end, error] = std::from_chars(levelKey.data(), levelKey.data() + levelKey.size(), number);
    if (error != std::errc{} || end != levelKey.data() + levelKey.size()) return 0;
    return number;
}

// The chapter's own list is tested without looking at maxLevelReached, so callers must first make
// sure the chapter was reached at all.
bool FeatureUnlockSystem::ChapterGrantsFeatureAtMaxLevel(const CampaignChapter* chapter, std::string_view featureId,
                                                         int maxLevelReached) {
    if (!chapter || featureId.empty()) return false;
    if (ChapterUnlockFeaturesContain(&chapter->UnlockFeatures, featureId)) return true;
    for (const auto& [key, level] : chapter->Levels) {
        if (level.UnlockFeatures.empty()) continue;
        const int number = ResolveLevelInChapter(key, &level);
        // Skips rather than stops, because a level's number may come from its LevelInChapter field
        // and need not follow the order of the keys.
        if (number < 1 || number > maxLevelReached) continue;
        if (ChapterUnlockFeaturesContain(&level.UnlockFeatures, featureId)) return true;
    }
    return false;
}

bool FeatureUnlockSystem::IsGrantedByAnyUnlockedChapter(std::string_view featureId) {
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return false;
    const int maxGlobal = CampaignSystem::Instance().GetMaxGlobalLevelReached();
    for (const CampaignChapter* chapter : config->GetChaptersOrdered()) {
        const int reached = ResolveMaxLevelReachedInChapter(*config, chapter, maxGlobal);
        if (reached < 1) continue;
        if (ChapterGrantsFeatureAtMaxLevel(chapter, featureId, reached)) return true;
    }
    return false;
}

// Compares two global indexes, so a position in a later chapter satisfies a requirement in an
// earlier one. The chapter must exist and be unlocked, and an id that nothing in the config opens
// gives false.
bool FeatureUnlockSystem::IsFeatureUnlockedAtCampaignLevel(std::string_view chapterId, int maxLevelInChapter,
                                                           std::string_view featureId) {
    const CampaignConfig* config = CampaignSystem::Config();
    if (featureId.empty() || chapterId.empty() || !config) return false;
    if (!config->GetChapterById(chapterId) || !CampaignSystem::Instance().IsChapterUnlocked(chapterId)) return false;
    std::string requiredChapter;
    int requiredLevel = 0;
    if (!TryGetFeatureUnlockRequirement(config, featureId, requiredChapter, requiredLevel)) return false;
    // A level of 0 or less is raised to 1, so an unlocked chapter counts as standing on its first
    // level.
    return config->ToGlobalLevelIndex(chapterId, std::max(1, maxLevelInChapter)) >=
           config->ToGlobalLevelIndex(requiredChapter, requiredLevel);
}

// Keeps the running minimum in the three reference parameters, which must change together so that
// the chapter and level always describe bestGlobalIndex.
void FeatureUnlockSystem::TryUpdateBestRequirement(const CampaignConfig& config, const std::string& chapterId,
                                                   int levelInChapter, int& bestGlobalIndex, std::string& bestChapterId,
                                                   int& bestLevelInChapter) {
    const int index = config.ToGlobalLevelIndex(chapterId, levelInChapter);
    if (index >= bestGlobalIndex) return; // the first candidate wins a tie
    bestGlobalIndex = index;
    bestChapterId = chapterId;
    bestLevelInChapter = levelInChapter;
}

bool FeatureUnlockSystem::TryGetFeatureUnlockRequirement(std::string_view featureId, std::string& chapterId,
                                                         int& levelInChapter) {
    return TryGetFeatureUnlockRequirement(CampaignSystem::Config(), featureId, chapterId, levelInChapter);
}

bool FeatureUnlockSystem::TryGetFeatureUnlockRequirement(const CampaignConfig* config, std::string_view featureId,
                                                         std::string& chapterId, int& levelInChapter) {
    // The outputs are reset before any check, so a false result leaves an empty chapter and level
    // 0 instead of the caller's old values.
    chapterId.clear();
    levelInChapter = 0;
    if (!config || featureId.empty()) return false;
    int best = std::numeric_limits<int>::max();
    bool found = false;
    for (const CampaignChapter* chapter : config->GetChaptersOrdered()) {
        if (!chapter) continue;
        // A chapter-wide grant competes as level 1 of that chapter. If an id is listed on level 4
        // of one chapter and on the whole of the next, level 4 wins when its global index is
        // lower.
        if (ChapterUnlockFeaturesContain(&chapter->UnlockFeatures, featureId)) {
            TryUpdateBestRequirement(*config, chapter->ChapterId, 1, best, chapterId, levelInChapter);
            found = true;
        }
        for (const auto& [key, level] : chapter->Levels) {
            if (!ChapterUnlockFeaturesContain(&level.UnlockFeatures, featureId)) continue;
            const int number = ResolveLevelInChapter(key, &level);
            if (number < 1) continue;
            TryUpdateBestRequirement(*config, chapter->ChapterId, number, best, chapterId, levelInChapter);
            found = true;
        }
    }
    return found;
}

std::string FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(std::string_view featureId) {
    std::string chapterId;
    int level = 0;
    if (!TryGetFeatureUnlockRequirement(featureId, chapterId, level)) return {};
    return Loc::F("msg_unlock_at", CampaignSystem::Instance().FormatChapterLevelLabel(chapterId, level));
}

void FeatureUnlockSystem::PersistUnlockedFeature(std::string_view featureId) {
    if (featureId.empty()) return;
    PlayerData* data = CurrentPlayerData();
    // An id already saved returns here, before its tab is looked at. Tabs are therefore recorded
    // only together with a newly added id.
    if (!data || Contains(data->UnlockedFeatures, featureId)) return;
    data->UnlockedFeatures.emplace_back(featureId);
    if (const auto tab = TabFeatureMapping::GetTabForFeature(featureId))
        MainTabUnlockEvaluator::PersistUnlockedTab(*tab);
}

void FeatureUnlockSystem::UnlockFeatures(const std::vector<std::string>* featureIds) {
    if (!featureIds) return;
    for (const std::string& id : *featureIds)
        PersistUnlockedFeature(id);
}

// Follows the same rule as ChapterGrantsFeatureAtMaxLevel: the chapter's list in full, then the
// levels numbered 1 to maxLevelReached. Change both together, or saved and live answers will
// differ.
void FeatureUnlockSystem::UnlockFeaturesFromChapter(const CampaignChapter* chapter, int maxLevelReached) {
    if (!chapter) return;
    UnlockFeatures(&chapter->UnlockFeatures);
    for (const auto& [key, level] : chapter->Levels) {
        const int number = ResolveLevelInChapter(key, &level);
        if (number >= 1 && number <= maxLevelReached) UnlockFeatures(&level.UnlockFeatures);
    }
}

void FeatureUnlockSystem::TryUnlockFeaturesFromChapters() {
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return;
    const int maxGlobal = CampaignSystem::Instance().GetMaxGlobalLevelReached();
    for (const CampaignChapter* chapter : config->GetChaptersOrdered()) {
        const int reached = ResolveMaxLevelReachedInChapter(*config, chapter, maxGlobal);
        // Null chapters resolve to 0 and are skipped here along with unreached ones.
        if (reached > 0) UnlockFeaturesFromChapter(chapter, reached);
    }
}

void FeatureUnlockSystem::RefreshUnlockedFeaturesFromConfig() {
    PlayerData* data = CurrentPlayerData();
    const CampaignConfig* config = CampaignSystem::Config();
    // Must come before anything is cleared: with no chapters to replay, the rebuild would leave
    // the player with no saved ids.
    if (!data || !config || config->Chapters.empty()) return;
    const std::vector<std::string> previous = std::move(data->UnlockedFeatures);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. The list has to
    // be empty for the replay to add each id again and, with it, its tab.
    data->UnlockedFeatures = {};
    // Tabs without a feature id cannot be re-derived and are kept, once each.
    std::vector<TabButtonEnum> kept;
    for (TabButtonEnum tab : data->UnlockedMainTabs)
        if (TabFeatureMapping::GetFeatureId(tab).empty() && std::ranges::find(kept, tab) == kept.end())
            kept.push_back(tab);
    // Set before the replay, which adds the tabs that belong to features. Assigned afterwards, it
    // would wipe them out.
    data->UnlockedMainTabs = std::move(kept);
    TryUnlockFeaturesFromChapters();
    LogUnlockedFeatureChanges(previous, data->UnlockedFeatures);
}

// Compares by membership, so a mere change of order logs nothing. Going from {a, b} to {b, c} logs
// +[c] -[a].
void FeatureUnlockSystem::LogUnlockedFeatureChanges(const std::vector<std::string>& previous,
                                                    const std::vector<std::string>& current) {
    std::vector<std::string> added;
    std::vector<std::string> removed;
    for (const std::string& id : current)
        if (!Contains(previous, id)) added.push_back(id);
    for (const std::string& id : previous)
        if (!Contains(current, id)) removed.push_back(id);
    if (added.empty() && removed.empty()) return;
    engine::Log::Info("[FeatureUnlock] Refresh from config: +[{}] -[{}]", Join(added), Join(removed));
}

bool FeatureUnlockSystem::IsHiddenFromLevelUnlockPopup(std::string_view featureId) {
    return featureId.empty() || !SpriteStoreConfig::HasFeatureUnlockPresentation(featureId);
}

// A null or empty list gives false, and one id that can be shown is enough for true.
bool FeatureUnlockSystem::HasLevelUnlockPopupFeatures(const std::vector<std::string>* featureIds) {
    if (!featureIds) return false;
    return std::ranges::any_of(*featureIds, [](const std::string& id) { return !IsHiddenFromLevelUnlockPopup(id); });
}

} // namespace marlow
