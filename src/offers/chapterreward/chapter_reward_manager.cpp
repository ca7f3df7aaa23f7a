/*
 * Decides which level rewards the player may claim, grants them and records it in the player's
 * data. Two lists there carry the state: the keys of won levels and the ids of claimed entries.
 * CanClaim combines both with the campaign position, and the badge, focus and description queries
 * as well as TryClaim go through it. RecordLevelWin and TryClaim raise OnUpdate after a change.
 * The entry pointers handed out point into the loaded config and are valid only as long as it
 * keeps those entries.
 */
#include "offers/chapterreward/chapter_reward_manager.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/rewards/reward_data_factory.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chapterreward/view/popup_chapter_reward.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

// Stands for no upper limit, both for a chapter's level count and for the chapter reached.
constexpr int Unlimited = std::numeric_limits<int>::max();

bool Contains(const std::vector<std::string>& list, std::string_view value) {
    return std::ranges::find(list, value) != list.end();
}

// An unknown chapter gives 0, which GetReachedChapterSortOrder reads as no chapter reached.
int SortOrderOf(const CampaignConfig& campaign, std::string_view chapterId) {
    const CampaignChapter* chapter = campaign.GetChapterById(chapterId);
    return chapter ? chapter->SortOrder : 0;
}

} // namespace

// ---- life

void ChapterRewardManager::EnsureOnGameManager(engine::Node& gameManager) {
    // instance_ is set in Awake, so the children are searched too, for a manager that is there but
    // not yet awake.
    if (Instance() || gameManager.GetInChildren<ChapterRewardManager>(true)) return;
    gameManager.AddChild("ChapterRewardManager").Add<ChapterRewardManager>();
}

void ChapterRewardManager::Awake() {
    // A second manager removes its own node and leaves the first one registered.
    if (instance_ && instance_.Get() != this) {
        GetNode().Destroy();
        return;
    }
    instance_ = engine::Ref<ChapterRewardManager>(*this);
}

void ChapterRewardManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the registration of the manager that stays.
    if (instance_.Get() == this) instance_.Reset();
}

const ChapterRewardConfig& ChapterRewardManager::Config() {
    // Static, so that a reference to it can be returned; before the config is loaded, callers
    // simply loop over no entries.
    static const ChapterRewardConfig empty;
    const auto& loaded = ConfigManager::ChapterRewardConfig();
    return loaded ? *loaded : empty;
}

void ChapterRewardManager::ShowPopup() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) {
        engine::Log::Warning("[ChapterReward] PopupManagerHUD is not ready.");
        return;
    }
    auto* popup = popups->ShowHUD<PopupChapterReward>();
    if (!popup) {
        engine::Log::Warning("[ChapterReward] Failed to load PopupChapterReward.");
        return;
    }
    popup->SetData(nullptr);
}

// ---- won levels

std::string ChapterRewardManager::GetProgressKey(std::string_view chapterId, int levelInChapter) {
    // Chapter "c1" and level 3 give "c1_3". These keys are stored in the player's data, so another
    // format would no longer match the wins already recorded.
    return engine::Format("{0}_{1}", chapterId, levelInChapter);
}

void ChapterRewardManager::RecordLevelWin(std::string_view chapterId, int levelInChapter) {
    if (levelInChapter < 1 || chapterId.empty()) return;
    PlayerData* data = CurrentPlayerData();
    if (!data) return;
    const std::string key = GetProgressKey(chapterId, levelInChapter);
    // Winning a level again adds no second key and raises no update.
    if (Contains(data->ChapterLevelsWon, key)) return;
    data->ChapterLevelsWon.push_back(key);
    OnUpdate.Raise();
}

bool ChapterRewardManager::HasWonLevel(std::string_view chapterId, int levelInChapter) const {
    if (levelInChapter < 1 || chapterId.empty()) return false;
    const PlayerData* data = CurrentPlayerData();
    if (!data) return false;
    if (Contains(data->ChapterLevelsWon, GetProgressKey(chapterId, levelInChapter))) return true;
    // Profiles from before wins were recorded: every level before the current position counts as won.
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return false;
    // With the player at level 3 of a chapter, its levels 1 and 2 count as won and level 3 does
    // not. A current level below 1 is read as 1.
    return campaign->ToGlobalLevelIndex(chapterId, levelInChapter) <
           campaign->ToGlobalLevelIndex(data->CurrentChapterId, std::max(data->CurrentLevelInChapter, 1));
}

bool ChapterRewardManager::HasWonLevel(const ChapterRewardEntry* entry) const {
    return entry && HasWonLevel(entry->ChapterId, entry->Level);
}

// ---- the track in campaign order

int ChapterRewardManager::GetChapterLevelCount(std::string_view chapterId) {
    const CampaignConfig* campaign = CampaignSystem::Config();
    const CampaignChapter* chapter = campaign ? campaign->GetChapterById(chapterId) : nullptr;
    // A known chapter without levels counts as having one. For an unknown chapter there is no
    // limit, so its entries are not cut off.
    return chapter ? std::max(chapter->GetLevelCount(), 1) : Unlimited;
}

std::vector<const ChapterRewardEntry*> ChapterRewardManager::GetEntriesForChapter(std::string_view chapterId) const {
    std::vector<const ChapterRewardEntry*> result;
    if (chapterId.empty()) return result;
    const int levels = GetChapterLevelCount(chapterId);
    // Entries beyond the chapter's last level are left out: in a chapter of 5 levels, an entry for
    // level 6 appears in no list and so never counts in HasAnyClaimable.
    for (const auto& entry : Config().Entries)
        if (entry && entry->ChapterId == chapterId && entry->Level >= 1 && entry->Level <= levels)
            result.push_back(entry.get());
    // Stable, so entries for the same level keep their document order.
    std::ranges::stable_sort(result, {}, &ChapterRewardEntry::Level);
    return result;
}

std::vector<const ChapterRewardEntry*> ChapterRewardManager::GetAllEntriesOrdered() const {
    std::vector<const ChapterRewardEntry*> result;
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return result;
    // The chapters lead the loop, so an entry whose chapter the campaign doesn't list is left out.
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered())
        if (chapter && !chapter->ChapterId.empty())
            std::ranges::copy(GetEntriesForChapter(chapter->ChapterId), std::back_inserter(result));
    return result;
}

int ChapterRewardManager::GetReachedChapterSortOrder(const CampaignConfig& campaign) {
    const CampaignSystem& system = CampaignSystem::Instance();
    // The further of the two chapters counts, so going back to an earlier one doesn't shorten the
    // list: current order 2 and furthest order 4 give 4.
    const int reached = std::max(SortOrderOf(campaign, system.GetCurrentChapterId()),
                                 SortOrderOf(campaign, system.GetMaxChapterIdReached()));
    // When neither chapter is known, no chapter is cut off.
    return reached < 1 ? Unlimited : reached;
}

std::vector<const ChapterRewardEntry*> ChapterRewardManager::GetEntriesUpToReachedChapter() const {
    std::vector<const ChapterRewardEntry*> result;
    const CampaignConfig* campaign = CampaignSystem::Config();
    if (!campaign) return result;
    // The cut is by chapter and not by level: the chapter reached brings all its listed entries,
    // also those for levels still ahead.
    const int reached = GetReachedChapterSortOrder(*campaign);
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered())
        if (chapter && !chapter->ChapterId.empty() && chapter->SortOrder <= reached)
            std::ranges::copy(GetEntriesForChapter(chapter->ChapterId), std::back_inserter(result));
    return result;
}

// ---- claiming

bool ChapterRewardManager::IsClaimed(std::string_view entryId) const {
    const PlayerData* data = CurrentPlayerData();
    // An empty id or missing player data reads as not claimed.
    return !entryId.empty() && data && Contains(data->ClaimedChapterRewardIds, entryId);
}

bool ChapterRewardManager::HasReachedLevelRange(const ChapterRewardEntry* entry) const {
    if (!entry) return false;
    const CampaignSystem& campaign = CampaignSystem::Instance();
    // In another chapter than the current one, being unlocked is enough and the level is not
    // compared.
    if (campaign.GetCurrentChapterId() != entry->ChapterId) return campaign.IsChapterUnlocked(entry->ChapterId);
    return campaign.GetCurrentLevelInChapter() >= entry->Level;
}

bool ChapterRewardManager::CanClaim(const ChapterRewardEntry* entry) const {
    // Reaching a level is not winning it. At level 3 of the current chapter, the entry for level 3
    // counts as reached (3 >= 3) but also needs its recorded win; the entry for level 2 passes
    // both tests.
    return entry && !IsClaimed(entry->Id) && HasReachedLevelRange(entry) && HasWonLevel(entry->ChapterId, entry->Level);
}

bool ChapterRewardManager::HasAnyClaimable() const {
    // Looks at the whole track and not just at the chapters reached; CanClaim rules out the rest.
    return std::ranges::any_of(GetAllEntriesOrdered(), [this](const ChapterRewardEntry* e) { return CanClaim(e); });
}

const ChapterRewardEntry*
ChapterRewardManager::GetFirstClaimableEntry(const std::vector<const ChapterRewardEntry*>& list) const {
    for (const ChapterRewardEntry* entry : list)
        if (CanClaim(entry)) return entry;
    return nullptr;
}

// ---- what a screen shows first

const ChapterRewardEntry* ChapterRewardManager::GetNextDisplayEntry() const {
    const auto all = GetAllEntriesOrdered();
    for (const ChapterRewardEntry* entry : all)
        if (!IsClaimed(entry->Id)) return entry;
    // Once everything is claimed the last entry stays on show; null means that the track is empty.
    return all.empty() ? nullptr : all.back();
}

// An id that isn't found gives 0, the same as the first entry, so a caller must check that the
// list isn't empty before using the index.
int ChapterRewardManager::GetEntryIndex(const std::vector<const ChapterRewardEntry*>& list, std::string_view entryId) {
    if (entryId.empty()) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->Id == entryId) return static_cast<int>(i);
    return 0;
}

int ChapterRewardManager::GetDefaultSelectedIndex(const std::vector<const ChapterRewardEntry*>& list) const {
    // The entry is picked from the whole track, while list may hold a part of it; if the entry
    // isn't in list, the first position is selected.
    const ChapterRewardEntry* next = GetNextDisplayEntry();
    return GetEntryIndex(list, next ? std::string_view(next->Id) : std::string_view());
}

int ChapterRewardManager::GetFirstUnclaimedChapterEntryIndex(const std::vector<const ChapterRewardEntry*>& list) const {
    if (list.empty()) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && !IsClaimed(list[i]->Id)) return static_cast<int>(i);
    // All entries are claimed, so the last one is chosen.
    return static_cast<int>(list.size()) - 1;
}

int ChapterRewardManager::GetChapterScrollerFocusIndex(const std::vector<const ChapterRewardEntry*>& list) const {
    // A claimable entry goes before an earlier unclaimed one. For claimed, not yet won, claimable
    // the result is 2; if the third were not claimable either, it would be 1.
    if (const ChapterRewardEntry* claimable = GetFirstClaimableEntry(list)) return GetEntryIndex(list, claimable->Id);
    return GetFirstUnclaimedChapterEntryIndex(list);
}

std::string ChapterRewardManager::GetRequirementDescription(const ChapterRewardEntry* entry) const {
    if (!entry) return {};
    const std::string label = entry->GetLevelLabel();
    // Tested first because CanClaim is false for a claimed entry too, which would otherwise get
    // the text that asks for a win.
    if (IsClaimed(entry->Id)) return Loc::F("chapter_reward_desc_claimed", label);
    if (CanClaim(entry)) return Loc::F("chapter_reward_desc_claimable", label);
    return Loc::F("chapter_reward_desc_win_to_claim", label);
}

bool ChapterRewardManager::TryClaim(const ChapterRewardEntry* entry, std::vector<RewardData>& granted) {
    // Emptied before the check, so a refused claim leaves no rewards of an earlier one in the
    // caller's list.
    granted.clear();
    if (!CanClaim(entry)) return false;
    const std::string milestone = TrackingParams::FormatLevelId(entry->ChapterId, entry->Level);
    // The rewards are granted inside RunEarn, so that what the player earns is booked under this
    // entry's source.
    EconomyTracker::RunEarn(TrackingParams::GetChapterRewardEconomySource(milestone),
                            [&] { granted = GrantRewards(entry); });
    FirebaseManager::ChapterRewardClaimEvent(TrackingParams::GetCurrentLevel(),
                                             FirebaseManager::GetTotalPlaytimeSeconds(), milestone);
    // Set whatever GrantRewards returned: a result of true means that the entry is now claimed,
    // not that granted holds something.
    MarkClaimed(entry->Id);
    // Saves after both the grant and the mark, so that the two are stored together. OnUpdate
    // follows last, and listeners that ask CanClaim already see the entry as claimed.
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    OnUpdate.Raise();
    return true;
}

void ChapterRewardManager::MarkClaimed(std::string_view entryId) {
    PlayerData* data = CurrentPlayerData();
    if (entryId.empty() || !data || Contains(data->ClaimedChapterRewardIds, entryId)) return;
    data->ClaimedChapterRewardIds.emplace_back(entryId);
}

// GrantRewards starts from this same list, so what is shown and what is granted come from one
// conversion. Rewards with an invalid config, or with no converted form, are left out of both.
std::vector<RewardData> ChapterRewardManager::BuildDisplayRewards(const ChapterRewardEntry* entry) {
    std::vector<RewardData> result;
    if (!entry) return result;
    for (const RewardData& reward : entry->Rewards) {
        if (!RewardDataFactory::IsValidGrantConfig(&reward)) continue;
        // A chest is shown as the chest and rolled only when it is granted.
        if (reward.RewardType == RewardType::Chest) {
            result.push_back(reward);
            continue;
        }
        if (auto converted =
                RewardDataFactory::ToGrantReward(&reward, RewardType::None, RewardDataFactory::DefaultItemId))
            result.push_back(*converted);
    }
    return result;
}

std::vector<RewardData> ChapterRewardManager::GrantRewards(const ChapterRewardEntry* entry) {
    std::vector<RewardData> granted;
    PlayerModel* model = CurrentPlayerModel();
    if (!entry || entry->Rewards.empty() || !model) return granted;
    std::vector<RewardData> concrete;
    // Builds the full list before anything is added to the player. Rolled contents take the
    // chest's place: item, chest, item with a chest that rolls two rewards gives four, in that
    // order.
    for (const RewardData& reward : BuildDisplayRewards(entry)) {
        if (reward.RewardType != RewardType::Chest) {
            concrete.push_back(reward);
            continue;
        }
        // The chest's contents are granted, as every offer that holds a chest does.
        std::vector<RewardData> rolled;
        if (!ModuleRewardResolver::TryAddGameRewards(reward.CodeReward, reward.RewardValue, true, rolled)) {
            engine::Log::Error("{} chest '{}' of {} rolled nothing", LogTag, reward.CodeReward, entry->Id);
            continue;
        }
        std::ranges::move(rolled, std::back_inserter(concrete));
    }
    // Expanded after the chests are rolled, so that random blueprints that came out of a chest are
    // made concrete as well.
    for (const RewardData& reward : BlueprintRandomReward::ExpandToConcreteRewards(&concrete)) {
        try {
            // Recorded as granted once the call has returned. A reward that throws is logged and
            // left out, so the list shown to the player holds what was really added.
            model->AddRewardItem(reward);
            granted.push_back(reward);
        } catch (const std::exception& error) {
            // One bad reward must not keep the entry claimable with the others already granted.
            engine::Log::Error("{} {}: reward {} '{}' not granted: {}", LogTag, entry->Id,
                               engine::EnumName(reward.RewardType), reward.CodeReward, error.what());
        }
    }
    return granted;
}

void ChapterRewardManager::ShowGrantedRewardsOverview(const std::vector<RewardData>& rewards, HudCallback onClosed) {
    PopupRewardOverView::ShowAlreadyGrantedRewards(rewards, std::move(onClosed));
}

std::string ChapterRewardManager::FormatLevelRangeText(const ChapterRewardEntry* entry) {
    // A null entry gives an empty text.
    return entry ? entry->GetLevelLabel() : std::string();
}

} // namespace marlow
