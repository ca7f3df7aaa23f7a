// Whether a gated feature is open. The campaign document lists, on a chapter or a level, the feature ids that open
// there; an id is open once the player has reached such a place or it was recorded in the save. Nothing is cached:
// every answer is worked out again from the document, the campaign progress and the save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marlow {

struct CampaignChapter;
struct CampaignConfig;
struct CampaignLevel;

class FeatureUnlockSystem {
public:
    // Saved, or granted by a reached chapter or level; never for an empty id.
    static bool IsFeatureUnlocked(std::string_view featureId);
    static bool IsPersistentlyUnlocked(std::string_view featureId);
    static bool MeetsUnlockCondition(std::string_view featureId) { return IsGrantedByAnyUnlockedChapter(featureId); }
    static bool IsGrantedByAnyUnlockedChapter(std::string_view featureId);
    // Whether a campaign position is at or past the id's requirement, whatever the save holds.
    static bool IsFeatureUnlockedAtCampaignLevel(std::string_view chapterId, int maxLevelInChapter,
                                                 std::string_view featureId);
    // The earliest chapter and level that open the id.
    static bool TryGetFeatureUnlockRequirement(std::string_view featureId, std::string& chapterId, int& levelInChapter);
    static bool TryGetFeatureUnlockRequirement(const CampaignConfig* config, std::string_view featureId,
                                               std::string& chapterId, int& levelInChapter);
    // "Unlocks at ..." in the player's language; empty when nothing opens the id.
    static std::string FormatFeatureUnlockRequirementMessage(std::string_view featureId);

    // Records an id (and its tab) in the save, once.
    static void PersistUnlockedFeature(std::string_view featureId);
    static void UnlockFeatures(const std::vector<std::string>* featureIds);
    // Records what one chapter opens up to a level.
    static void UnlockFeaturesFromChapter(const CampaignChapter* chapter, int maxLevelReached);
    // Records what every reached chapter opens.
    static void TryUnlockFeaturesFromChapters();
    static void TryUnlockFeaturesFromZones() { TryUnlockFeaturesFromChapters(); }
    // At load: rebuilds the saved ids and tabs from the document, dropping ids that nothing grants any more.
    static void RefreshUnlockedFeaturesFromConfig();
    static void LogUnlockedFeatureChanges(const std::vector<std::string>& previous,
                                          const std::vector<std::string>& current);

    // A chapter counts as reached up to the level the player stands on, before that level is won.
    static int ResolveMaxLevelReachedInChapter(const CampaignConfig& config, const CampaignChapter* chapter,
                                               int maxGlobalLevel);
    static bool ChapterGrantsFeatureAtMaxLevel(const CampaignChapter* chapter, std::string_view featureId,
                                               int maxLevelReached);
    // The level's number: LevelInChapter when 1 or more, else its key read as a number; 0 when neither.
    static int ResolveLevelInChapter(std::string_view levelKey, const CampaignLevel* level);
    static bool ChapterUnlockFeaturesContain(const std::vector<std::string>* unlockFeatures,
                                             std::string_view featureId);
    static void TryUpdateBestRequirement(const CampaignConfig& config, const std::string& chapterId, int levelInChapter,
                                         int& bestGlobalIndex, std::string& bestChapterId, int& bestLevelInChapter);

    // The level-up popup shows only ids with an unlock presentation.
    static bool IsHiddenFromLevelUnlockPopup(std::string_view featureId);
    static bool HasLevelUnlockPopupFeatures(const std::vector<std::string>* featureIds);
};

} // namespace marlow
