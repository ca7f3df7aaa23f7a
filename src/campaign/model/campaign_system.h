// Where the player stands in the campaign and what follows from it: the current chapter and level, the global level
// index, how far the player has come, which chapters are open, the labels of a position, the one-time milestone
// rewards, the features a level opens and the enemy stat multipliers of a run. It keeps nothing of its own: the
// position is in the saved player record and the definitions in the campaign document, and every query reads both
// afresh. The counters move only through the player model, which reports each move back here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/session/campaign_lobby_session.h"

namespace marlow {

class CampaignRunContext;
struct CampaignConfig;
struct CampaignChapter;
struct CampaignLevel;
struct ChapterProgressData;
struct MapInfo;
struct OtherPlayerRankConfig;
struct RewardData;

// The stat multipliers of one level's enemies and boss.
struct RankingZoneStatEntry {
    float multipleStat = 1;
    float multipleStatBoss = 3;
};

class CampaignSystem {
public:
    static CampaignSystem& Instance();

    // The loaded campaign document, null when it is missing.
    static CampaignConfig* Config();

    // ---- position
    std::string GetCurrentChapterId() const;
    int GetCurrentLevelInChapter() const;
    int GetGlobalLevelIndex() const;
    const CampaignChapter* GetCurrentChapter() const;
    // The nearest defined level of the current position.
    const CampaignLevel* GetCurrentLevel() const;
    // The document's tutorial level, normalised again; a default one without a document.
    const CampaignLevel& GetTutorialLevel() const;
    bool IsTutorialChapter(std::string_view chapterId) const;
    // The tutorial level for the tutorial chapter, else the nearest level of the chapter.
    const CampaignLevel* GetLevel(std::string_view chapterId, int levelInChapter) const;

    // ---- reach
    std::string GetMaxChapterIdReached() const;
    int GetMaxGlobalLevelReached() const;
    bool IsChapterUnlocked(std::string_view chapterId) const;
    int GetMaxLevelReachedInChapter(std::string_view chapterId) const;

    // ---- labels
    int GetChapterOrdinalNumber(std::string_view chapterId) const;
    std::string FormatChapterLevelLabel(std::string_view chapterId, int levelInChapter) const;
    std::string FormatChapterLevelProgressLabel(std::string_view chapterId, int levelInChapter) const;
    std::string GetProgressDisplayText() const;
    // "<chapter name><separator><level label>" of the current position.
    std::string GetChapterTierDisplayText(std::string_view separator) const;

    // ---- enemy stats of a run: final = base × alpha, and × the dynamic enemy power outside the tutorial
    void GetRunBaseEnemyStatMultipliers(bool isTutorialRun, float& multipleStat, float& multipleStatBoss) const;
    float GetRunCampaignAlpha(bool isTutorialRun) const;
    void GetRunEnemyStatMultipliers(bool isTutorialRun, float& multipleStat, float& multipleStatBoss) const;
    RankingZoneStatEntry ResolveEnemyStatMultipliers(std::string_view chapterId, int levelInChapter) const;
    const OtherPlayerRankConfig* GetOtherPlayerConfig(const CampaignLevel* level) const;

    // ---- milestone rewards; the presenting popups grant them, this only answers and records
    const std::vector<RewardData>* GetChapterMilestoneRewards(std::string_view chapterId) const;
    bool HasClaimedChapterMilestoneReward(std::string_view chapterId) const;
    void MarkChapterMilestoneRewardClaimed(std::string_view chapterId) const;
    // "<chapter id>_<level>".
    static std::string GetLevelMilestoneKey(std::string_view chapterId, int levelInChapter);
    const std::vector<RewardData>* GetUnclaimedLevelMilestoneRewards(std::string_view chapterId,
                                                                     int levelInChapter) const;
    bool HasClaimedLevelMilestoneReward(std::string_view chapterId, int levelInChapter) const;
    void MarkLevelMilestoneRewardClaimed(std::string_view chapterId, int levelInChapter) const;

    // ---- features a level opens
    const std::vector<std::string>* GetLevelUnlockFeatures(std::string_view chapterId, int levelInChapter) const;
    bool HasLevelUnlockPopupContent(std::string_view chapterId, int levelInChapter) const;
    void ApplyLevelFeatureUnlocks(const CampaignLevel* level) const;

    // The chapter's mission state, stored in the player record (a loose one without a record or id).
    ChapterProgressData& GetOrCreateChapterProgress(std::string_view chapterId) const;

    // The document's tutorial map settings, completed in place; null without a document or settings.
    std::shared_ptr<MapInfo> GetTutorialMapInfo() const;

    // ---- the run context handed to the run controller; null (logged) when the level or its building is missing
    // The current chapter and level.
    std::shared_ptr<CampaignRunContext> BuildRunContext(const CampaignLobbySession::RolledLayout& rolledLayout,
                                                        int32_t mapSeed) const;
    std::shared_ptr<CampaignRunContext> BuildRunContext(std::string_view chapterId, int levelInChapter,
                                                        const CampaignLobbySession::RolledLayout& rolledLayout,
                                                        int32_t mapSeed) const;
    // A saved run: the tutorial chapter resumes as the tutorial level with the tutorial map settings.
    std::shared_ptr<CampaignRunContext> BuildRunContextForResume(std::string_view chapterId, int levelInChapter,
                                                                 const CampaignLobbySession::RolledLayout& rolledLayout,
                                                                 int32_t mapSeed) const;
    // The tutorial level in a building resolved from its fixed seed, else a random one.
    std::shared_ptr<CampaignRunContext> BuildTutorialRunContext() const;

    // ---- progress hooks
    // Called by the player model after a move in which the level grew or the chapter changed.
    void NotifyProgressAdvanced(std::string_view previousChapterId, int previousLevelInChapter,
                                std::string_view newChapterId, int newLevelInChapter, bool completedChapter) const;
    // Advances the campaign after a won run (never in the tutorial); whether the position moved.
    bool OnRunWon() const;
    void OnRunLost() const {}

private:
    CampaignSystem() = default;
};

} // namespace marlow
