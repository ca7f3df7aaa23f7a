// The result popup's flow: applying a campaign or side-mode result, the loot grid, the double-reward claim and
// the exits. The bag's coins are granted with the result's save (a defeat's already with its own); the claim adds the
// rest of the multiplied amount.
#include "run/view/popup_game_result.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/view/hud_battle.h"

#include <cmath>
#include <limits>

#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/core/number_format.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/game_resource_type.h"
#include "offers/starterpack/starter_pack_system.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/stats/player_statistics.h"
#include "run/game_play_manager.h"
#include "run/save/in_progress_run_save_system.h"
#include "sidemodes/run/side_mode_run_launcher.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

constexpr const char* ClaimFeatureId = "IAA_EndGameClaimX2";
constexpr float DefaultClaimMultiplier = 2;

// Falls back to 2 while no game config is loaded. A value of 1 or less hides the claim button,
// because there would be nothing to add.
float ClaimMultiplier() {
    const auto& config = ConfigManager::GameConfig();
    return config ? config->RunEndRewardAdsMultiplier : DefaultClaimMultiplier;
}

// "2" for a whole multiplier, else one decimal at most ("1.5").
std::string MultiplierLabel(float multiplier) {
    // For 2.0 the rounded value is 2 and the difference 0, so the label is "2". For 1.5 the
    // rounded value is 2 and the difference 0.5 is far above the tolerance, so the decimal format
    // gives "1.5".
    const float rounded = std::nearbyint(multiplier);
    // The tolerance scales with the larger value. The tiny second term keeps it above zero when
    // both values are 0, so the strict comparison below still succeeds.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(multiplier), std::fabs(rounded)),
                                     8 * std::numeric_limits<float>::denorm_min());
    if (std::fabs(multiplier - rounded) < tolerance) return std::to_string(static_cast<int>(rounded));
    return engine::FormatValue(multiplier, "0.#");
}

// Any state other than a win or a retreat is reported as a loss.
std::string PlacementFor(RunEndResultUiState state) {
    switch (state) {
    case RunEndResultUiState::BossDefeated:
        return AdsTracker::ClaimX2("win");
    case RunEndResultUiState::SafeRetreat:
        return AdsTracker::ClaimX2("retreat");
    default:
        return AdsTracker::ClaimX2("lose");
    }
}

// Null while there is no game manager, so callers must test the result.
PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

void SaveNow() {
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Switches the whole node that carries the component. References to a node itself pick the plain
// overload above, and empty references are ignored by both.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (component) component->GetNode().SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetInteractable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
}

} // namespace

// ---- applying a result

void PopupGameResult::ApplyRunEndResult(PopupGameResult* popup, int32_t collectableGold,
                                        const std::optional<std::string>& chestRewardChestId, bool isRetreat) {
    // Handles wins and retreats only; a defeat comes in through SetLose. A retreat returns before
    // the chest container is touched, so only a win can show a chest.
    if (!popup) return;
    if (isRetreat) {
        popup->SetRetreat(collectableGold);
        return;
    }
    popup->TryShowChestRewardContainerIfBuilt(chestRewardChestId, true);
    popup->SetWin(collectableGold);
}

void PopupGameResult::SetWin(int32_t collectableGoldReceived) {
    ApplyCampaignResult(RunEndResultUiState::BossDefeated, collectableGoldReceived);
}

void PopupGameResult::SetRetreat(int32_t collectableGoldReceived) {
    ApplyCampaignResult(RunEndResultUiState::SafeRetreat, collectableGoldReceived);
}

void PopupGameResult::SetLose(int32_t collectableGoldSalvaged) {
    ApplyCampaignResult(RunEndResultUiState::RunFailed, collectableGoldSalvaged);
}

// Common path of the three campaign outcomes, and its order matters. The unlock context is
// captured first, the campaign moves next, then the texts and the layout are filled from the new
// state, and the coins are committed and saved last.
void PopupGameResult::ApplyCampaignResult(RunEndResultUiState state, int32_t coins) {
    const bool win = state == RunEndResultUiState::BossDefeated;
    // Must run before the campaign advances, so the claim button is judged by the level just
    // played and not by the one a win unlocks.
    CaptureUnlockContext();
    ApplyChestRewardContainerHeightIfBuilt(win ? chestRewardContainerWinHeight : chestRewardContainerLoseHeight);
    if (SoundManager* sound = SoundManager::Instance()) {
        if (state == RunEndResultUiState::SafeRetreat) sound->PlaySoundFX(SoundFXID::SOUND_FX_Result_Retreat);
        if (state == RunEndResultUiState::RunFailed) sound->PlaySoundFX(SoundFXID::SOUND_FX_Lose);
    }
    GamePlayManager* run = GamePlayManager::Instance();
    const std::string_view label = win                                         ? GamePlayManager::RunEndResultWin
                                   : state == RunEndResultUiState::SafeRetreat ? GamePlayManager::RunEndResultRetreat
                                                                               : GamePlayManager::RunEndResultLose;
    if (run) run->EmitRunEndAnalytics(win, coins, std::string(label));
    if (coins > 0) RunEndGrantedRewards::RecordCoins(coins);
    if (win) PlayerStatistics::AddStatistic(PlayerStatistics::Win_Times, 1);
    PepperboxPvpTracker::OnRunFinished(win, coins);
    if (win && run && run->QualifiesForLoot100PercentMission())
        PlayerStatistics::AddStatistic(PlayerStatistics::Loot_All, 1);

    // The progress reads the level the campaign stands on after this result: a win shows the level reached.
    const bool advanced = win && AdvanceCampaignOnWin(run);
    // A retreat counts as a lost run for the campaign too, but only a real defeat notifies the
    // starter pack.
    if (!win) CampaignSystem::Instance().OnRunLost();
    if (state == RunEndResultUiState::RunFailed) StarterPackSystem::NotifyCampaignLost();
    std::string progress = CampaignSystem::Instance().GetProgressDisplayText();
    if (advanced) progress += " (<color=green>+1</color>)";
    SetText(textCampaignProgress, progress);

    const char* titleKey = win                                         ? "result_victory"
                           : state == RunEndResultUiState::SafeRetreat ? "result_retreat"
                                                                       : "result_defeated";
    const char* colour = state == RunEndResultUiState::RunFailed ? "#FF0000" : "#FFA500";
    SetText(messageText, std::string("<color=") + colour + ">" + Loc::Get(titleKey) + "</color>");
    const char* detailsKey = state == RunEndResultUiState::SafeRetreat ? "result_kept" : "result_salvaged";
    SetText(detailsText, Loc::F(detailsKey, Extensions_Number::FormatGold(coins)));
    // Only a win writes a rescue line: success if the NPC was rescued in this run, failure if a
    // rescue was active but didn't succeed. Defeats and retreats log nothing.
    if (win && run && run->RescueNpcSucceededThisRun()) {
        if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_rescue_npc_success");
    } else if (win && RescueRunState::IsActive()) {
        if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_rescue_npc_failed");
    }

    // This result's state first: the claim button that the coin state refreshes reports its placement by it.
    _runEndResultUiState = state;
    // Clears the committed flag, which is what lets the commit at the end of this method pay and
    // save.
    SetRunEndCoinState(coins);
    ApplyNewResultPresentation(state, SideModeResultVisual::None);
    RefreshNewResultLootGrid();
    // What the run has granted since it ended (the level advance, the bag's gear and chests, the milestone chest)
    // and the bag's coins shown as kept are the player's from this save on, whatever ends the app next, and the
    // checkpoint leaves the file with it; the claim can still add the rest of the multiplied coins.
    InProgressRunSaveSystem::ReleaseForResult();
    CommitRunEndBaseCoinsIfNeeded();
}

// Returns true only when the campaign level really moved, which decides whether the progress text
// gets its "+1". Without a run, a main player or a player model nothing is changed.
bool PopupGameResult::AdvanceCampaignOnWin(GamePlayManager* run) {
    PlayerModel* model = Model();
    if (!run || !run->MainPlayer() || !model) return false;
    // A won tutorial run is marked as completed, but it moves the campaign only while the global
    // level is still 1 or lower and a campaign config is loaded. Replaying the tutorial later
    // therefore can't skip a level.
    if (run->IsTutorialRun()) {
        if (TutManager* tutorial = TutManager::Instance()) tutorial->MarkTutorialFirstPlayCompleted();
        if (CampaignSystem::Instance().GetGlobalLevelIndex() > 1 || !ConfigManager::CampaignConfig()) return false;
    }
    return model->AdvanceCampaignLevelOnWin();
}

void PopupGameResult::SetSideModeResult(bool won, const std::string& title, const std::string& details) {
    SetText(messageText, title);
    SetText(detailsText, details);
    SetText(textCampaignProgress, "");
    SetShown(replayButton, false);
    SetRunEndCoinState(0);
    // Marks the coins as settled right after the reset above cleared the flag, so the commit step
    // has nothing to pay for a side mode.
    _runEndCoinsCommitted = true;
    // Gold farming has one look whether won or lost, while BP farming has one for each. Any other
    // side mode gets None and so uses the campaign panels.
    const SideModeResultVisual visual = SideModeRunState::IsFarmGold() ? SideModeResultVisual::FarmGold
                                        : SideModeRunState::IsFarmBP()
                                            ? (won ? SideModeResultVisual::FarmBPWin : SideModeResultVisual::FarmBPLose)
                                            : SideModeResultVisual::None;
    ApplyNewResultPresentation(won ? RunEndResultUiState::BossDefeated : RunEndResultUiState::RunFailed, visual);
    RefreshNewResultLootGrid();
}

// OnHideComplete empties these values, and the claim button stays hidden while they are empty.
void PopupGameResult::CaptureUnlockContext() {
    const CampaignSystem& campaign = CampaignSystem::Instance();
    _runEndFeatureUnlockChapterId = campaign.GetCurrentChapterId();
    _runEndFeatureUnlockLevelInChapter = campaign.GetCurrentLevelInChapter();
}

// Starts a fresh claim for this result: the used flag, the ad flag and the snapshot of an earlier
// one are dropped, and a negative amount becomes 0. The refresh comes last because it reads these
// fields.
void PopupGameResult::SetRunEndCoinState(int32_t coins) {
    _runEndAdsShow.Reset();
    _runEndRewardAdsUsed = false;
    _runEndAdInProgress = false;
    _runEndClaimSnapshot.reset();
    _runEndCoinGranted = std::max(0, coins);
    _runEndCoinsCommitted = false;
    RefreshRunEndRewardAdsButton();
}

// ---- presentation

void PopupGameResult::ApplyNewResultPresentation(RunEndResultUiState state, SideModeResultVisual visual) {
    _sideModeResultVisual = visual;
    _runEndResultUiState = state;
    // The new layout needs both the switch and its root node. If either is missing, the legacy
    // root is shown and the state panels are left untouched.
    const bool useNew = useNewRunResultUi && newResultRoot;
    SetShown(legacyResultRoot, !useNew);
    SetShown(newResultRoot, useNew);
    if (!useNew) return;
    // Must come before the switches below, because SetShown skips an empty reference and that
    // panel would keep its old visibility.
    BindStateReferences();
    const bool campaign = visual == SideModeResultVisual::None;
    SetShown(stateRunFailed, campaign && state == RunEndResultUiState::RunFailed);
    SetShown(stateRunFailedSubtitleText, campaign && state == RunEndResultUiState::RunFailed);
    SetShown(stateSafeRetreat, campaign && state == RunEndResultUiState::SafeRetreat);
    SetShown(stateSafeRetreatSubtitleText, campaign && state == RunEndResultUiState::SafeRetreat);
    SetShown(stateBossDefeated, campaign && state == RunEndResultUiState::BossDefeated);
    SetShown(stateBossDefeatedSubtitleText, campaign && state == RunEndResultUiState::BossDefeated);
    SetShown(stateGoldMode, visual == SideModeResultVisual::FarmGold);
    SetShown(stateGoldModeSubtitleText, visual == SideModeResultVisual::FarmGold);
    SetShown(stateBPModeWin, visual == SideModeResultVisual::FarmBPWin);
    SetShown(stateBPModeWinSubtitleText, visual == SideModeResultVisual::FarmBPWin);
    SetShown(stateBPModeLose, visual == SideModeResultVisual::FarmBPLose);
    SetShown(stateBPModeLoseSubtitleText, visual == SideModeResultVisual::FarmBPLose);
    // The ribbons follow the outcome alone, without the campaign test, so a won side mode shows
    // the boss-defeated ribbon together with its own panel.
    SetShown(stateRunFailedRibbon, state == RunEndResultUiState::RunFailed);
    SetShown(stateSafeRetreatRibbon, state == RunEndResultUiState::SafeRetreat);
    SetShown(stateBossDefeatedRibbon, state == RunEndResultUiState::BossDefeated);
}

// Looks up by name only the references that are still empty, so those already assigned are kept. A
// node that isn't found leaves its reference empty and is searched for again at the next result.
void PopupGameResult::BindStateReferences() {
    engine::Node* root = newResultRoot.Get();
    if (!root) return;
    auto label = [](engine::Node* node) {
        engine::ui::Label* found = node ? node->Get<engine::ui::Label>() : nullptr;
        return found ? engine::Ref<engine::ui::Label>(*found) : engine::Ref<engine::ui::Label>();
    };
    auto node = [](engine::Node* found) {
        return found ? engine::Ref<engine::Node>(*found) : engine::Ref<engine::Node>();
    };
    if (!stateRunFailedSubtitleText) stateRunFailedSubtitleText = label(root->Find("RunFailedSubtitleText"));
    if (!stateSafeRetreatSubtitleText) stateSafeRetreatSubtitleText = label(root->Find("RetreatSubtitleText"));
    if (!stateBossDefeatedSubtitleText) stateBossDefeatedSubtitleText = label(root->Find("DefeatedSubtitleText"));
    if (!stateGoldMode) stateGoldMode = node(root->FindDeep("StateGoldMode"));
    if (!stateGoldModeSubtitleText) stateGoldModeSubtitleText = label(root->FindDeep("GoldSubtitleText"));
    if (!stateBPModeWin) stateBPModeWin = node(root->FindDeep("StateBPModeWin"));
    if (!stateBPModeWinSubtitleText) stateBPModeWinSubtitleText = label(root->FindDeep("BPWinSubtitleText"));
    if (!stateBPModeLose) stateBPModeLose = node(root->FindDeep("StateBPModeLose"));
    if (!stateBPModeLoseSubtitleText) stateBPModeLoseSubtitleText = label(root->FindDeep("BPLoseSubtitleText"));
    if (!stateRunFailedRibbon) stateRunFailedRibbon = node(root->Find("LootSection/LootTiles/FailedRibbon"));
    if (!stateSafeRetreatRibbon) stateSafeRetreatRibbon = node(root->Find("LootSection/LootTiles/RetreatRibbon"));
    if (!stateBossDefeatedRibbon) stateBossDefeatedRibbon = node(root->Find("LootSection/LootTiles/DefeatedRibbon"));
}

void PopupGameResult::RefreshNewResultLootGrid() {
    if (!(useNewRunResultUi && newResultRoot) || !lootSlotsRoot || !lootSlotTemplate) return;
    RunEndGrantedRewards::CollectDisplayEntries(&_lootDisplayBuffer);
    // A failed run or a retreat with nothing to list shows a single coin tile with 0 instead of an
    // empty grid. A win without entries leaves the grid empty.
    if (_lootDisplayBuffer.empty() && (_runEndResultUiState == RunEndResultUiState::RunFailed ||
                                       _runEndResultUiState == RunEndResultUiState::SafeRetreat)) {
        RewardData zero;
        zero.RewardType = RewardType::Resource;
        zero.CodeReward = "Coin";
        zero.Rarity = Rarity::None;
        zero.RewardValue = 0;
        _lootDisplayBuffer.push_back({zero});
    }
    // Capped by both the entries and the slot limit: 12 entries with a limit of 10 show 10, and a
    // negative limit counts as 0.
    const int shown = std::min(static_cast<int>(_lootDisplayBuffer.size()), std::max(0, maxLootSlots));
    GrowLootSlotPool(shown);
    // Walks the whole pool and not just the entries, so slots filled by a longer earlier result
    // are hidden. Because shown is at most the buffer's size, the buffer index stays in range.
    for (size_t i = 0; i < _lootSlotPool.size(); ++i) {
        ItemRewardAFKUI* slot = _lootSlotPool[i].Get();
        if (!slot) continue;
        const bool inRange = static_cast<int>(i) < shown;
        const RewardData* reward = inRange ? &_lootDisplayBuffer[i].Reward : nullptr;
        const bool zeroCoin = reward && IsZeroCoinPlaceholder(*reward);
        // An entry with an empty code or no positive value is hidden, apart from the zero-coin
        // tile. Its slot stays off and later entries don't move up.
        const bool show = reward && !reward->CodeReward.empty() && (zeroCoin || reward->RewardValue > 0);
        slot->GetNode().SetActive(show);
        if (show) ShowLootSlot(*slot, *reward, zeroCoin);
    }
}

// Matches "coin" in any letter case when the value is 0 or less. The size test rejects other codes
// before the string is copied.
bool PopupGameResult::IsZeroCoinPlaceholder(const RewardData& reward) {
    if (reward.RewardType != RewardType::Resource || reward.RewardValue > 0 || reward.CodeReward.size() != 4)
        return false;
    std::string code = reward.CodeReward;
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code == "coin";
}

// The template itself becomes slot 0 and further slots are copies of the prefab. The pool only
// grows and is reused by later results, with the limit applied again here.
void PopupGameResult::GrowLootSlotPool(int count) {
    count = std::min(count, std::max(0, maxLootSlots));
    if (_lootSlotPool.empty() && lootSlotTemplate) {
        lootSlotTemplate->GetNode().SetActive(false);
        _lootSlotPool.push_back(lootSlotTemplate);
    }
    while (static_cast<int>(_lootSlotPool.size()) < count && lootSlotTemplate && lootSlotsRoot) {
        if (!lootSlotPrefab) break;
        engine::Node& copy = engine::World::Require().Instantiate(lootSlotPrefab, lootSlotsRoot.Get(), "LootSlot");
        copy.SetActive(false);
        ItemRewardAFKUI* slot = copy.Get<ItemRewardAFKUI>();
        // A copy without the slot component can't enter the pool, so the loop must stop here or it
        // would go on instantiating forever.
        if (!slot) break;
        _lootSlotPool.emplace_back(*slot);
    }
}

void PopupGameResult::ShowLootSlot(ItemRewardAFKUI& slot, const RewardData& reward, bool allowZero) {
    slot.SetData(reward, allowZero);
}

// ---- the double-reward claim

bool PopupGameResult::CanShowRunEndClaimRewardButton() const {
    // Decides whether the claim button is visible. It needs a campaign result whose captured level
    // has the feature unlocked, an unused claim, unlocked exits, a multiplier above 1 and
    // something to multiply.
    if (TrackingParams::IsSideModeRun()) return false;
    if (_runEndFeatureUnlockChapterId.empty() || _runEndFeatureUnlockLevelInChapter <= 0) return false;
    if (!FeatureUnlockSystem::IsFeatureUnlockedAtCampaignLevel(_runEndFeatureUnlockChapterId,
                                                               _runEndFeatureUnlockLevelInChapter, ClaimFeatureId))
        return false;
    if (_runEndRewardAdsUsed || _exitLocked || ClaimMultiplier() <= 1) return false;
    return RunEndGrantedRewards::HasAnyGrant() || _runEndCoinGranted > 0;
}

// Separate from visibility: a claim that is on offer but can't be paid for keeps its button on
// screen, only disabled. One skip ticket is enough even when no ad is ready.
bool PopupGameResult::CanPayClaim() const {
    PlayerModel* model = Model();
    if (model && model->CurSkipAdsTicket() >= 1) return true;
    MAXManager* ads = MAXManager::Instance();
    return ads && ads->IsRewardedReady();
}

// Brings all four buttons in line with the current flags, so call it after changing any of them.
// While an ad is running every exit is disabled, which keeps the popup open until the outcome
// arrives.
void PopupGameResult::RefreshRunEndRewardAdsButton() {
    const bool available = CanShowRunEndClaimRewardButton();
    SetShown(runEndRewardAdsButton, available);
    if (available) {
        _runEndAdsShow.Show(PlacementFor(_runEndResultUiState));
        SetText(runEndRewardAdsButtonText, Loc::F("daily_reward_claim_x", MultiplierLabel(ClaimMultiplier())));
    }
    SetInteractable(runEndRewardAdsButton, !_exitLocked && !_runEndAdInProgress && CanPayClaim());
    SetInteractable(homeButton, !_exitLocked && !_runEndAdInProgress);
    SetInteractable(backButton, !_exitLocked && !_runEndAdInProgress);
    SetInteractable(replayButton, !_exitLocked && !_runEndAdInProgress);
}

void PopupGameResult::OnBtnRunEndRewardAdsClicked() {
    MWModuleBridge::PlayClickSound();
    if (_exitLocked || _runEndRewardAdsUsed || _runEndAdInProgress || !CanShowRunEndClaimRewardButton()) return;
    // Freezes the rewards at the moment of the click, so what is multiplied doesn't depend on what
    // happens while the ad runs.
    _runEndClaimSnapshot = RunEndGrantedRewards::CaptureSnapshot(_runEndCoinGranted);
    // The callback holds a plain this pointer. That works because the release step runs it only
    // after its own reference to the popup still resolves.
    TryConsumeRewardedForRunEndReward([this] {
        ApplyRunEndRewardAdsMultiplierBonus();
        ExitHome();
    });
}

// Pays for the claim with a skip ticket if there is one, otherwise with a rewarded ad, and runs
// grant only on success. The flag is raised first, so a second click or an exit is refused while
// the ad is pending.
void PopupGameResult::TryConsumeRewardedForRunEndReward(std::function<void()> grant) {
    _runEndAdInProgress = true;
    RefreshRunEndRewardAdsButton();
    engine::Ref<PopupGameResult> self(*this);
    // Every outcome ends here. It does nothing if the popup is gone; otherwise it lowers the ad
    // flag, runs the grant or drops the snapshot so a retry takes a new one, and then refreshes
    // the buttons.
    auto release = [self](bool granted, const std::function<void()>& onGrant) {
        PopupGameResult* popup = self.Get();
        if (!popup) return;
        popup->_runEndAdInProgress = false;
        if (granted && onGrant) onGrant();
        if (!granted) popup->_runEndClaimSnapshot.reset();
        popup->RefreshRunEndRewardAdsButton();
    };
    PlayerModel* model = Model();
    if (model && model->CurSkipAdsTicket() >= 1) {
        // The ticket is spent before the grant, which runs synchronously and ends its bonus step
        // with a save, so both changes are covered by it.
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        release(true, grant);
        return;
    }
    if (MAXManager* ads = MAXManager::Instance()) {
        ads->ShowRewardedVideo([release, grant] { release(true, grant); }, [release] { release(false, {}); },
                               [release] {
                                   PopupMessage::ShowAdsNotReady();
                                   release(false, {});
                               },
                               PlacementFor(_runEndResultUiState), nullptr);
        return;
    }
    PopupMessage::ShowAdsNotReady();
    release(false, {});
}

void PopupGameResult::ApplyRunEndRewardAdsMultiplierBonus() {
    if (_runEndRewardAdsUsed) return;
    RunEndGrantedRewards::Snapshot snapshot =
        _runEndClaimSnapshot ? *_runEndClaimSnapshot : RunEndGrantedRewards::CaptureSnapshot(_runEndCoinGranted);
    // Set before anything is granted, so a second call returns at the top and the bonus can't be
    // paid twice.
    _runEndRewardAdsUsed = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Result_AdBonus);
    const float multiplier = ClaimMultiplier();
    const int32_t pending = _runEndCoinGranted;
    // The base coins and the blueprints were counted with the result; the claim adds what the multiplier gives on top.
    RunEndGrantedRewards::RunCampaignEarnScope(
        [&] { RunEndGrantedRewards::ApplyClaimMultiplier(multiplier, &snapshot, pending); }, false);
    // ExitHome follows and tries to commit the base coins; this flag makes it return without
    // paying them again.
    _runEndCoinsCommitted = true;
    _runEndClaimSnapshot.reset();
    if (pending > 0 && multiplier > 1) {
        // The text shows the whole multiplied amount, not just the extra. In the default rounding
        // mode halves go to the even number: 25 coins at 1.5 give 37.5 and show 38, while 3 coins
        // give 4.5 and show 4.
        const int multiplied = std::max(0, static_cast<int>(std::nearbyint(static_cast<float>(pending) * multiplier)));
        SetText(detailsText, Loc::F("result_salvaged", Extensions_Number::FormatGold(multiplied)));
    }
    SaveNow();
}

// ---- exits

bool PopupGameResult::TryLockExits() {
    // The first exit to get here wins and later clicks are refused. The lock is lifted in
    // OnHideComplete, when the popup is ready for another result.
    if (_exitLocked) return false;
    _exitLocked = true;
    SetInteractable(homeButton, false);
    SetInteractable(backButton, false);
    SetInteractable(replayButton, false);
    SetInteractable(runEndRewardAdsButton, false);
    return true;
}

void PopupGameResult::CommitRunEndBaseCoinsIfNeeded() {
    if (_runEndCoinsCommitted) return;
    // A defeat paid its bag's coins with its own save: what is left to pay is what the result shows beyond them.
    const int32_t pending = std::max(0, _runEndCoinGranted - RunEndGrantedRewards::TakeBaseCoinsGrantedAhead());
    RunEndGrantedRewards::RunCampaignEarnScope([pending] { RunEndGrantedRewards::GrantBaseCoins(pending); });
    _runEndCoinsCommitted = true;
    // Saves even when no coins were pending, so the other changes made by the result are written
    // as well.
    SaveNow();
}

void PopupGameResult::OnBtnReplayClicked() {
    if (_runEndAdInProgress || !TryLockExits()) return;
    // Has to come before the popup closes, because OnHideComplete sets the coin amount back to 0.
    CommitRunEndBaseCoinsIfNeeded();
    OnButtonBack();
    MatchingPlayerModule::MarkReplayRequest();
    // When matching is due, its popup opens in place of a direct start, so Play isn't called here.
    if (MatchingPlayerModule::ShouldShowMatching()) {
        if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
            popups->ShowHUD("PopupMatchingPlayer", false, true, {}, {});
        return;
    }
    if (GamePlayManager* run = GamePlayManager::Instance()) run->Play();
}

void PopupGameResult::OnBtnHomeClicked() {
    // Home and back forward to each other on opposite answers to the same test, so whichever
    // button is shown takes the exit that suits the run and the two can't loop.
    if (TrackingParams::IsSideModeRun()) {
        OnBtnBackClicked();
        return;
    }
    if (_runEndAdInProgress || !TryLockExits()) return;
    ExitHome();
}

void PopupGameResult::ExitHome() {
    // Set directly and not through TryLockExits, because the claim arrives here without holding
    // the lock while the home button already holds it.
    _exitLocked = true;
    CommitRunEndBaseCoinsIfNeeded();
    OnButtonBack();
    if (GamePlayManager* run = GamePlayManager::Instance()) run->ReturnToMainMenu();
}

void PopupGameResult::OnBtnBackClicked() {
    if (!TrackingParams::IsSideModeRun()) {
        OnBtnHomeClicked();
        return;
    }
    if (_runEndAdInProgress || !TryLockExits()) return;
    // No coin commit is needed on this path, as SetSideModeResult has already marked the coins as
    // settled.
    OnButtonBack();
    SideModeRunLauncher::FinishAndReturnHome();
}

// ---- popup lifecycle

void PopupGameResult::BindButtons() {
    // Unbinds before binding, because Show calls this each time and a repeated listener would run
    // the handler twice per tap.
    auto bind = [this](const engine::Ref<engine::ui::Button>& button, void (PopupGameResult::*handler)()) {
        if (!button) return;
        button->OnClick.Remove(*this, handler);
        button->OnClick.Add(*this, handler);
    };
    bind(homeButton, &PopupGameResult::OnBtnHomeClicked);
    bind(backButton, &PopupGameResult::OnBtnBackClicked);
    bind(replayButton, &PopupGameResult::OnBtnReplayClicked);
    bind(runEndRewardAdsButton, &PopupGameResult::OnBtnRunEndRewardAdsClicked);
    // The ad claim clicks in its handler.
    if (runEndRewardAdsButton) kit::TakesOwnSound(*runEndRewardAdsButton);
}

void PopupGameResult::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    BindButtons();
    const bool sideMode = TrackingParams::IsSideModeRun();
    SetShown(backButton, sideMode && backButton);
    // Home stands in when a side-mode run has no back button, and its handler then forwards to the
    // side-mode exit.
    SetShown(homeButton, !sideMode || !backButton);
    // Every campaign result offers replay, also on a popup cached from a side-mode run.
    SetShown(replayButton, !sideMode);
}

void PopupGameResult::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stopped before the base hide begins, so the chest animation doesn't keep running on a
    // closing popup.
    StopChestRewardPresentationIfBuilt();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// Returns the popup to a neutral state for its next use: amounts, claim flags and unlock context
// are cleared, the exit lock is lifted and all slots and state panels are hidden. Exits must
// therefore finish their coin work before this runs.
void PopupGameResult::OnHideComplete() {
    ResetChestRewardVisualStateIfBuilt();
    _runEndCoinGranted = 0;
    _runEndCoinsCommitted = false;
    _runEndRewardAdsUsed = false;
    _runEndAdInProgress = false;
    _exitLocked = false;
    _runEndClaimSnapshot.reset();
    _runEndFeatureUnlockChapterId.clear();
    _runEndFeatureUnlockLevelInChapter = 0;
    SetInteractable(homeButton, true);
    SetInteractable(backButton, true);
    SetShown(homeButton, true);
    SetShown(backButton, false);
    for (const auto& slot : _lootSlotPool)
        SetShown(slot, false);
    // Iterates over pointers to the members, so a reference added to the popup must also be listed
    // here or its node stays visible into the next result.
    for (auto* subtitle : {&stateRunFailedSubtitleText, &stateSafeRetreatSubtitleText, &stateBossDefeatedSubtitleText,
                           &stateGoldModeSubtitleText, &stateBPModeWinSubtitleText, &stateBPModeLoseSubtitleText})
        SetShown(*subtitle, false);
    for (auto* state : {&stateRunFailed, &stateSafeRetreat, &stateBossDefeated, &stateGoldMode, &stateBPModeWin,
                        &stateBPModeLose, &stateRunFailedRibbon, &stateSafeRetreatRibbon, &stateBossDefeatedRibbon})
        SetShown(*state, false);
    _sideModeResultVisual = SideModeResultVisual::None;
    // The legacy layout is the resting state; ApplyNewResultPresentation chooses between the two
    // again for each result.
    SetShown(newResultRoot, false);
    SetShown(legacyResultRoot, true);
    BaseHUD::OnHideComplete();
}

// ---- the chest container, where it is built

void PopupGameResult::TryShowChestRewardContainerIfBuilt(const std::optional<std::string>& chestRewardChestId,
                                                         bool revealRewardIcons) {
    TryShowChestRewardContainer(chestRewardChestId, revealRewardIcons);
}

void PopupGameResult::ApplyChestRewardContainerHeightIfBuilt(float height) { ApplyChestRewardContainerHeight(height); }

void PopupGameResult::StopChestRewardPresentationIfBuilt() {
    // The presentation is stopped first and its tweens are rewound afterwards.
    StopChestRewardPresentation();
    RewindChestRewardTweens();
}

void PopupGameResult::ResetChestRewardVisualStateIfBuilt() {
    ResetChestRewardVisualState();
    if (chestRewardContainer) chestRewardContainer->GetNode().SetActive(false);
}

} // namespace marlow
