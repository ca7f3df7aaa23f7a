/*
 * Runs a chapter's missions through a short list of slots: codes from the chapter's order fill the
 * free slots, progress is read from the chapter's statistics, and a claim completes the mission,
 * refills the slots and pays out. The state sits in the chapter's progress data, fetched through
 * the campaign system, while definitions come from the campaign document. The slot limit is passed
 * in by the caller, and packing with a smaller one drops the codes beyond it. Listeners learn of
 * claims and of matching statistic changes through OnUpdate.
 */
#include "campaign/model/chapter_mission_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_progress_data.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/session/chapter_player_statistics.h"
#include "engine/core/format.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "progression/missions/mission_config.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

// Null when the campaign document is missing as well as when the lookup finds no chapter, so
// callers need only one check.
const CampaignChapter* FindChapter(std::string_view chapterId) {
    const CampaignConfig* config = CampaignSystem::Config();
    return config ? config->GetChapterById(chapterId) : nullptr;
}

// The number of slots a loop may visit: never past the stored list and never past the limit. A
// negative max is raised to 0 before the cast, as it would otherwise turn into a huge unsigned
// value. With 2 stored slots and a max of 3 the result is 2.
size_t SlotLimit(const ChapterProgressData& progress, int max) {
    return std::min(progress.ActiveMissionCodeNames.size(), static_cast<size_t>(std::max(max, 0)));
}

// The statistic an item goal narrowed to a rarity counts: "EarnItem_<base>_<rarity>".
std::string MissionStatisticKey(const ZoneMissionDef& definition) {
    return MissionConfig::GetMissionProgressStatisticKey(definition.TriggerID, definition.CollectItemRarity);
}

} // namespace

ChapterMissionManager& ChapterMissionManager::Instance() {
    static ChapterMissionManager instance;
    return instance;
}

int ChapterMissionManager::ReadChapterStatistic(std::string_view chapterId, const ZoneMissionDef& definition) {
    return ChapterPlayerStatistics::GetStatistic(chapterId, MissionStatisticKey(definition));
}

// ---- initialisation and slots

void ChapterMissionManager::EnsureCurrentChapterMissionsInitialized(int maxActiveSlots) {
    EnsureChapterMissionInitialized(CampaignSystem::Instance().GetCurrentChapterId(), maxActiveSlots);
}

// May be called again at any time: a mission already in a slot keeps its record and start value,
// and only free slots are filled. The chapter is checked first, so an unknown chapter or one
// without missions returns before a progress record is requested for it.
void ChapterMissionManager::EnsureChapterMissionInitialized(std::string_view chapterId, int maxActiveSlots) {
    const CampaignChapter* chapter = FindChapter(chapterId);
    if (!chapter || chapter->GetOrderedMissionCodes().empty()) return;
    NormalizeActiveSlots(CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId), maxActiveSlots);
    FillActiveSlots(chapterId, maxActiveSlots);
}

// Only pads the list with empty slots and never shortens it. A saved list of 4 stays at 4 with a
// max of 3 until CompactActiveSlots cuts it.
void ChapterMissionManager::NormalizeActiveSlots(ChapterProgressData& progress, int max) {
    while (static_cast<int>(progress.ActiveMissionCodeNames.size()) < max)
        progress.ActiveMissionCodeNames.emplace_back();
}

// With a max of 3, the slots "", "b", "c" become "b", "c", "". A code beyond the limit loses its
// slot, but its record in MissionData stays, so its start value is still there if it gets a slot
// again.
void ChapterMissionManager::CompactActiveSlots(ChapterProgressData& progress, int max) {
    std::vector<std::string> codes;
    for (size_t i = 0; i < SlotLimit(progress, max); ++i)
        if (!progress.ActiveMissionCodeNames[i].empty()) codes.push_back(progress.ActiveMissionCodeNames[i]);
    // At most max codes were collected, so this only adds empty slots at the end and never drops a
    // code.
    codes.resize(static_cast<size_t>(std::max(max, 0)));
    progress.ActiveMissionCodeNames = std::move(codes);
}

// Clears the slot but leaves it in place, so the list keeps its length until it is compacted. The
// loop runs on after a match, which also clears duplicates. The code must not be a view of a
// slot's own string, since that string is emptied while the view is still being compared.
void ChapterMissionManager::RemoveFromActiveSlots(ChapterProgressData& progress, std::string_view code, int max) {
    for (size_t i = 0; i < SlotLimit(progress, max); ++i)
        if (progress.ActiveMissionCodeNames[i] == code) progress.ActiveMissionCodeNames[i].clear();
}

// Looks only at slots that exist. A list of 2 filled slots gives -1 even with a max of 3, so the
// list has to be padded before this answer can mean that there is no room.
int ChapterMissionManager::FindFirstEmptySlot(const ChapterProgressData& progress, int max) {
    for (size_t i = 0; i < SlotLimit(progress, max); ++i)
        if (progress.ActiveMissionCodeNames[i].empty()) return static_cast<int>(i);
    return -1;
}

bool ChapterMissionManager::HasEmptyActiveSlot(const ChapterProgressData& progress, int max) {
    return FindFirstEmptySlot(progress, max) >= 0;
}

bool ChapterMissionManager::IsMissionInActiveSlots(const ChapterProgressData& progress, std::string_view code,
                                                   int max) {
    // An empty code would otherwise match a free slot and count as an active mission.
    if (code.empty()) return false;
    for (size_t i = 0; i < SlotLimit(progress, max); ++i)
        if (progress.ActiveMissionCodeNames[i] == code) return true;
    return false;
}

// Goes by the state in the mission's record, not by ClaimedMissionCodes. A mission that never had
// a record is not completed.
bool ChapterMissionManager::IsMissionCompleted(const ChapterProgressData& progress, std::string_view code) {
    auto found = progress.MissionData.find(std::string(code));
    return found != progress.MissionData.end() && found->second.State == MissionState::Completed;
}

// The current statistic becomes the start value from which a mission with IsRestValue counts.
// Calling this again for a running mission would set its progress back to 0, which is why
// FillActiveSlots uses it for new records only.
MissionData ChapterMissionManager::CreateMissionData(const CampaignChapter& chapter, const ZoneMissionDef& definition) {
    MissionData data;
    data.MissionID = definition.MissionCode;
    data.CurrentLevel = 0;
    data.State = MissionState::Active;
    data.StartValue = ReadChapterStatistic(chapter.GetLegacyZoneId(), definition);
    return data;
}

// Walks the chapter's order from the start on each call and gives free slots to codes that are
// defined, not completed and not yet in a slot. When the codes run out, the remaining slots stay
// empty.
void ChapterMissionManager::FillActiveSlots(std::string_view chapterId, int max) {
    const CampaignChapter* chapter = FindChapter(chapterId);
    if (!chapter) return;
    const std::vector<std::string> codes = chapter->GetOrderedMissionCodes();
    if (codes.empty()) return;
    ChapterProgressData& progress = CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId);
    NormalizeActiveSlots(progress, max);
    // Packing moves the running missions forward, so new ones line up behind them, and it leaves
    // exactly max slots for the search below.
    CompactActiveSlots(progress, max);
    for (const std::string& code : codes) {
        if (!HasEmptyActiveSlot(progress, max)) break;
        const ZoneMissionDef* definition = chapter->FindMissionDef(code);
        if (code.empty() || !definition || IsMissionCompleted(progress, code) ||
            IsMissionInActiveSlots(progress, code, max))
            continue;
        const int slot = FindFirstEmptySlot(progress, max);
        if (slot < 0) break;
        // A mission that already has a record keeps its start value.
        auto [record, created] = progress.MissionData.try_emplace(code);
        if (created) record.value() = CreateMissionData(*chapter, *definition);
        // Completed missions were skipped above, so this never reopens a claimed one. It only sets
        // a kept record back to active.
        record.value().State = MissionState::Active;
        progress.ActiveMissionCodeNames[static_cast<size_t>(slot)] = code;
    }
}

// ---- display

std::string ChapterMissionManager::GetActiveMissionCodeName(std::string_view chapterId, int slotIndex, int max) {
    EnsureChapterMissionInitialized(chapterId, max);
    const ChapterProgressData& progress = CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId);
    if (slotIndex < 0 || slotIndex >= static_cast<int>(progress.ActiveMissionCodeNames.size())) return {};
    return progress.ActiveMissionCodeNames[static_cast<size_t>(slotIndex)];
}

const ZoneMissionDef* ChapterMissionManager::GetMissionDef(std::string_view chapterId, std::string_view code) const {
    const CampaignChapter* chapter = FindChapter(chapterId);
    return chapter ? chapter->FindMissionDef(code) : nullptr;
}

MissionInfo ChapterMissionManager::GetMissionInfoForCode(std::string_view chapterId, std::string_view code) const {
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    return definition ? definition->ToMissionInfo() : MissionInfo{};
}

std::string ChapterMissionManager::GetMissionDisplayName(std::string_view chapterId, std::string_view code) const {
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    // A definition with an empty name also falls back to the code, so the display is not left
    // blank.
    if (!definition || definition->MissionName.empty()) return std::string(code);
    return engine::Format(definition->MissionName, definition->RequireValue);
}

// ---- progress

int ChapterMissionManager::GetProgressMission(std::string_view chapterId, std::string_view code) const {
    if (chapterId.empty()) return 0;
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    if (!definition) return 0;
    const ChapterProgressData& progress = CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId);
    auto record = progress.MissionData.find(std::string(code));
    // Without a record the mission has never held a slot, so it shows no progress however high the
    // statistic already is.
    if (record == progress.MissionData.end()) return 0;
    const int value = ReadChapterStatistic(chapterId, *definition);
    // Only missions with IsRestValue count from their start value; the others use the chapter's
    // whole counter. With a start value of 40 and a counter of 55, the first kind gives 15 and the
    // second 55.
    if (!definition->IsRestValue) return value;
    // In 64 bits and saturated: a counter far from the start value must not wrap into a small or negative number.
    const int64_t counted = static_cast<int64_t>(value) - record->second.StartValue;
    return static_cast<int>(std::clamp<int64_t>(counted, 0, std::numeric_limits<int32_t>::max()));
}

// The share of the target for a progress bar: 15 of 20 gives 0.75, and 30 of 20 is held at 1. A
// target of 0 or less returns 0 before the division.
float ChapterMissionManager::GetProgressNormalized(std::string_view chapterId, std::string_view code) const {
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    if (!definition || definition->RequireValue <= 0) return 0;
    return std::clamp(static_cast<float>(GetProgressMission(chapterId, code)) /
                          static_cast<float>(definition->RequireValue),
                      0.0f, 1.0f);
}

// Without a definition both sides are 0 and the answer is true, so this alone does not prove that
// a mission exists. Both callers here only ask about codes that sit in a slot.
bool ChapterMissionManager::CheckDoneMission(std::string_view chapterId, std::string_view code) const {
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    return GetProgressMission(chapterId, code) >= (definition ? definition->RequireValue : 0);
}

// Not a pure query: it fills the chapter's slots first, which can start new missions and change
// the saved progress.
bool ChapterMissionManager::HasClaimableMission(std::string_view chapterId, int max) {
    if (chapterId.empty()) return false;
    EnsureChapterMissionInitialized(chapterId, max);
    const ChapterProgressData& progress = CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId);
    for (size_t i = 0; i < SlotLimit(progress, max); ++i) {
        const std::string& code = progress.ActiveMissionCodeNames[i];
        if (!code.empty() && CheckDoneMission(chapterId, code)) return true;
    }
    return false;
}

bool ChapterMissionManager::HasAnyClaimableMission(int max) {
    return HasClaimableMission(CampaignSystem::Instance().GetCurrentChapterId(), max);
}

// ---- claim

bool ChapterMissionManager::ClaimMission(std::string_view chapterId, std::string_view code, int max) {
    ChapterProgressData& progress = CampaignSystem::Instance().GetOrCreateChapterProgress(chapterId);
    // Only a finished mission in a slot can be claimed: an unfinished, claimed or unknown code grants nothing.
    if (code.empty() || !IsMissionInActiveSlots(progress, code, max) || IsMissionCompleted(progress, code) ||
        !CheckDoneMission(chapterId, code))
        return false;
    const ZoneMissionDef* definition = GetMissionDef(chapterId, code);
    const std::vector<RewardData> rewards = definition ? definition->Rewards : std::vector<RewardData>{};
    // Marked claimed before the rewards are granted: a chest among them saves the profile as it opens, and that
    // save must already hold the claim, or a killed app would offer the mission again.
    if (auto record = progress.MissionData.find(std::string(code)); record != progress.MissionData.end())
        record.value().State = MissionState::Completed;
    if (std::find(progress.ClaimedMissionCodes.begin(), progress.ClaimedMissionCodes.end(), code) ==
        progress.ClaimedMissionCodes.end())
        progress.ClaimedMissionCodes.emplace_back(code);
    // The mission is already marked completed here, otherwise FillActiveSlots could put it
    // straight back. Claiming "b" from "a", "b", "c" leaves "a", "", "c", then "a", "c", "", and
    // the next open mission in the chapter's order takes the last slot.
    RemoveFromActiveSlots(progress, code, max);
    CompactActiveSlots(progress, max);
    FillActiveSlots(chapterId, max);
    GrantRewards(rewards);
    // Raised after the slots are refilled and the rewards handled, so a listener that reads the
    // slots sees the new mission.
    OnUpdate.Raise();
    return true;
}

// An empty list or a missing player model returns before the popup, so its close callback does not
// run either.
void ChapterMissionManager::GrantRewards(const std::vector<RewardData>& rewards) {
    if (rewards.empty()) return;
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return;
    for (const RewardData& reward : rewards)
        model->AddRewardItem(reward);
    // A chest opens its own presentation through the chest service; other rewards are shown as already granted.
    const bool hasChest = std::any_of(rewards.begin(), rewards.end(),
                                      [](const RewardData& reward) { return reward.RewardType == RewardType::Chest; });
    // The popup's close hands over to a chapter unlock that waited for it.
    if (!hasChest)
        PopupRewardOverView::ShowAlreadyGrantedRewards(
            rewards, [] { CampaignSessionSystem::Instance().OnChestRewardPopupClosed(); });
}

void ChapterMissionManager::OnChapterStatisticChanged(std::string_view zoneOrChapterId, std::string_view triggerId) {
    std::string chapterId = CampaignThemeIds::ZoneIdToChapterId(zoneOrChapterId);
    // The caller may pass either a zone id or a chapter id. An id that does not translate from a
    // zone is taken as the chapter id itself.
    if (chapterId.empty()) chapterId = zoneOrChapterId;
    CampaignSystem& campaign = CampaignSystem::Instance();
    // A change in a chapter other than the current one raises nothing, even if that chapter has
    // active missions.
    if (chapterId != campaign.GetCurrentChapterId()) return;
    const ChapterProgressData& progress = campaign.GetOrCreateChapterProgress(chapterId);
    if (progress.ActiveMissionCodeNames.empty()) return;
    for (const std::string& code : progress.ActiveMissionCodeNames) {
        const ZoneMissionDef* definition = code.empty() ? nullptr : GetMissionDef(chapterId, code);
        // Compares the trigger alone, without the rarity, so the event means that progress may
        // have changed and listeners have to read it again.
        if (definition && definition->TriggerID == triggerId) {
            OnUpdate.Raise();
            // One event covers all slots. Leaving at once also matters because a listener may
            // refill the slots, which replaces the list this loop is walking.
            return;
        }
    }
}

} // namespace marlow
