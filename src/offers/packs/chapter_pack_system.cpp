/*
 * Moves each chapter pack one way, from Locked to Active to Taken, by matching the config table
 * against the progress in the profile save. Refresh does the first step when a pack's feature is
 * unlocked, and TakePack does the second and grants the rewards. Activation also arms an intro
 * flag, which together with a per-session flag tells the home screen's polling routine that the
 * popup is due. ShowPopup uses up both flags, and state changes end in Commit, which saves and
 * then notifies listeners.
 */
#include "offers/packs/chapter_pack_system.h"

#include <algorithm>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/starterpack/home_sale_popup_gate.h"
#include "offers/starterpack/starter_pack_system.h"
#include "progression/features/feature_unlock_system.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

// The event is a function-local static, built on first use, so a subscriber can reach it however
// early it runs.
engine::Event<>& ChapterPackSystem::OnChanged() {
    static engine::Event<> event;
    return event;
}

// Falls back to a static empty table, so callers can loop without a null check and simply find no
// packs. The pack pointers handed out elsewhere are borrowed from this table, not owned by the
// caller.
const ChapterPackConfig& ChapterPackSystem::Config() {
    static const ChapterPackConfig empty;
    const auto& loaded = ConfigManager::ChapterPackConfig();
    return loaded ? *loaded : empty;
}

ChapterPackSaveData* ChapterPackSystem::Save() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->ChapterPackSaveData : nullptr;
}

void ChapterPackSystem::Commit() {
    // Saving comes before the event, so listeners react to a change already handed to the save.
    // Without a game manager the save is skipped but the event is still raised.
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    OnChanged().Raise();
}

void ChapterPackSystem::Initialize() {
    // Armed once per initialisation, so a pack that was already active in an earlier session makes
    // the popup due again, even when Refresh unlocks nothing new.
    pendingSessionShow_ = true;
    Refresh();
}

void ChapterPackSystem::Refresh() {
    ChapterPackSaveData* save = Save();
    if (!save) return;
    bool activated = false;
    for (const auto& pack : Config().Packs) {
        // GetState is used here because it creates nothing; GetOrCreate runs only after the
        // feature check, so packs that are still locked leave no entry in the save.
        if (!pack || save->GetState(pack->Id) != ChapterPackState::Locked) continue;
        if (!FeatureUnlockSystem::IsFeatureUnlocked(pack->Id)) continue;
        ChapterPackProgress& progress = save->GetOrCreate(pack->Id);
        if (progress.State != ChapterPackState::Locked) continue;
        progress.State = ChapterPackState::Active;
        progress.Seen = false;
        progress.PendingUnlockIntro = true;
        engine::Log::Info("{} unlocked {}", LogTag, pack->Id);
        activated = true;
    }
    // One save and one event cover the whole pass, however many packs were activated, and a pass
    // that activates none costs neither.
    if (activated) Commit();
}

const ChapterPackEntry* ChapterPackSystem::GetPack(std::string_view packId) { return Config().GetPack(packId); }

bool ChapterPackSystem::IsActive(std::string_view packId) {
    const ChapterPackSaveData* save = Save();
    return save && save->GetState(std::string(packId)) == ChapterPackState::Active;
}

std::vector<const ChapterPackEntry*> ChapterPackSystem::GetActivePacks() {
    std::vector<const ChapterPackEntry*> active;
    if (!Save()) return active;
    for (const auto& pack : Config().Packs)
        if (pack && IsActive(pack->Id)) active.push_back(pack.get());
    return ChapterPackRules::SortByUnlockLevel(ConfigManager::CampaignConfig().get(), active);
}

bool ChapterPackSystem::HasActive() {
    // IsActive answers false without a save, so this needs no check of its own. Only packs in the
    // table count: an active entry in the save whose pack has left the table is ignored.
    return std::ranges::any_of(Config().Packs, [](const auto& pack) { return pack && IsActive(pack->Id); });
}

bool ChapterPackSystem::HasRedDot() {
    GameManager* manager = GameManager::Instance();
    const ChapterPackSaveData* save = Save();
    if (!manager || !manager->IsInitialized() || !save || !save->Packs) return false;
    // Walks the table rather than the save, so progress left over from a pack no longer in the
    // table cannot light the dot.
    for (const auto& pack : Config().Packs) {
        if (!pack) continue;
        auto found = save->Packs->find(pack->Id);
        if (found != save->Packs->end() && found->second && found->second->State == ChapterPackState::Active &&
            !found->second->Seen)
            return true;
    }
    return false;
}

void ChapterPackSystem::MarkAllSeen() {
    ChapterPackSaveData* save = Save();
    if (!save || !save->Packs) return;
    bool changed = false;
    for (auto& [id, progress] : *save->Packs) {
        if (!progress || progress->State != ChapterPackState::Active || progress->Seen) continue;
        progress->Seen = true;
        changed = true;
    }
    // Commits only on a real change. A listener that calls this again from OnChanged finds every
    // active pack seen, so the calls do not go round in a loop.
    if (changed) Commit();
}

// Falls back step by step: no pack gives an empty string, a pack without a key gives its id, and a
// key whose text is empty gives the key itself.
std::string ChapterPackSystem::GetDisplayName(const ChapterPackEntry* pack) {
    if (!pack) return {};
    if (pack->NameKey.empty()) return pack->Id;
    std::string text = Loc::Get(pack->NameKey);
    return text.empty() ? pack->NameKey : text;
}

bool ChapterPackSystem::HasPendingAutoShow() {
    const ChapterPackSaveData* save = Save();
    if (!save || !save->Packs || !HasActive()) return false;
    // The session flag is enough for any active pack, new or old. Once it is used up, only a pack
    // that became active since the last show makes the popup due.
    if (pendingSessionShow_) return true;
    return std::ranges::any_of(*save->Packs, [](const auto& entry) {
        return entry.second && entry.second->State == ChapterPackState::Active && entry.second->PendingUnlockIntro;
    });
}

// Changes memory only and leaves saving to the caller, as ShowPopup does on both of its paths.
// Without a save it returns early and the session flag stays armed.
void ChapterPackSystem::ConsumePendingTriggers() {
    ChapterPackSaveData* save = Save();
    if (!save) return;
    pendingSessionShow_ = false;
    if (!save->Packs) return;
    for (auto& [id, progress] : *save->Packs)
        if (progress) progress->PendingUnlockIntro = false;
}

PopupChapterPack* ChapterPackSystem::ShowPopup(std::string_view source) {
    // Activates newly unlocked packs first, so one whose feature has just opened counts in the
    // check below and appears in the popup.
    Refresh();
    if (!HasActive()) return nullptr;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupChapterPack* popup = popups ? popups->ShowHUD<PopupChapterPack>() : nullptr;
    // Done before the null check, so a failed show uses up the triggers too. Otherwise the home
    // routine would find the popup still due and try again after every short wait.
    ConsumePendingTriggers();
    if (!popup) {
        engine::Log::Warning("{} ShowPopup ({}) failed: popup is null", LogTag, source);
        if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
        return nullptr;
    }
    if (popup->view) popup->view->offerLocation = IapLocationTracker::FromSource(source);
    popup->SetData();
    // MarkAllSeen commits only when a seen mark changed. The Commit after it makes sure the
    // cleared triggers are stored even when every pack had been seen before.
    MarkAllSeen();
    Commit();
    engine::Log::Info("{} ShowPopup ({}) active={}", LogTag, source, GetActivePacks().size());
    return popup;
}

void ChapterPackSystem::TakePack(std::string_view packId) {
    const ChapterPackEntry* pack = GetPack(packId);
    ChapterPackSaveData* save = Save();
    // Stops a second take: the state becomes Taken before anything is granted, so a repeated click
    // or a nested call ends here.
    if (!pack || !save || !IsActive(packId)) return;
    MWModuleBridge::PlayClickSound();
    ChapterPackProgress& progress = save->GetOrCreate(pack->Id);
    progress.State = ChapterPackState::Taken;
    progress.PendingUnlockIntro = false;
    // Built once and kept, because chests are rolled while building; another call could give
    // different rewards from the ones granted.
    const std::vector<RewardData> rewards = BuildGrantList(*pack);
    // The pack is already Taken here, so this asks whether any other pack is left. If none is, the
    // popup is hidden instantly, before the rewards are shown.
    if (!HasActive())
        if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
            if (auto* popup = popups->GetHUD<PopupChapterPack>(); popup && popup->IsShowing()) popup->Hide(true);
    EconomyTracker::RunEarn(EarnSource,
                            [&] { ModuleRewardResolver::GrantAndShow(rewards, "[ChapterPack]", nullptr, {}); });
    // Comes after the grant call, so OnChanged listeners run once the pack is Taken and that call
    // has returned.
    Commit();
    engine::Log::Info("{} taken {} ({} rewards)", LogTag, pack->Id, rewards.size());
}

std::vector<RewardData> ChapterPackSystem::BuildGrantList(const ChapterPackEntry& pack) {
    std::vector<RewardData> grant;
    std::vector<RewardData> scratch;
    for (const auto& reward : pack.Rewards) {
        if (!reward) continue;
        // The buffer is shared between rewards; without clearing it, the results of earlier
        // rewards would be added to the grant again.
        scratch.clear();
        if (!ModuleRewardResolver::TryAddGameReward(reward.get(), reward->RewardValue, scratch)) {
            engine::Log::Warning("{} unsupported reward {}:{} in {}", LogTag, engine::EnumName(reward->RewardType),
                                 reward->CodeReward, pack.Id);
            // An unsupported reward is logged and left out, and the rest of the pack is still
            // granted.
            continue;
        }
        for (const RewardData& concrete : scratch) {
            // Resources go through the merge so equal ones share an entry. Everything else is
            // appended, so two identical rewards of another type stay two entries.
            if (concrete.RewardType == RewardType::Resource)
                BlueprintRandomReward::MergeIntoList(&grant, &concrete);
            else
                grant.push_back(concrete);
        }
    }
    return grant;
}

// ---- order

bool ChapterPackRules::TryGetUnlockGlobalLevel(const CampaignConfig* campaign, const ChapterPackEntry* pack,
                                               int& globalLevel) {
    // Reset first, so the output is 0 on every failing path; callers must go by the returned bool,
    // not by the number.
    globalLevel = 0;
    if (!campaign || !pack) return false;
    std::string chapterId;
    int level = 0;
    if (!FeatureUnlockSystem::TryGetFeatureUnlockRequirement(campaign, pack->Id, chapterId, level)) return false;
    globalLevel = campaign->ToGlobalLevelIndex(chapterId, level);
    return true;
}

std::vector<const ChapterPackEntry*>
ChapterPackRules::SortByUnlockLevel(const CampaignConfig* campaign, const std::vector<const ChapterPackEntry*>& packs) {
    std::vector<std::pair<int, const ChapterPackEntry*>> keyed;
    for (const ChapterPackEntry* pack : packs) {
        int level = 0;
        // A pack without a known unlock place gets the largest int as its key. Packs with levels
        // 12, none and 5 get the keys 12, max and 5, and come out as 5, 12, none.
        keyed.emplace_back(TryGetUnlockGlobalLevel(campaign, pack, level) ? level : std::numeric_limits<int>::max(),
                           pack);
    }
    // Compares the level alone. Comparing whole pairs would settle ties by pointer address and
    // lose the order the packs came in.
    std::ranges::stable_sort(keyed, {}, &std::pair<int, const ChapterPackEntry*>::first);
    std::vector<const ChapterPackEntry*> sorted;
    for (const auto& [key, pack] : keyed)
        sorted.push_back(pack);
    return sorted;
}

// ---- the home screen's automatic show

bool ChapterPackHomeFlow::CanAutoShowNow() {
    // All four conditions must hold at the same poll. A show clears the pending triggers, so the
    // first one then fails until another pack is activated or the session flag is armed again.
    return ChapterPackSystem::HasPendingAutoShow() && !HomeSalePopupGate::ShownThisHomeVisit() &&
           !StarterPackSystem::HasPendingAutoShow() && StarterPackHomeFlow::IsHomeEmpty();
}

engine::Routine ChapterPackHomeFlow::CoTryAutoShow() {
    // Real time of the first poll in the current unbroken run of good polls; -1 means no run has
    // started.
    double emptySince = -1;
    while (true) {
        co_await engine::RealSeconds(PollSeconds);
        if (!CanAutoShowNow()) {
            emptySince = -1;
            continue;
        }
        const double now = engine::Clock::Main().RealTime();
        if (emptySince < 0) {
            emptySince = now;
            continue;
        }
        // With polls every 0.2 s and a run starting at 10.0, the polls near 10.2 and 10.4 are too
        // early and the popup opens around 10.6. A failed poll in between resets the run, and the
        // full wait starts over.
        if (now - emptySince < StableSeconds) continue;
        emptySince = -1;
        // The home visit is marked only when a popup really opened, so a failed show does not use
        // up the visit's one sale popup.
        if (ChapterPackSystem::ShowPopup("AutoShow")) HomeSalePopupGate::MarkShown();
    }
}

} // namespace marlow
