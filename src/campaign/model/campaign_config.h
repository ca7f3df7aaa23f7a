// The campaign document "Configs/CampaignConfig": chapters in order, each a sequence of levels, and the global level
// index that numbers every level of the campaign from 1 (the levels of all earlier chapters plus the level's own
// number; a chapter without level entries counts as 10 levels).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/theme_type.h"
#include "engine/json/record.h"

namespace marlow {

struct CampaignLevel {
    // The level's number inside its chapter, set from its key after loading.
    int32_t LevelInChapter = 1;
    marlow::ThemeType ThemeType = ThemeType::Apartment;
    // Feature ids opened when the level is reached.
    std::vector<std::string> UnlockFeatures;
    // TODO(campaign): the level's map, bag, rival, reward and weapon settings.
    RECORD(LevelInChapter, ThemeType, UnlockFeatures)
};

struct CampaignChapter {
    // Set from the chapter's key after loading.
    std::string ChapterId;
    std::string DisplayName;
    // Position of the chapter in the campaign, ascending.
    int32_t SortOrder = 1;
    // Levels keyed by their number in decimal ("1", "2", ...).
    tsl::ordered_map<std::string, CampaignLevel> Levels;
    // Feature ids opened when the chapter is reached.
    std::vector<std::string> UnlockFeatures;
    // TODO(campaign): the chapter's missions, milestone rewards, map and chest settings and unlock items.
    RECORD(ChapterId, DisplayName, SortOrder, Levels, UnlockFeatures)

    static constexpr int DefaultLevelCount = 10;

    void NormalizeAfterLoad();
    // The number of level entries, or 10 when there are none.
    int GetLevelCount() const { return Levels.empty() ? DefaultLevelCount : static_cast<int>(Levels.size()); }
    // The level keyed n, else the first whose LevelInChapter is n; null when none.
    const CampaignLevel* GetLevel(int n) const;
    // The level with the highest number not above n, else the lowest; null without levels.
    const CampaignLevel* GetNearestLevel(int n) const;
    // The theme of the level nearest to level 1, Apartment without levels.
    marlow::ThemeType GetPrimaryThemeType() const;
};

struct CampaignConfig {
    static constexpr std::string_view TutorialChapterId = "Chapter_Tutorial";
    static constexpr std::string_view FallbackChapterId = "Chapter_Apartment";

    std::string InitialChapterId = std::string(FallbackChapterId);
    // Values below 1 read as 1.
    int32_t InitialLevelInChapter = 1;
    tsl::ordered_map<std::string, CampaignChapter> Chapters;
    // TODO(campaign): the tutorial level, dynamic enemy power, building sizes and special room mechanics.
    RECORD(InitialChapterId, InitialLevelInChapter, Chapters)

    // Chapter ids from their keys, level numbers from theirs.
    void NormalizeAfterLoad();
    void AfterRead() { NormalizeAfterLoad(); }

    // Every chapter by SortOrder ascending; chapters of equal order keep the document's order.
    std::vector<const CampaignChapter*> GetChaptersOrdered() const;
    const CampaignChapter* GetChapterById(std::string_view chapterId) const;
    const CampaignChapter* GetFirstChapter() const;
    // The chapter after the one of that id in campaign order; null for the last or an unknown id.
    const CampaignChapter* GetNextChapter(std::string_view chapterId) const;
    // InitialChapterId when it is a chapter, else the first chapter's id, else "Chapter_Apartment".
    std::string GetInitialChapterId() const;
    int GetInitialLevelInChapter() const { return InitialLevelInChapter < 1 ? 1 : InitialLevelInChapter; }

    // The global index of a chapter's level (clamped into the chapter); an id not in the campaign (the tutorial
    // chapter too) gives the total level count.
    int ToGlobalLevelIndex(std::string_view chapterId, int levelInChapter) const;
    // The chapter and level of a global index (below 1 counts as 1, beyond the campaign as its last level); false
    // only when the campaign has no chapter.
    bool TryFromGlobalLevelIndex(int globalIndex, std::string& chapterId, int& levelInChapter) const;
    int GetTotalLevelCount() const;

    static bool IsTutorialChapterId(std::string_view chapterId) { return chapterId == TutorialChapterId; }
};

} // namespace marlow
