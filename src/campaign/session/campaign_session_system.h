// The owner of the current lobby session and of the per-chapter run records in the profile: which chapters are
// unlocked, shown as the next locked one or hidden; the chapter unlock pass; the popup that presents a newly
// unlocked chapter's items (held back while a chest reward popup is open); the booking of a finished run; and the
// campaign part of the load-time migration. Chapter ids are mapped to chapter keys first ("Zone_Apartment",
// "Apartment" and "Chapter_Apartment" are one chapter).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/model/ranking_type.h"
#include "campaign/session/campaign_lobby_session.h"
#include "engine/json/record.h"

namespace marlow {

struct ChapterRunStatsData;

enum class ChapterUnlockState : int32_t { Unlocked = 0, NextLocked = 1, Hidden = 2 };
ENUM_NAMES(ChapterUnlockState, Unlocked, NextLocked, Hidden)

enum class ZoneUnlockConditionType : int32_t { MinRank = 0, MinCampaignLevel = 1, KillBossInZone = 2, WinZone = 3 };
ENUM_NAMES(ZoneUnlockConditionType, MinRank, MinCampaignLevel, KillBossInZone, WinZone)

struct ZoneUnlockCondition {
    ZoneUnlockConditionType Type = ZoneUnlockConditionType::MinRank;
    RankingType Rank = RankingType::Rank_0;
    int32_t MinLevel = 0;
    std::string ZoneId;
    int32_t Count = 1;
    RECORD(Type, Rank, MinLevel, ZoneId, Count)

    // The global level a rank or level condition needs: MinLevel when at least 1, else Rank + 1.
    int RequiredGlobalLevel() const { return MinLevel >= 1 ? MinLevel : static_cast<int>(Rank) + 1; }
};

class CampaignSessionSystem {
public:
    static CampaignSessionSystem& Instance();

    std::shared_ptr<CampaignLobbySession> CurrentLobbySession;

    // ---- the lobby session
    void BeginLobbySession(std::shared_ptr<CampaignLobbySession> session) { CurrentLobbySession = std::move(session); }
    void ClearLobbySession() { CurrentLobbySession.reset(); }
    // Begins a session when there is none, then rolls the chapter in it.
    bool EnsureChapterLayoutRolled(std::string_view chapterId);
    // Logs an error and gives an empty value when the chapter cannot be rolled.
    CampaignLobbySession::RolledLayout GetRolledLayout(std::string_view chapterId);

    // ---- chapters and their records
    static const struct CampaignChapter* GetChapter(std::string_view chapterId);
    ChapterUnlockState EvaluateChapterUnlockState(std::string_view chapterId);
    bool IsChapterProgressUnlocked(std::string_view chapterId);
    // The first chapter in campaign order that is not progress-unlocked; empty when none.
    std::string GetNextLockedChapterId();
    // The chapter's record, created when missing (an older "Zone_" record is shared under the chapter key); null
    // before the profile is loaded.
    ChapterRunStatsData* GetOrCreateProgress(std::string_view chapterId);
    void TryUnlockChapters();

    // ---- the unlock-items popup
    void QueueChapterUnlockItemsPopupIfNeeded(const CampaignChapter* chapter);
    void TryShowPendingChapterUnlockItemPopup();
    void TryShowPendingChapterUnlockItemPopupWhenReady();
    void OnChestRewardPopupClosed();
    static bool IsChestRewardPopupShowing();
    void MarkChapterUnlockItemsPopupShown(std::string_view chapterId);
    const std::vector<std::string>& PendingChapterUnlockItemPopups() const { return _pendingChapterUnlockItemPopups; }

    // ---- runs and load
    void OnRunEnd(std::string_view chapterId, bool won, bool killedBoss, int lootedGold, bool loot100Percent);
    // Counts coins a run looted for the chapter's missions (the run's end does, with the rest of its figures).
    void CountRunCoins(std::string_view chapterId, int lootedGold);
    void MigrateSaveData();

    // ---- unlock conditions (texts used as they are)
    std::string FormatUnlockCondition(const ZoneUnlockCondition* condition);
    std::string FormatUnlockConditionWithProgress(const ZoneUnlockCondition* condition);
    bool IsConditionCurrentlyMet(const ZoneUnlockCondition* condition);

    // The chapter key of an id: itself when it starts with "Chapter_", "Chapter_" + a theme it names, else the id.
    static std::string ToChapterKey(std::string_view chapterId);

private:
    CampaignSessionSystem() = default;
    std::string ChapterNameOf(const std::string& zoneId);

    std::vector<std::string> _pendingChapterUnlockItemPopups;
    bool _deferChapterUnlockUntilChestPopupCloses = false;
};

} // namespace marlow
