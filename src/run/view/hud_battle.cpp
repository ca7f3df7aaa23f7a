/*
 * Runs the battle screen: the Update methods pull values from the run, the main player and the map
 * into labels, and gold also refreshes itself through an observer on the player's resources. Show
 * wires the buttons, starts observing and refreshes the texts; Hide and OnDestroy stop the
 * observing. A battle of the main player swaps the log for the battle meter. Two parts run over
 * time: the sliding time container, whose release routine is guarded by a generation counter, and
 * the stop hint, which LateUpdate switches and pulses. Widget references may be empty, so they are
 * tested before use.
 */
#include "run/view/hud_battle.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/view/console_battle_ui.h"
#include "run/view/console_log_ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/battle/battle_instance.h"
#include "engine/anim/tween.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/game_resource.h"
#include "foundation/sound/sound_manager.h"
#include "map/map_manager.h"
#include "platform/resource_store.h"
#include "run/building_clock.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/slip_clock_module_ui.h"
#include "run/view/ui_stat_player.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace tween = engine::tween;
using engine::ui::RectTransform;

namespace {

// Floor for the slide's duration, so that a setting of zero or less still gives the tween a
// positive length.
constexpr float MinSlideSeconds = 0.01f;
constexpr float HintMinWidth = 600;
constexpr float HintHeightPerFontSize = 1.5f;
// The hint's alpha swings between 1 and this value.
constexpr float HintPulseAlpha = 0.45f;

// Shared by Instance, which fills it on demand, and OnDestroy, which empties it again.
engine::Ref<HUDBattle>& KnownInstance() {
    static engine::Ref<HUDBattle> instance;
    return instance;
}

// Null without a run as well as without a player, so callers need only one test.
PlayerInstance* MainPlayer() {
    auto* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

} // namespace

// ---- the screen

HUDBattle* HUDBattle::Instance() {
    // The scene is searched only while no screen is remembered. A search that finds nothing is not
    // remembered either, so the next call looks again.
    auto& known = KnownInstance();
    if (known) return known.Get();
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (auto* found = world->FindFirst<HUDBattle>(true)) known = engine::Ref<HUDBattle>(*found);
    return known.Get();
}

void HUDBattle::Awake() {
    BaseHUD::Awake();
    ResolveExtractButton();
    ResolveContainerTime();
    ResolveSlipClock();
}

// A reference that is already set wins over the lookup by node name. A failed lookup leaves the
// field empty, and Show tries once more.
void HUDBattle::ResolveExtractButton() {
    if (btnExtract) return;
    if (engine::Node* node = GetNode().FindDeep("BtnExtract"))
        if (auto* button = node->Get<engine::ui::Button>()) btnExtract = engine::Ref<engine::ui::Button>(*button);
}

void HUDBattle::ResolveContainerTime() {
    if (containerTime) return;
    if (engine::Node* node = GetNode().FindDeep("ContainerTime"))
        if (auto* rect = node->Get<RectTransform>()) containerTime = engine::Ref<RectTransform>(*rect);
}

// Called again on each building time update, so a clock module that was not there in Awake is
// still picked up.
void HUDBattle::ResolveSlipClock() {
    if (slipClockModule) return;
    if (auto* clock = GetNode().GetInChildren<SlipClockModuleUI>(true))
        slipClockModule = engine::Ref<SlipClockModuleUI>(*clock);
}

void HUDBattle::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // The screen opens in its state outside battle: log visible, meter ended and hidden.
    SetBattleConsoleVisible(false);
    if (ConsoleLogUI* log = consoleLog.Get()) log->ClearLog();
    if (auto* sound = OnOffSoundButton.Get()) {
        // Clearing first keeps a second Show from stacking the handler; two copies would toggle
        // the sound twice per click and so change nothing.
        sound->OnClick.RemoveAllListeners();
        sound->OnClick.Add(*this, &HUDBattle::OnOffSoundButtonClicked);
        // The toggle clicks after it switches, so that only switching the sound on is heard.
        kit::TakesOwnSound(*sound);
    }
    RefreshSoundIcon();
    ResolveExtractButton();
    if (auto* extract = btnExtract.Get()) {
        // Removes just this screen's own handler before adding it again, so repeated shows leave
        // one and listeners added elsewhere stay.
        extract->OnClick.Remove(*this, &HUDBattle::OnBtnExtractClicked);
        extract->OnClick.Add(*this, &HUDBattle::OnBtnExtractClicked);
        // The first run cannot be left: its Exit shows so from the start instead of answering nothing.
        GamePlayManager* run = GamePlayManager::Instance();
        extract->SetInteractable(!(run && run->IsTutorialRun()));
    }
    if (auto* spawn = btnSpawnMain.Get()) spawn->GetNode().SetActive(DeveloperControlsShown);
    SetXpBarVisible(true);
    // What follows needs the main player. Without one the buttons are wired, but no text is
    // refreshed and nothing is observed.
    if (!MainPlayer()) return;
    ObserveMainPlayer(true);
    UpdateGoldText();
    UpdateTurnText();
    UpdateBuildingTimeText();
    UpdateLootPercentText();
    UpdateProgressRoomText();
    UpdateRescuedSurvivorCount(RescueRunState::MainPlayerRescuedCount());
    SyncRoomKeyHudFromRunState();
    // The text was written just above, yet the label is kept hidden; UpdateLootPercentText does
    // not activate it.
    if (auto* loot = lootPercentText.Get()) loot->GetNode().SetActive(false);
    // Undoes the alpha of 0 that OffUIObjectForRunEnd leaves behind.
    if (auto* bottom = bottomContentCanvasGroup.Get()) bottom->SetAlpha(1);
    if (auto* fly = battleExpFlyImage.Get()) fly->GetNode().SetActive(false);
}

void HUDBattle::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    ObserveMainPlayer(false);
}

void HUDBattle::ObserveMainPlayer(bool observe) {
    PlayerInstance* player = MainPlayer();
    // Repeating the current state does nothing, so the observer is not added twice. The exception
    // is a request to observe while already observing with the player gone: it falls through and
    // clears the flag, so that a later call can register with a new player.
    if (observe == _observing && (!observe || player)) return;
    if (player) {
        for (const auto& resource : {player->TotalGold, player->TotalGem}) {
            if (!resource) continue;
            if (observe)
                resource->AddObserver(*this);
            else
                resource->RemoveObserver(*this);
        }
    }
    // Stays false when there was no player to observe, whatever was asked for.
    _observing = observe && player;
}

void HUDBattle::OnObjectChanged(Observable& observable) {
    auto* resource = dynamic_cast<GameResource*>(&observable);
    // Gems are observed too, but a change in them redraws nothing here.
    if (resource && resource->resourceType == GameResourceType::Gold) UpdateGoldText();
}

void HUDBattle::UpdateGoldText() {
    PlayerInstance* player = MainPlayer();
    auto* text = textGold.Get();
    if (!player || !text || !player->TotalGold) return;
    text->SetText(Extensions_Number::FormatGold(player->TotalGold->Value));
}

void HUDBattle::UpdateTurnText() {
    if (auto* text = currNeedStepText.Get()) text->SetText("");
}

// The clock module is preferred and the plain label stands in only when there is none. While
// building time is inactive, both are emptied and the clock is hidden.
void HUDBattle::UpdateBuildingTimeText() {
    ResolveSlipClock();
    SlipClockModuleUI* clock = slipClockModule.Get();
    auto* plain = buildingTimeText.Get();
    if (BuildingTimeRunState::IsActive()) {
        if (clock) {
            clock->GetNode().SetActive(true);
            clock->SetTime(BuildingTimeRunState::CurrentMinutesOfDay(), true, BuildingTimeRunState::IsTimeHidden());
            clock->SetNightTint(BuildingTimeRunState::IsPastMidnight());
            if (plain) plain->GetNode().SetActive(false);
        } else if (plain) {
            plain->SetText(BuildingTimeRunState::FormatDisplayTime());
        }
        return;
    }
    if (plain) plain->SetText("");
    if (clock) {
        clock->ClearDisplay();
        clock->GetNode().SetActive(false);
    }
}

std::string HUDBattle::GetBuildingTimeDisplayText() const {
    return BuildingTimeRunState::IsActive() ? BuildingTimeRunState::FormatDisplayTime() : std::string();
}

void HUDBattle::UpdateLootPercentText() {
    auto* text = lootPercentText.Get();
    if (!text) return;
    auto* run = GamePlayManager::Instance();
    if (!run) {
        text->SetText("");
        return;
    }
    const int total = run->MapLootTotalUnitsAtSpawn();
    // Also keeps the division below from dividing by zero.
    if (total < 1) {
        text->SetText(Loc::Get("hud_loot_empty"));
        return;
    }
    const float percent = static_cast<float>(run->MainPlayerLootCollectedUnits()) * 100.0f / static_cast<float>(total);
    // Rounds to the nearest whole percent, with halves going to the even number in the default
    // rounding mode: 1 of 8 units is 12.5 and shows 12, 3 of 8 is 37.5 and shows 38.
    text->SetText(Loc::F("hud_loot_percent", static_cast<int>(std::nearbyint(percent))));
}

void HUDBattle::UpdateProgressRoomText() {
    auto* text = progressRoomText.Get();
    if (!text) return;
    PlayerInstance* player = MainPlayer();
    MapManager* map = MapManager::Instance();
    // Clears the text instead of leaving the counts of an earlier run.
    if (!player || !map) {
        text->SetText("");
        return;
    }
    const int visited = static_cast<int>(player->VisitedNodeMaps().size());
    const int total = static_cast<int>(map->AllRoomMaps().size());
    text->SetText(Loc::F("hud_looted_rooms", visited, total));
}

void HUDBattle::UpdateRescuedSurvivorCount(int count) {
    auto* text = rescuedSurvivorCountText.Get();
    if (!text) return;
    // A count of zero hides the label, so its old text need not be cleared.
    text->GetNode().SetActive(count > 0);
    if (count > 0) text->SetText("<sprite name=Rescue>: " + std::to_string(count));
}

void HUDBattle::SyncRoomKeyHudFromRunState() { SetRoomKeyHudVisible(LockKeyRoomController::ShouldShowHudKeyIcon()); }

void HUDBattle::SetRoomKeyHudVisible(bool visible) {
    if (auto* key = roomKeyHudItem.Get()) key->GetNode().SetActive(visible);
}

RectTransform* HUDBattle::RoomKeyHudRect() const {
    auto* key = roomKeyHudItem.Get();
    return key ? &RectTransform::Of(key->GetNode()) : nullptr;
}

// Uses the laid-out width, or the size delta while the layout still gives practically none. The
// absolute value keeps the fallback from turning negative, which would swap the two slide targets.
float HUDBattle::ContainerTimeWidth() const {
    const RectTransform* rect = containerTime.Get();
    if (!rect) return 0;
    const float width = rect->Size().x;
    return width > 0.01f ? width : std::abs(rect->SizeDelta().x);
}

void HUDBattle::SlideContainerTo(float x) {
    RectTransform* rect = containerTime.Get();
    if (!rect) return;
    // The earlier slide is stopped first, so that two tweens never pull the same position to
    // different targets.
    _containerSlide.Kill();
    _containerSlide = tween::MoveAnchored(*rect, glm::vec2(x, rect->AnchoredPosition().y),
                                          std::max(containerTimeSlideDuration, MinSlideSeconds))
                          .SetEase(tween::Ease::OutCubic)
                          .RealTime();
}

// Slides the container to plus half its width and leaves the way back, to minus half, to the
// routine. With a width of 200 the two targets are x = 100 and x = -100; y is kept.
void HUDBattle::BeginContainerTimeFlow() {
    if (!containerTime) return;
    SlideContainerTo(0.5f * ContainerTimeWidth());
    // A newer flow takes over: the older routine sees its generation is gone and ends.
    ++_containerReleaseGeneration;
    _containerReleaseRunning = true;
    // The routine copies the generation when it starts, so the counter has to be raised before
    // this call.
    StartRoutine(CoReleaseContainerTime());
}

// Slides the container back once the bag and roguelike flow has been idle on two checks one frame
// apart, so a gap of a single frame between two steps does not release it. Idle on frame 10 but
// busy on 11 starts the wait over; idle on 12 and 13 ends it.
engine::Routine HUDBattle::CoReleaseContainerTime() {
    const int generation = _containerReleaseGeneration;
    auto busy = [] {
        auto* run = GamePlayManager::Instance();
        return run && run->IsMainPlayerBagAndRoguelikeFlowBusy();
    };
    // Gives the flow a frame to become busy before the first check.
    co_await engine::NextFrame{};
    while (true) {
        if (generation != _containerReleaseGeneration) co_return;
        if (busy()) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::NextFrame{};
        // A newer flow may have begun during the wait. Without this second test the older routine
        // could clear the running flag and slide out the container that the newer one has just
        // brought in.
        if (generation != _containerReleaseGeneration) co_return;
        if (!busy()) break;
    }
    _containerReleaseRunning = false;
    SlideContainerTo(-0.5f * ContainerTimeWidth());
}

// The log is switched even when there is no meter. The battle is used only on the way in; leaving
// ignores it.
void HUDBattle::SetBattleConsoleVisible(bool inBattle, BattleInstance* battle) {
    if (ConsoleLogUI* log = consoleLog.Get()) log->GetNode().SetActive(!inBattle);
    ConsoleBattleUI* meter = consoleBattle.Get();
    if (!meter) return;
    if (inBattle) {
        // Settings and activation come before BeginBattle, so the meter is configured and active
        // when the battle reaches it.
        meter->AnimConfig = dpsLogAnimConfig;
        meter->GetNode().SetActive(true);
        meter->BeginBattle(battle);
    } else {
        meter->EndBattle();
        meter->GetNode().SetActive(false);
    }
}

bool HUDBattle::IsMainPlayerBattle(const BattleInstance* battle) const {
    PlayerInstance* player = MainPlayer();
    if (!battle || !player) return false;
    // Converted to the base type first, so that it is compared with the battle's two sides as the
    // same kind of pointer.
    const GroupUnit* main = player;
    return battle->GroupUnitA.Get() == main || battle->GroupUnitB.Get() == main;
}

void HUDBattle::OnMainPlayerBattleStarted(BattleInstance& battle) {
    // Battles between other groups leave the console as it is.
    if (IsMainPlayerBattle(&battle)) SetBattleConsoleVisible(true, &battle);
}

void HUDBattle::OnMainPlayerBattleEnded(BattleInstance& battle) {
    if (IsMainPlayerBattle(&battle)) SetBattleConsoleVisible(false, &battle);
}

void HUDBattle::SetupStatPlayer(UnitBase* unit) {
    if (auto* panel = uiStatPlayer.Get()) panel->Setup(unit);
}

void HUDBattle::SetXpBarVisible(bool visible) {
    if (auto* panel = uiStatPlayer.Get()) panel->SetXpBarVisible(visible);
}

engine::Node* HUDBattle::HpGroup() const {
    auto* panel = uiStatPlayer.Get();
    return panel ? panel->HpGroup() : nullptr;
}

void HUDBattle::RefreshStatPlayerDps() {
    if (auto* panel = uiStatPlayer.Get()) panel->RefreshDps();
}

bool HUDBattle::IsBattleXpGainPresentationActive() const {
    auto* panel = uiStatPlayer.Get();
    return panel && panel->IsXpGainPresentationActive();
}

void HUDBattle::RunWhenBattleXpBarPresentationComplete(std::function<void()> onComplete) {
    if (auto* panel = uiStatPlayer.Get()) {
        panel->RunWhenXpGainPresentationComplete(std::move(onComplete));
        return;
    }
    // With no panel there is no presentation to wait for, so the callback runs at once, before
    // this method returns.
    if (onComplete) onComplete();
}

void HUDBattle::OffUIObjectForRunEnd() {
    if (auto* loot = lootPercentText.Get()) loot->GetNode().SetActive(false);
    if (auto* rescued = rescuedSurvivorCountText.Get()) rescued->GetNode().SetActive(false);
    if (auto* bottom = bottomContentCanvasGroup.Get()) bottom->SetAlpha(0);
}

void HUDBattle::ShowExtractConfirmation(std::function<void()> onExtract) {
    // The screen's own popup settings win over the shared ones; with neither, the localized texts
    // below are used.
    const auto config = extractPopupConfig ? extractPopupConfig : BattleExtractPopupConfig::Load();
    // The wrapper lets callers pass an empty function, which then does nothing on confirmation.
    auto onYes = [onExtract = std::move(onExtract)] {
        if (onExtract) onExtract();
    };
    PopupYesNo* question =
        config ? PopupYesNo::Show(*config, {}, std::move(onYes))
               : PopupYesNo::Show(Loc::Get("battle_retreat_title"), Loc::Get("battle_retreat_desc"), {},
                                  std::move(onYes), Loc::Get("resume_run_yes"), Loc::Get("battle_retreat_yes"));
    // Staying is the main action and leaving the risk, in the colours of the resume prompt's Continue and Abandon.
    if (question) question->SetAnswerStyles(kit::Yellow, kit::Red);
}

void HUDBattle::OnBtnExtractClicked() {
    GamePlayManager* run = GamePlayManager::Instance();
    // In battle, on the way to one, with the bag open or while walking the button does nothing at all.
    if (!run || !run->CanPlayerExtract()) return;
    ShowExtractConfirmation([] {
        // The run is looked up again when the answer comes, because the question can stay open
        // after the run that passed the check above has gone.
        if (GamePlayManager* current = GamePlayManager::Instance()) current->TriggerPlayerExtract();
    });
}

void HUDBattle::RefreshSoundIcon() {
    auto* sounds = SoundManager::Instance();
    auto* icon = IconBlock.Get();
    if (!sounds || !icon) return;
    // Only effects and music together count as on; a mixed state shows the off picture.
    const bool on = sounds->IsSoundFXEnable() && sounds->IsMusicEnable();
    const std::string& picture = on ? SoundOnSprite : SoundOffSprite;
    if (!picture.empty()) icon->Sprite = kit::Picture(picture, RectTransform::Of(icon->GetNode()).Size());
}

void HUDBattle::OnOffSoundButtonClicked() {
    auto* sounds = SoundManager::Instance();
    if (!sounds) return;
    // A mixed state counts as off, so with effects on and music off the first click turns both on
    // and the next turns both off.
    const bool on = sounds->IsSoundFXEnable() && sounds->IsMusicEnable();
    sounds->SetIsSoundFXEnable(!on);
    sounds->SetIsMusicEnable(!on);
    RefreshSoundIcon();
    MWModuleBridge::PlayClickSound();
}

void HUDBattle::OnBtnGetViewMainPlayerClicked() {
    // Every room takes its visited or unvisited look for the main player.
    if (MapManager* map = MapManager::Instance())
        if (auto* run = GamePlayManager::Instance()) map->PreviewNodeMapVisited(run->MainPlayer());
}

void HUDBattle::OnBtnSpawnMainClicked() {
    if (auto* run = GamePlayManager::Instance()) run->SpawnMainPlayer();
}

void HUDBattle::LateUpdate() {
    // Evaluated every frame, after the frame's updates.
    UpdateStopMovingHint();
}

void HUDBattle::UpdateStopMovingHint() {
    auto* run = GamePlayManager::Instance();
    const bool wanted = run && run->IsPlaying() && run->CanMainPlayerStopAtNextRoom();
    // Built when first wanted. If the panel or its XP bar is not there yet, the reference stays
    // empty and the next frame tries again.
    if (wanted && !_stopMovingHint) CreateStopMovingHint();
    engine::Node* hint = _stopMovingHint.Get();
    // The node's own active flag serves as the memory of the last state, so the pulse restarts on
    // a change and not every frame.
    if (!hint || hint->ActiveSelf() == wanted) return;
    hint->SetActive(wanted);
    // The pulse loops without end, so it has to be stopped by hand when the hint is hidden.
    _stopMovingHintPulse.Kill();
    _stopMovingHintPulse = {};
    if (!wanted) return;
    auto* label = hint->Get<engine::ui::Label>();
    if (!label) return;
    // A stopped pulse leaves the alpha wherever it was. Starting from 0.6, for example, the new
    // one would swing only between 0.6 and 0.45.
    label->Color.a = 1;
    _stopMovingHintPulse = tween::Fade(*label, HintPulseAlpha, stopMovingHintPulseDuration)
                               .SetEase(tween::Ease::InOutSine)
                               .SetLoops(tween::Infinite, tween::LoopType::Yoyo)
                               .RealTime();
}

void HUDBattle::CreateStopMovingHint() {
    UI_StatPlayer* panel = uiStatPlayer.Get();
    RectTransform* xpBar = panel ? panel->XpBarRect() : nullptr;
    engine::Node* parent = xpBar ? xpBar->GetNode().Parent() : nullptr;
    if (!parent) return;
    engine::Node& hint = parent->AddChild("StopMovingHint");
    auto& rect = RectTransform::Of(hint);
    rect.SetAnchors(xpBar->AnchorMin(), xpBar->AnchorMax());
    // The pivot is the middle of the top edge, so the position set below places that edge and the
    // text hangs downward from it.
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({std::max(xpBar->Size().x, HintMinWidth), HintHeightPerFontSize * stopMovingHintFontSize});
    const auto corners = xpBar->WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    const glm::vec3 bottomMid = (corners[0] + corners[3]) * 0.5f;
    const glm::vec3 local = parent->InverseTransformPoint(bottomMid);
    // The anchored position is measured from the anchor point inside the parent.
    const auto parentRect = RectTransform::Of(*parent).LocalRect();
    // Example: a parent rect from (-540, -100) with size (1080, 200) and an anchor of (0.5, 0.5)
    // gives (0, 0). With the bar's bottom middle at local (0, -20) and a gap of 8, the hint lands
    // at (0, -28).
    const glm::vec2 anchorPoint = parentRect.Min + parentRect.Size * xpBar->AnchorMin();
    rect.SetAnchoredPosition(glm::vec2(local) - anchorPoint - glm::vec2(0, stopMovingHintGapBelowXpBar));
    auto& label = hint.Add<engine::ui::Label>();
    // The borrowed style must be copied before the lines below, since it would overwrite their
    // size, wrapping and alignment.
    if (const auto* source = progressRoomText ? progressRoomText.Get() : textGold.Get()) label.Style = source->Style;
    label.Style.Size = stopMovingHintFontSize;
    label.Style.AutoSize = false;
    label.Style.Wrap = false;
    label.Style.Horizontal = engine::text::HorizontalAlignment::Center;
    label.Style.Vertical = engine::text::VerticalAlignment::Top;
    label.Color = kit::White;
    label.RaycastTarget = false;
    label.SetText(Loc::Get("hud_stop_moving_hint"));
    // Starts inactive, so that UpdateStopMovingHint sees a change in the same call, shows the hint
    // and starts its pulse.
    hint.SetActive(false);
    _stopMovingHint = engine::Ref<engine::Node>(hint);
}

void HUDBattle::OnDestroy() {
    // The tweens act on nodes that go with this screen, so they are stopped before it does.
    _stopMovingHintPulse.Kill();
    _containerSlide.Kill();
    // A notice that goes with the screen must not leave the game paused.
    if (IsDangerousTimeMilestoneNotiShowing()) EndDangerousTimeMilestoneNoti();
    KillDangerousTimeMilestoneTweens();
    KillBattleExpFly();
    // Removes this screen from the player's resources, which would otherwise go on notifying it.
    ObserveMainPlayer(false);
    // Cleared only when it points at this screen, so that another one already remembered stays
    // known.
    if (KnownInstance().Get() == this) KnownInstance().Reset();
    BaseHUD::OnDestroy();
}

} // namespace marlow
