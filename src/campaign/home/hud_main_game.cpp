/*
 * Drives the home screen: it fills the chapter, level, boss and energy displays, starts battles
 * and decides which popup opens by itself. Awake resolves optional scene parts, Show hooks up
 * buttons and manager events, refreshes the displays and starts coroutines, and Hide takes the
 * event subscriptions back. Campaign changes arrive at UpdateCampaignProgress, which compares them
 * with cached values and ends with the popup chain. The steps of that chain share one flag in the
 * player model, IsChangeCampaignLevel, so their order matters. The resume prompt and pending chest
 * opens wait their turn in coroutines.
 */
#include "campaign/home/hud_main_game.h"

#include <algorithm>

#include "campaign/home/main_tabs_bottom.h"
#include "campaign/home/ui_campaign_boss_preview.h"
#include "campaign/home/view/popup_new_chapter.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/ui/popup_chapter_select.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/energy/energy_system.h"
#include "items/profile_access.h"
#include "items/view/popup_buy_energy.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/starterpack/home_sale_popup_gate.h"
#include "offers/starterpack/starter_pack_system.h"
#include "progression/features/view/popup_unlock_func.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/missions/view/popup_mission.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "run/game_play_manager.h"
#include "run/save/in_progress_run_save_system.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/resource_bar.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

// Matched against whole node names when the matching field is not set, so renaming such a node in
// the template makes the lookup come back empty.
constexpr const char* EnergyLabelName = "TextUseEnergyToRun";
constexpr const char* BossImageName = "BossImage";
constexpr const char* PlayEnergySource = "HUDMainGame_Play";

} // namespace

// ---- creation

void HUDMainGame::Awake() {
    BaseHUD::Awake();
    // Read once and kept, so that Show and Hide agree on whether the mission events are
    // subscribed.
    _missionRankFeatureEnabled = MissionRankFeatureConfig::IsEnabled();
    for (const auto& root : {_missionRoot, _missionRankRoot})
        if (root) root->SetActive(_missionRankFeatureEnabled);
    ResolveEnergyLabel();
    ResolveBossPreview();
    RefreshFeatureLockUi();
}

// A label set beforehand wins over the search. RefreshUseEnergyToRunText calls this again, so a
// label that was not there at Awake is still picked up later.
void HUDMainGame::ResolveEnergyLabel() {
    if (TextUseEnergyToRun) return;
    if (engine::Node* found = FindChildRecursive(GetNode(), EnergyLabelName))
        if (auto* label = found->Get<engine::ui::Label>()) TextUseEnergyToRun = engine::Ref<engine::ui::Label>(*label);
}

// Tries the field, then a component on the image's node, then one below it, and adds one only as
// the last resort, so repeated calls do not stack previews. Without a boss image it leaves the
// field empty, and ApplyBossPreview does nothing.
void HUDMainGame::ResolveBossPreview() {
    if (campaignBossPreview) return;
    if (!bossImg) {
        if (engine::Node* found = FindChildRecursive(GetNode(), BossImageName))
            if (auto* image = found->Get<engine::ui::Image>()) bossImg = engine::Ref<engine::ui::Image>(*image);
    }
    if (!bossImg) return;
    engine::Node& host = bossImg->GetNode();
    UI_CampaignBossPreview* preview = host.Get<UI_CampaignBossPreview>();
    if (!preview) preview = host.GetInChildren<UI_CampaignBossPreview>(true);
    if (!preview) preview = &host.Add<UI_CampaignBossPreview>();
    campaignBossPreview = engine::Ref<UI_CampaignBossPreview>(*preview);
}

// ---- show and hide

void HUDMainGame::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (resourceBar) resourceBar->Show();
    if (StartBattleButton) {
        // Show can run many times on the same button; without clearing the listeners first, one
        // press would start the battle once for every earlier Show.
        StartBattleButton->OnClick.RemoveAllListeners();
        StartBattleButton->OnClick.Add([self = engine::Ref<HUDMainGame>(this)] {
            if (self) self->OnBtnStartBattleClicked();
        });
        // Play sounds the start of a battle, or nothing when the energy falls short: its handler decides.
        kit::TakesOwnSound(*StartBattleButton);
    }
    if (OnOffSoundButton) {
        OnOffSoundButton->OnClick.RemoveAllListeners();
        OnOffSoundButton->OnClick.Add([self = engine::Ref<HUDMainGame>(this)] {
            if (self) self->OnOffSoundButtonClicked();
        });
    }
    UpdateSoundButtonVisual();
    // The battle chest row: the template's, else the one on the screen's own object, added when absent.
    if (!_battleChestUi) {
        auto* row = GetNode().Get<UI_BattleChestSlots>();
        if (!row) row = &GetNode().Add<UI_BattleChestSlots>();
        _battleChestUi = engine::Ref<UI_BattleChestSlots>(*row);
    }
    // Each subscription is removed before it is added, here and below, so a second Show without a
    // Hide between them still leaves one handler and not two.
    BattleChestSlotManager::SlotsChanged().Remove(*this, &HUDMainGame::OnBattleChestSlotsChanged);
    BattleChestSlotManager::SlotsChanged().Add(*this, &HUDMainGame::OnBattleChestSlotsChanged);
    StartRoutine(CoCheckShowTutOpenChestDeferred());
    StartRoutine(CoCheckShowTutTalentTreeDeferred());
    StartRoutine(CoCheckShowTutUseEquipmentDeferred());
    if (_missionRankFeatureEnabled) {
        MissionManager::Instance().OnUpdate.Remove(*this, &HUDMainGame::UpdateUIMission);
        MissionManager::Instance().OnUpdate.Add(*this, &HUDMainGame::UpdateUIMission);
        UpdateUIMission();
    }
    if (PlayerModel* model = CurrentPlayerModel()) {
        model->OnCampaignLevelChanged.Remove(*this, &HUDMainGame::UpdateCampaignProgress);
        model->OnCampaignLevelChanged.Add(*this, &HUDMainGame::UpdateCampaignProgress);
    }
    LocalizationManager::Instance().LanguageChanged.Remove(*this, &HUDMainGame::OnLanguageChanged);
    LocalizationManager::Instance().LanguageChanged.Add(*this, &HUDMainGame::OnLanguageChanged);
    // Called directly because the level event reports only later changes. It also runs the popup
    // chain, so a popup owed from a finished run can open on this Show.
    UpdateCampaignProgress();
    if (userProfileBar) userProfileBar->Refresh();
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &HUDMainGame::RefreshPlayButtonNoti);
    ChapterMissionManager::Instance().OnUpdate.Add(*this, &HUDMainGame::RefreshPlayButtonNoti);
    if (ChapterRewardManager* rewards = ChapterRewardManager::Instance()) {
        rewards->OnUpdate.Remove(*this, &HUDMainGame::RefreshPlayButtonNoti);
        rewards->OnUpdate.Add(*this, &HUDMainGame::RefreshPlayButtonNoti);
    }
    WirePatrolButton();
    WireChestButton();
    WireEnergyParentIconButton();
    WireSideModeButton();
    SubscribeSideModeNoti(true);
    WireMetaFeatureButtons();
    SubscribeMetaFeatureNoti();
    RefreshMetaFeatureNotiIcons();
    RefreshFeatureLockUi();
    RefreshPlayButtonNoti();
    StartAfkNotiRefresh();
    // Guarded by a flag in place of the remove-then-add used above; Hide clears the flag so that
    // the next Show subscribes again.
    if (EnergySystem* energy = EnergySystem::Instance(); energy && !_energyUiSubscribed) {
        energy->OnEnergyChanged.Add(*this, &HUDMainGame::OnEnergyUiChanged);
        _energyUiSubscribed = true;
    }
    RefreshUseEnergyToRunText();
    StartRoutine(CoTryPromptResumeRunDeferred());
    if (ChestOpenFlow::HasPending()) {
        // The old routine is stopped first, so two of them never try to resume the same chests.
        _resumePendingChestOpensRoutine.Stop();
        _resumePendingChestOpensRoutine = StartRoutine(CoResumePendingChestOpens());
    }
    // A new home visit: at most one sale popup opens by itself, the starter pack first.
    HomeSalePopupGate::BeginHomeVisit();
    _starterPackAutoShowRoutine.Stop();
    _chapterPackAutoShowRoutine.Stop();
    // Each Refresh comes before its auto-show routine starts, and both come after BeginHomeVisit
    // has opened the new visit.
    StarterPackSystem::Refresh();
    _starterPackAutoShowRoutine = StartRoutine(StarterPackHomeFlow::CoTryAutoShow());
    ChapterPackSystem::Refresh();
    _chapterPackAutoShowRoutine = StartRoutine(ChapterPackHomeFlow::CoTryAutoShow());
    // The popups opened from here find their large pictures made; they are drawn after all of this screen's.
    kit::WarmHomePictures();
}

void HUDMainGame::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (resourceBar) resourceBar->Hide();
    // These routines can open something over the screen, so they must not outlive it; the handles
    // are emptied for the next Show.
    _resumePendingChestOpensRoutine.Stop();
    _resumePendingChestOpensRoutine = {};
    _starterPackAutoShowRoutine.Stop();
    _starterPackAutoShowRoutine = {};
    _chapterPackAutoShowRoutine.Stop();
    _chapterPackAutoShowRoutine = {};
    BattleChestSlotManager::SlotsChanged().Remove(*this, &HUDMainGame::OnBattleChestSlotsChanged);
    if (_missionRankFeatureEnabled) MissionManager::Instance().OnUpdate.Remove(*this, &HUDMainGame::UpdateUIMission);
    if (PlayerModel* model = CurrentPlayerModel())
        model->OnCampaignLevelChanged.Remove(*this, &HUDMainGame::UpdateCampaignProgress);
    LocalizationManager::Instance().LanguageChanged.Remove(*this, &HUDMainGame::OnLanguageChanged);
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &HUDMainGame::RefreshPlayButtonNoti);
    if (ChapterRewardManager* rewards = ChapterRewardManager::Instance())
        rewards->OnUpdate.Remove(*this, &HUDMainGame::RefreshPlayButtonNoti);
    StopAfkNotiRefresh();
    UnsubscribeMetaFeatureNoti();
    SubscribeSideModeNoti(false);
    if (EnergySystem* energy = EnergySystem::Instance(); energy && _energyUiSubscribed)
        energy->OnEnergyChanged.Remove(*this, &HUDMainGame::OnEnergyUiChanged);
    // Cleared even when the energy system is already gone, since the next Show subscribes only
    // while this is false.
    _energyUiSubscribed = false;
    if (campaignBossPreview) campaignBossPreview->HideForHud();
}

// ---- the campaign display

void HUDMainGame::UpdateCampaignProgress() {
    CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignChapter* chapter = campaign.GetCurrentChapter();
    // Without chapter data the saved id stands in, also as the name in the title, and the level
    // count falls back to DefaultLevelCount.
    const std::string chapterId = chapter ? chapter->ChapterId : campaign.GetCurrentChapterId();
    const int level = campaign.GetCurrentLevelInChapter();
    const int number = campaign.GetChapterOrdinalNumber(chapterId);
    // Worked out before the cached id is overwritten below, because the level label, the progress
    // bar and the tower picture still need to know that the chapter changed. The flag makes the
    // first call count as a change whatever the id is.
    const bool chapterChanged = !_hasCachedChapter || chapterId != _cachedCampaignChapterId;

    // The number is compared as well as the id, so a chapter that keeps its id but moves to
    // another place in the order still gets a new title.
    if (TextChapter && (chapterChanged || number != _cachedCampaignChapterNumber)) {
        _cachedCampaignChapterNumber = number;
        TextChapter->SetText(FormatChapterTitle(number, chapter ? chapter->GetDisplayName() : chapterId));
    }
    if (chapterChanged) {
        _cachedCampaignChapterId = chapterId;
        _hasCachedChapter = true;
    }
    // A new chapter may keep the level number: its label and bar are the new chapter's all the same.
    if (level != _cachedCampaignLevel || chapterChanged) {
        if (TextLevel) TextLevel->SetText(campaign.FormatChapterLevelLabel(chapterId, level));
        _cachedCampaignLevel = level;
        SetProgressBar(level, 1, chapter ? chapter->GetLevelCount() : CampaignChapter::DefaultLevelCount);
    }
    if (chapterChanged && towerImg) {
        const std::string tower = SpriteStoreConfig::GetChapterTowerIcon(chapterId, chapter);
        if (!tower.empty()) {
            const glm::vec2 size = engine::ui::RectTransform::Of(towerImg->GetNode()).SizeDelta();
            towerImg->Sprite = kit::Picture(tower, size);
        }
        towerImg->GetNode().SetActive(!tower.empty());
    }
    // Not tied to a chapter change: Hide puts the preview away, so it has to be shown again on the
    // next Show even for the same chapter.
    ApplyBossPreview(chapterId);
    RefreshFeatureLockUi();
    // Last, so that a popup opens over a screen that already shows the new chapter and level.
    RunPopupChain();
}

void HUDMainGame::SetProgressBar(int current, int start, int count) {
    if (CampaignProgressSlider) CampaignProgressSlider->SetValue(ProgressFraction(current, start, count));
    if (TextCampaignProgress) TextCampaignProgress->SetText(CampaignSystem::Instance().GetProgressDisplayText());
}

// Maps start to 0 and count to 1: level 3 of 5 with start 1 gives (3 - 1) / (5 - 1) = 0.5. A
// chapter with a single level would divide by zero and counts as full instead. Levels outside the
// range are clamped.
float HUDMainGame::ProgressFraction(int current, int start, int count) {
    if (start >= count) return 1;
    return std::clamp(float(current - start) / float(count - start), 0.0f, 1.0f);
}

void HUDMainGame::ApplyBossPreview(const std::string& chapterId) {
    ResolveBossPreview();
    if (!campaignBossPreview) return;
    // Has its own cache so that the lookup runs once per chapter. An empty answer is cached too,
    // and leads to Clear at every call until the chapter changes.
    if (!_hasCachedBossPreviewChapter || chapterId != _cachedBossPreviewChapterId) {
        _cachedBossPreviewChapterId = chapterId;
        _hasCachedBossPreviewChapter = true;
        _cachedBossPreviewTemplate = SpriteStoreConfig::TryGetChapterBossPreview(chapterId);
    }
    if (_cachedBossPreviewTemplate.empty())
        campaignBossPreview->Clear();
    else
        campaignBossPreview->ShowPreview(_cachedBossPreviewTemplate);
}

// Writes the texts past the caches of UpdateCampaignProgress: a new language changes no id or
// number, so that method would see nothing to do. It also leaves the popup chain alone.
void HUDMainGame::OnLanguageChanged(std::string) {
    CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignChapter* chapter = campaign.GetCurrentChapter();
    const std::string chapterId = chapter ? chapter->ChapterId : campaign.GetCurrentChapterId();
    if (TextChapter)
        TextChapter->SetText(FormatChapterTitle(campaign.GetChapterOrdinalNumber(chapterId),
                                                chapter ? chapter->GetDisplayName() : chapterId));
    if (TextLevel) TextLevel->SetText(campaign.FormatChapterLevelLabel(chapterId, campaign.GetCurrentLevelInChapter()));
    if (TextCampaignProgress) TextCampaignProgress->SetText(campaign.GetProgressDisplayText());
}

std::string HUDMainGame::FormatChapterTitle(int chapterNumber, const std::string& chapterName) {
    return Loc::F("home_chapter_title", chapterNumber, chapterName);
}

// Searches depth first and returns the first match: a node inside the first child is found before
// a second child of the same name. The parent's own name is not tested, and null means no match.
engine::Node* HUDMainGame::FindChildRecursive(engine::Node& parent, std::string_view childName) {
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::Node& child = parent.Child(i);
        if (child.Name() == childName) return &child;
        if (engine::Node* found = FindChildRecursive(child, childName)) return found;
    }
    return nullptr;
}

// ---- the popup chain

// One popup at most for each update; what is still owed after it closes is offered at the next update.
void HUDMainGame::RunPopupChain() {
    // The new chapter goes first because TryShowUnlockFuncPopup clears the level-change flag that
    // this step needs. Only when both decline is the pending item popup tried.
    if (TryShowNewChapterPopup()) return;
    if (TryShowUnlockFuncPopup()) return;
    CampaignSessionSystem::Instance().TryShowPendingChapterUnlockItemPopup();
}

bool HUDMainGame::TryShowNewChapterPopup() {
    PlayerModel* model = CurrentPlayerModel();
    const PlayerData* data = CurrentPlayerData();
    // A completion that a restart forgot the move of waits for the next level change, the saved id still set.
    if (!model || !model->IsChangeCampaignLevel || !data || data->PendingChapterCompleteId.empty()) return false;
    // ShowPopup may return null, and the cast passes that on, so a missing popup and one of
    // another type are handled alike.
    auto* popup = dynamic_cast<PopupNewChapter*>(ShowPopup(PopupNewChapter::HudName));
    if (!popup) {
        model->IsChangeCampaignLevel = false;
        return false;
    }
    // Clears the level-change flag: the new chapter's first level is presented with the chapter.
    popup->SetEnteredNewChapter(data->PendingChapterCompleteId);
    return true;
}

bool HUDMainGame::TryShowUnlockFuncPopup() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return false;
    const bool levelChanged = model->IsChangeCampaignLevel;
    // The flag is taken down whatever happens next, so one level change presents its features at
    // most once. Milestone rewards do not depend on it and are looked up again at every update.
    model->IsChangeCampaignLevel = false;
    const std::optional<LevelRef> level = FindLevelUnlockPopupLevel(levelChanged);
    if (!level) return false;
    auto* popup = dynamic_cast<PopupUnlockFunc*>(ShowPopup(UnlockFuncPopupName));
    if (!popup) return false;
    popup->SetLevelUnlocks(level->ChapterId, level->LevelInChapter);
    return true;
}

BaseHUD* HUDMainGame::ShowPopup(const char* hudName) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    // Checking for the template first turns a popup that does not exist into null, which the
    // callers treat as nothing shown, so the chain can go on.
    if (!popups || !engine::World::HasTemplate(std::string(BaseManagerHUD::TemplateFolder) + hudName)) return nullptr;
    return popups->ShowHUD(hudName, false, false, {}, {});
}

// Returns the level whose popup is due, or nothing. Unclaimed rewards come before newly opened
// features, and the lowest such level comes first, so several owed levels are offered one per
// update in ascending order.
std::optional<HUDMainGame::LevelRef> HUDMainGame::FindLevelUnlockPopupLevel(bool campaignLevelChanged) {
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return std::nullopt;
    CampaignSystem& campaign = CampaignSystem::Instance();
    // Milestone rewards are owed for every level reached, however the player left the level it was earned on.
    const int reached = std::min(std::max(campaign.GetMaxGlobalLevelReached(), campaign.GetGlobalLevelIndex()),
                                 config->GetTotalLevelCount());
    // Global indices start at 1 and include the level reached: with a highest level of 12, a
    // current level of 9 and 50 in total, levels 1 to 12 are checked. An index that maps to no
    // level ends the scan.
    for (int index = 1; index <= reached; ++index) {
        LevelRef level;
        if (!config->TryFromGlobalLevelIndex(index, level.ChapterId, level.LevelInChapter)) break;
        if (campaign.GetUnclaimedLevelMilestoneRewards(level.ChapterId, level.LevelInChapter)) return level;
    }
    // The features a level opens are presented once, as the campaign arrives there.
    const LevelRef current{campaign.GetCurrentChapterId(), campaign.GetCurrentLevelInChapter()};
    if (campaignLevelChanged && campaign.HasLevelUnlockPopupContent(current.ChapterId, current.LevelInChapter))
        return current;
    return std::nullopt;
}

// ---- the play road

bool HUDMainGame::ShouldShowBuyEnergyBeforeStartBattle() {
    // Tutorial chapters skip the energy check altogether, and without an energy system nothing
    // holds the battle back.
    if (CampaignConfig::IsTutorialChapterId(CampaignSystem::Instance().GetCurrentChapterId())) return false;
    EnergySystem* energy = EnergySystem::Instance();
    if (!energy) return false;
    return PopupBuyEnergy::TryShowWhenInsufficientEnergy(energy->GetLevelConsumeCost(), PlayEnergySource);
}

void HUDMainGame::OnBtnStartBattleClicked() {
    // Has to come before the sound and the request, so that a press short of energy neither sounds
    // like a start nor looks for a battle.
    if (ShouldShowBuyEnergyBeforeStartBattle()) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_UI_StartBattle);
    // The energy is spent by the run controller when the run commits.
    MatchingPlayerModule::RequestBattleFromMainMenu();
}

void HUDMainGame::RefreshUseEnergyToRunText() {
    ResolveEnergyLabel();
    if (!TextUseEnergyToRun) return;
    EnergySystem* energy = EnergySystem::Instance();
    TextUseEnergyToRun->SetText(EnergySystem::FormatLevelEntryCostText(energy ? energy->GetLevelConsumeCost() : 0));
}

void HUDMainGame::OnEnergyUiChanged(int, int) { RefreshUseEnergyToRunText(); }

// ---- sound

bool HUDMainGame::IsSoundOn() {
    SoundManager* sound = SoundManager::Instance();
    return sound && sound->IsSoundFXEnable() && sound->IsMusicEnable();
}

void HUDMainGame::OnOffSoundButtonClicked() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Both follow the negation, so a state with only one of them on turns both on.
    const bool on = !IsSoundOn();
    sound->SetIsSoundFXEnable(on);
    sound->SetIsMusicEnable(on);
    UpdateSoundButtonVisual();
}

void HUDMainGame::UpdateSoundButtonVisual() {
    if (!IconBlock || !SoundManager::Instance()) return;
    const std::string& picture = IsSoundOn() ? SoundOnSprite : SoundOffSprite;
    // Without a picture for this state the icon keeps the one it has.
    if (picture.empty()) return;
    const glm::vec2 size = engine::ui::RectTransform::Of(IconBlock->GetNode()).SizeDelta();
    IconBlock->Sprite = kit::Picture(picture, size);
}

// ---- missions and the resume prompt

void HUDMainGame::UpdateUIMission() {
    // The rank is validated before the cards are filled, so they show its outcome.
    MissionManager::Instance().ValidateMissionRank();
    if (MissionCardLayout) FillMissionCards(*MissionCardLayout);
}

void HUDMainGame::OnMissionButtonClicked() {
    if (!_missionRankFeatureEnabled) return;
    PopupMission::Open();
}

// The search popup counts while it is showing or fading, and the preload counts too, which covers
// the time between the press on Play and the battle itself. OnTowerClicked uses this to keep the
// chapter choice shut meanwhile.
bool HUDMainGame::IsRunUnderWay() {
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (const BaseHUD* search = popups->GetHUD(PopupMatchingPlayer::HudName);
            search && (search->IsShowing() || search->IsFading()))
            return true;
    const GamePlayManager* run = GamePlayManager::Instance();
    return run && (run->IsPlaying() || run->IsBattlePreloadRunning());
}

void HUDMainGame::OnTowerClicked() {
    if (IsRunUnderWay()) return;
    PopupChapterSelect::Open();
}

engine::Routine HUDMainGame::CoTryPromptResumeRunDeferred() {
    co_await engine::NextFrame();
    // The screens measure themselves before the prompt goes over them.
    engine::ui::LayoutRebuilder::RebuildDirty();
    // Asks again every frame while the prompt cannot be shown, and ends without prompting if the
    // unfinished run goes away in the meantime.
    while (InProgressRunSaveSystem::HasUnfinishedRun()) {
        if (InProgressRunSaveSystem::CanPromptResumeOnMainScreen()) {
            InProgressRunSaveSystem::TryPromptResumeOnMainScreen();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine HUDMainGame::CoResumePendingChestOpens() {
    // Show starts this routine before it begins the new home visit and refreshes the packs.
    // Waiting a frame lets those steps finish before the sale checks below read their state.
    co_await engine::NextFrame();
    while (ChestOpenFlow::HasPending()) {
        // A lesson on screen finishes first.
        if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->IsInTut()) {
            co_await engine::NextFrame();
            continue;
        }
        // A sale popup that is about to open by itself goes first.
        const bool salePending = StarterPackSystem::HasPendingAutoShow() ||
                                 (ChapterPackSystem::HasPendingAutoShow() && !HomeSalePopupGate::ShownThisHomeVisit());
        // Once a sale popup has been shown on this visit, a waiting chapter pack no longer holds
        // the chests back, while a waiting starter pack still does. On another tab the loop keeps
        // waiting.
        if (!salePending && MainMenuScreenState::IsMainGameTabActive()) {
            ChestOpenFlow::TryResumePending();
            break;
        }
        co_await engine::NextFrame();
    }
    _resumePendingChestOpensRoutine = {};
}

} // namespace marlow
