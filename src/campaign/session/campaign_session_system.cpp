/*
 * Books finished runs into the profile's chapter records, stores chapter unlocks and queues a
 * popup for the items a new chapter brings. Record access goes through GetOrCreateProgress, which
 * maps the id to a chapter key and adds a missing record, so even a query can write to the
 * profile. A run's end books its figures first, then runs the unlock pass, and drops the lobby
 * session last so that the next request starts a new one. Waiting popups live in a queue in
 * memory, while the mark that one was shown lives in the profile.
 */
#include "campaign/session/campaign_session_system.h"

#include <algorithm>

#include "campaign/home/view/popup_unlock_new_chapter.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/model/theme_type.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "campaign/session/chapter_player_statistics.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "offers/chests/view/popup_open_chest.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/stats/player_statistics.h"
#include "run/game_play_manager.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

CampaignSessionSystem& CampaignSessionSystem::Instance() {
    static CampaignSessionSystem instance;
    return instance;
}

std::string CampaignSessionSystem::ToChapterKey(std::string_view chapterId) {
    std::string key = CampaignThemeIds::ZoneIdToChapterId(chapterId);
    return key.empty() ? std::string(chapterId) : key;
}

// ---- the lobby session

bool CampaignSessionSystem::EnsureChapterLayoutRolled(std::string_view chapterId) {
    if (chapterId.empty()) return false;
    // Starts a session lazily, so a caller need not begin one first; after ClearLobbySession this
    // is where a new seed gets drawn.
    if (!CurrentLobbySession) BeginLobbySession(std::make_shared<CampaignLobbySession>());
    return CurrentLobbySession->EnsureRolledForChapter(chapterId);
}

CampaignLobbySession::RolledLayout CampaignSessionSystem::GetRolledLayout(std::string_view chapterId) {
    CampaignLobbySession::RolledLayout layout;
    // Rolling comes first because TryGetRolledLayout is a const lookup and cannot roll a missing
    // chapter itself. On failure the returned value holds a null building, so callers test the
    // pointer before using it.
    if (!EnsureChapterLayoutRolled(chapterId) || !CurrentLobbySession->TryGetRolledLayout(chapterId, layout)) {
        engine::Log::Error("[CampaignSessionSystem] No rolled layout for '{}'.", chapterId);
        return {};
    }
    return layout;
}

// ---- chapters and their records

const CampaignChapter* CampaignSessionSystem::GetChapter(std::string_view chapterId) {
    if (chapterId.empty()) return nullptr;
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return nullptr;
    // The mapped key is tried first; the theme parse below is a second route for ids whose key has
    // no chapter in the config.
    if (const CampaignChapter* chapter = campaign->GetChapterById(ToChapterKey(chapterId))) return chapter;
    ThemeType theme{};
    if (CampaignThemeIds::TryParseTheme(chapterId, theme))
        return campaign->GetChapterById(CampaignThemeIds::ToChapterId(theme));
    return nullptr;
}

// The unlocked test comes before the next-locked one, and at most one chapter id is the next
// locked one. With chapters A and B unlocked and C and D locked, C gives NextLocked and D gives
// Hidden. An id without a chapter is Hidden too.
ChapterUnlockState CampaignSessionSystem::EvaluateChapterUnlockState(std::string_view chapterId) {
    const CampaignChapter* chapter = GetChapter(chapterId);
    if (!chapter) return ChapterUnlockState::Hidden;
    if (IsChapterProgressUnlocked(chapter->ChapterId)) return ChapterUnlockState::Unlocked;
    if (chapter->ChapterId == GetNextLockedChapterId()) return ChapterUnlockState::NextLocked;
    return ChapterUnlockState::Hidden;
}

// Unlocked when either the campaign's own check or the stored flag says so. The stored flag keeps
// a chapter open even if the campaign check no longer passes. When that check fails, the lookup
// below may add a record for the chapter.
bool CampaignSessionSystem::IsChapterProgressUnlocked(std::string_view chapterId) {
    const std::string key = ToChapterKey(chapterId);
    if (CampaignSystem::Instance().IsChapterUnlocked(key)) return true;
    const ChapterRunStatsData* record = GetOrCreateProgress(key);
    return record && record->IsUnlocked;
}

std::string CampaignSessionSystem::GetNextLockedChapterId() {
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return {};
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered())
        if (!IsChapterProgressUnlocked(chapter->ChapterId)) return chapter->ChapterId;
    return {};
}

// The returned pointer is not owned by the caller: the profile's map keeps the record alive, so
// don't hold it across a profile change. An entry with a null record counts as missing and is
// replaced.
ChapterRunStatsData* CampaignSessionSystem::GetOrCreateProgress(std::string_view chapterId) {
    PlayerData* data = CurrentPlayerData();
    if (!data) return nullptr;
    auto& records = data->ChapterRunStats;
    const std::string key = ToChapterKey(chapterId);
    if (auto found = records.find(key); found != records.end() && found->second) return found->second.get();
    ThemeType theme{};
    if (CampaignThemeIds::TryParseTheme(key, theme)) {
        // An older save's record keeps its key and is stored under the chapter key too, as the same record.
        if (auto legacy = records.find(CampaignThemeIds::ToLegacyZoneId(theme));
            legacy != records.end() && legacy->second) {
            // The shared pointer is copied before the insert, since adding an entry may move the
            // map's contents and invalidate the iterator. Both keys then point to one record, so a
            // win booked through either is seen through both.
            std::shared_ptr<ChapterRunStatsData> shared = legacy->second;
            return records.insert_or_assign(key, std::move(shared)).first->second.get();
        }
    }
    return records.insert_or_assign(key, std::make_shared<ChapterRunStatsData>()).first->second.get();
}

// Turns the campaign's unlock check into stored flags. A chapter already flagged is skipped, so
// its popup is queued only on the pass that changes the flag from false to true, and running the
// pass again is harmless. Without a loaded profile the records are null and no chapter is touched.
void CampaignSessionSystem::TryUnlockChapters() {
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return;
    bool unlockedAny = false;
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered()) {
        ChapterRunStatsData* record = GetOrCreateProgress(chapter->ChapterId);
        if (!record || record->IsUnlocked) continue;
        if (!CampaignSystem::Instance().IsChapterUnlocked(chapter->ChapterId)) continue;
        record->IsUnlocked = true;
        QueueChapterUnlockItemsPopupIfNeeded(chapter);
        unlockedAny = true;
    }
    // Done once after the loop, however many chapters opened, so the map pool is told when the
    // flags are all set. The lobby session is dropped so that buildings rolled before the unlock
    // are not reused.
    if (unlockedAny) {
        CampaignMapPoolSystem::Instance().OnChapterUnlockChanged();
        ClearLobbySession();
    }
    FeatureUnlockSystem::TryUnlockFeaturesFromChapters();
}

// ---- the unlock-items popup

void CampaignSessionSystem::QueueChapterUnlockItemsPopupIfNeeded(const CampaignChapter* chapter) {
    // Only queues; showing is a separate call. A chapter without items, one whose popup was
    // already shown, or one already waiting is left out, so the queue holds no duplicates.
    if (!chapter || chapter->UnlockItems.empty()) return;
    const ChapterRunStatsData* record = GetOrCreateProgress(chapter->ChapterId);
    if (record && record->HasShownUnlockItemsPopup) return;
    if (std::ranges::find(_pendingChapterUnlockItemPopups, chapter->ChapterId) != _pendingChapterUnlockItemPopups.end())
        return;
    _pendingChapterUnlockItemPopups.push_back(chapter->ChapterId);
}

void CampaignSessionSystem::TryShowPendingChapterUnlockItemPopup() {
    // Drops entries from the front whose chapter is gone from the config or has no items, since
    // one such entry would otherwise block those behind it. The entry that stops the loop is not
    // removed here: it stays until MarkChapterUnlockItemsPopupShown, so a call that returns early
    // below can be repeated later.
    while (!_pendingChapterUnlockItemPopups.empty()) {
        const CampaignChapter* chapter = GetChapter(_pendingChapterUnlockItemPopups.front());
        if (chapter && !chapter->UnlockItems.empty()) break;
        _pendingChapterUnlockItemPopups.erase(_pendingChapterUnlockItemPopups.begin());
    }
    if (_pendingChapterUnlockItemPopups.empty()) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    const std::string& chapterId = _pendingChapterUnlockItemPopups.front();
    // The front entry stays queued while its popup is open, so without this check a second call
    // would show the same chapter again.
    if (const auto* open = popups->GetHUD<PopupUnlockNewChapter>(); open && open->IsShowingChapter(chapterId)) return;
    // Its close marks the chapter shown and calls this again for the next one.
    if (!engine::World::HasTemplate(std::string(BaseManagerHUD::TemplateFolder) + PopupUnlockNewChapter::HudName))
        return;
    auto* popup =
        dynamic_cast<PopupUnlockNewChapter*>(popups->ShowHUD(PopupUnlockNewChapter::HudName, false, false, {}, {}));
    if (popup) popup->SetChapterUnlockData(GetChapter(chapterId));
}

void CampaignSessionSystem::TryShowPendingChapterUnlockItemPopupWhenReady() {
    if (IsChestRewardPopupShowing()) {
        // Remembers the request instead of queueing anything: the chapter is already in the
        // pending list, and OnChestRewardPopupClosed picks it up.
        _deferChapterUnlockUntilChestPopupCloses = true;
        return;
    }
    TryShowPendingChapterUnlockItemPopup();
}

void CampaignSessionSystem::OnChestRewardPopupClosed() {
    // Two kinds of popup can hold the unlock back. If the chest popup closes while the reward
    // overview still shows, the flag stays set and the overview's close gets its turn. Without a
    // deferred request a close does nothing.
    if (!_deferChapterUnlockUntilChestPopupCloses || IsChestRewardPopupShowing()) return;
    _deferChapterUnlockUntilChestPopupCloses = false;
    TryShowPendingChapterUnlockItemPopup();
}

bool CampaignSessionSystem::IsChestRewardPopupShowing() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return false;
    if (const auto* overview = popups->GetHUD<PopupRewardOverView>(); overview && overview->IsShowing()) return true;
    const auto* chest = popups->GetHUD<PopupOpenChest>();
    return chest && chest->IsShowing();
}

// The profile flag stops the chapter from being queued again, and the erase lets the next one move
// to the front. The erase compares exact text, so pass the chapter's ChapterId as it was queued.
void CampaignSessionSystem::MarkChapterUnlockItemsPopupShown(std::string_view chapterId) {
    if (chapterId.empty()) return;
    if (ChapterRunStatsData* record = GetOrCreateProgress(chapterId)) record->HasShownUnlockItemsPopup = true;
    std::erase(_pendingChapterUnlockItemPopups, std::string(chapterId));
}

// ---- runs and load

void CampaignSessionSystem::OnRunEnd(std::string_view chapterId, bool won, bool killedBoss, int lootedGold,
                                     bool loot100Percent) {
    if (chapterId.empty()) return;
    // Mapped once here so that the record and its statistics are booked under the same key,
    // whichever form of the id the run used.
    const std::string key = ToChapterKey(chapterId);
    if (ChapterRunStatsData* record = GetOrCreateProgress(key)) {
        if (won) {
            // WinCount is what the WinZone conditions read, while the Win_Times counter serves the
            // chapter missions; a win has to raise both.
            record->WinCount = PlayerStatistics::AddSaturated(record->WinCount, 1);
            ChapterPlayerStatistics::AddStatistic(key, PlayerStatistics::Win_Times, 1);
            // The rescue count is read from the running game, so this must be called while that
            // run's manager still exists and holds its figures. Rescues and full loot count only
            // for a won run; coins and a boss kill count for a lost one too.
            if (GamePlayManager* run = GamePlayManager::Instance(); run && run->RescuedSurvivorCountThisRun() >= 1)
                ChapterPlayerStatistics::AddStatistic(key, PlayerStatistics::Rescue,
                                                      run->RescuedSurvivorCountThisRun());
            if (loot100Percent) ChapterPlayerStatistics::AddStatistic(key, PlayerStatistics::Loot_All, 1);
        }
        CountRunCoins(key, lootedGold);
        // The record is looked up again: the statistics above may have grown the dictionary that holds it.
        if (killedBoss)
            if (ChapterRunStatsData* again = GetOrCreateProgress(key)) again->HasKilledBoss = true;
    }
    // Runs after the booking, so that this run's win and boss kill are already in the record when
    // unlocks are checked.
    TryUnlockChapters();
    WeaponPoolSystem::Instance().OnRunEnd();
    if (CurrentPlayerData()) CampaignMapPoolSystem::Instance().ApplyCurrentChapterAssignment();
    // The unlock pass clears the session only if a chapter opened; this covers all other runs, so
    // the finished building is not handed out again.
    ClearLobbySession();
}

void CampaignSessionSystem::CountRunCoins(std::string_view chapterId, int lootedGold) {
    if (chapterId.empty() || lootedGold < 1) return;
    ChapterPlayerStatistics::AddStatistic(ToChapterKey(chapterId), PlayerStatistics::Earn_Coins, lootedGold);
}

void CampaignSessionSystem::MigrateSaveData() {
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign || campaign->Chapters.empty()) return;
    PlayerData* data = CurrentPlayerData();
    if (!data) return;
    const CampaignChapter* first = campaign->GetChaptersOrdered().front();
    // This lookup may itself add the first chapter's record, which is why the size test below
    // allows 1 and not just 0: an empty profile has size 1 by then, while a save holding only
    // another chapter has 2.
    ChapterRunStatsData* record = GetOrCreateProgress(first->ChapterId);
    // A new player's first chapter starts unlocked; a save with records of other chapters is left as it is.
    if (record && !record->IsUnlocked && data->ChapterRunStats.size() <= 1) record->IsUnlocked = true;
    // Must follow the size test, because the pass adds a record for each chapter and would make a
    // new profile look used. The first chapter, flagged just above, is skipped by the pass and so
    // gets no unlock popup.
    TryUnlockChapters();
    // Popups queued before this load may belong to another player: only those of chapters this profile has unlocked
    // and not yet been shown stay.
    std::erase_if(_pendingChapterUnlockItemPopups, [data](const std::string& chapterId) {
        const auto record = data->ChapterRunStats.find(ToChapterKey(chapterId));
        return record == data->ChapterRunStats.end() || !record->second || !record->second->IsUnlocked ||
               record->second->HasShownUnlockItemsPopup;
    });
    FeatureUnlockSystem::RefreshUnlockedFeaturesFromConfig();
    ChapterMissionManager::Instance().EnsureCurrentChapterMissionsInitialized(3);
    WeaponPoolSystem::Instance().MigrateSaveData();
    CampaignMapPoolSystem::Instance().MigrateSaveData();
}

// ---- unlock conditions

std::string CampaignSessionSystem::ChapterNameOf(const std::string& zoneId) {
    const CampaignChapter* chapter = GetChapter(zoneId);
    return chapter ? chapter->GetDisplayName() : zoneId;
}

// Gives the requirement without progress: a level condition with MinLevel 12 reads "Lv.12", and a
// win condition with Count 3 starts with "Win 3 in". Below 2 the number is left out.
std::string CampaignSessionSystem::FormatUnlockCondition(const ZoneUnlockCondition* condition) {
    if (!condition) return {};
    switch (condition->Type) {
    case ZoneUnlockConditionType::MinRank:
    case ZoneUnlockConditionType::MinCampaignLevel:
        return engine::Format("Lv.{0}", condition->RequiredGlobalLevel());
    case ZoneUnlockConditionType::KillBossInZone:
        return "Kill Boss in " + ChapterNameOf(condition->ZoneId);
    case ZoneUnlockConditionType::WinZone:
        if (condition->Count < 2) return "Win in " + ChapterNameOf(condition->ZoneId);
        return engine::Format("Win {0} in {1}", condition->Count, ChapterNameOf(condition->ZoneId));
    }
    return {};
}

std::string CampaignSessionSystem::FormatUnlockConditionWithProgress(const ZoneUnlockCondition* condition) {
    if (!condition) return {};
    switch (condition->Type) {
    case ZoneUnlockConditionType::MinRank:
    case ZoneUnlockConditionType::MinCampaignLevel: {
        const int required = condition->RequiredGlobalLevel();
        // Progress is capped at the requirement: with 10 required, level 4 reads "Lv.4/10" and
        // level 14 reads "Lv.10/10".
        return engine::Format("Lv.{0}/{1}", std::min(CampaignSystem::Instance().GetMaxGlobalLevelReached(), required),
                              required);
    }
    case ZoneUnlockConditionType::KillBossInZone: {
        const ChapterRunStatsData* record =
            condition->ZoneId.empty() ? nullptr : GetOrCreateProgress(condition->ZoneId);
        return engine::Format("Kill Boss in {0} ({1}/1)", ChapterNameOf(condition->ZoneId),
                              record && record->HasKilledBoss ? 1 : 0);
    }
    case ZoneUnlockConditionType::WinZone: {
        // A Count of 0 or less is treated as 1, as IsConditionCurrentlyMet does, so text and
        // result agree. With Count 3, five wins read "(3/3)".
        const int count = std::max(1, condition->Count);
        const ChapterRunStatsData* record =
            condition->ZoneId.empty() ? nullptr : GetOrCreateProgress(condition->ZoneId);
        const int wins = record ? record->WinCount : 0;
        return engine::Format("Win in {0} ({1}/{2})", ChapterNameOf(condition->ZoneId), std::min(wins, count), count);
    }
    }
    return {};
}

// No condition means nothing to wait for, so null is met; a type outside the enum is never met.
bool CampaignSessionSystem::IsConditionCurrentlyMet(const ZoneUnlockCondition* condition) {
    if (!condition) return true;
    switch (condition->Type) {
    case ZoneUnlockConditionType::MinRank:
    case ZoneUnlockConditionType::MinCampaignLevel:
        return CampaignSystem::Instance().GetMaxGlobalLevelReached() >= condition->RequiredGlobalLevel();
    case ZoneUnlockConditionType::KillBossInZone: {
        // An empty id is refused before the lookup, which would otherwise create a record for it.
        if (condition->ZoneId.empty()) return false;
        const ChapterRunStatsData* record = GetOrCreateProgress(condition->ZoneId);
        return record && record->HasKilledBoss;
    }
    case ZoneUnlockConditionType::WinZone: {
        if (condition->ZoneId.empty()) return false;
        const ChapterRunStatsData* record = GetOrCreateProgress(condition->ZoneId);
        return record && record->WinCount >= std::max(1, condition->Count);
    }
    }
    return false;
}

} // namespace marlow
