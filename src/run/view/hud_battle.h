// The screen over the map for the whole of a run: the run's gold, the building clock, the looted rooms, the rescued
// survivors and the room key; the player stat panel; the sound toggle and the extract button. It slides the clock
// away around battles and loot and pulses a stop-moving hint while the squad walks a long path. Other code reaches
// it through Instance() and skips its step when there is no such screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/core/observable.h"
#include "run/view/battle_extract_popup_config.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
namespace render {
struct Region;
}
namespace ui {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace ui
} // namespace engine

namespace marlow {

class BattleInstance;
class HUDRoomOffscreenIndicators;
class PlayerInstance;
class ConsoleBattleUI;
class ConsoleLogUI;
struct ConsoleBattleDpsLogAnimConfig;
class SlipClockModuleUI;
struct RoomKeyFlyCenterRingState;
class UI_BattleBagItemView;
class UI_StatPlayer;
class UnitBase;

class HUDBattle : public BaseHUD, public IObserver {
public:
    static constexpr const char* HudName = "HUDBattle";

    // The screen, found in the loaded scene when it is not known yet.
    static HUDBattle* Instance();

    // Set while the developer's panel is open, so that the screen shows the developer's controls from its next
    // Show; players never see them.
    inline static bool DeveloperControlsShown = false;

    // ---- set by the template
    engine::Ref<engine::ui::Button> OnOffSoundButton;
    engine::Ref<engine::ui::Image> IconBlock;
    std::string SoundOnSprite, SoundOffSprite; // picture paths
    engine::Ref<engine::ui::Button> btnExtract;
    // The developer's spawn button; shown only while DeveloperControlsShown holds.
    engine::Ref<engine::ui::Button> btnSpawnMain;
    std::shared_ptr<const BattleExtractPopupConfig> extractPopupConfig;
    engine::Ref<engine::ui::Label> textGold;
    engine::Ref<UI_StatPlayer> uiStatPlayer;
    engine::Ref<engine::ui::Label> currNeedStepText;
    engine::Ref<engine::ui::Label> buildingTimeText;
    engine::Ref<engine::ui::RectTransform> containerTime;
    engine::Ref<SlipClockModuleUI> slipClockModule;
    engine::Ref<engine::ui::Label> lootPercentText;
    engine::Ref<engine::ui::Label> progressRoomText;
    engine::Ref<engine::ui::Label> rescuedSurvivorCountText;
    engine::Ref<engine::ui::Image> roomKeyHudItem;
    engine::Ref<engine::ui::CanvasGroup> bottomContentCanvasGroup;
    // Where the HP bars of the battle's units are drawn: under the HUD's panels.
    engine::Ref<engine::Node> hpBarLayer;

    // ---- settings
    float containerTimeSlideDuration = 0.35f; // seconds, at least 0.01 is used
    float stopMovingHintFontSize = 32;
    float stopMovingHintGapBelowXpBar = 8;
    float stopMovingHintPulseDuration = 0.8f; // seconds, half a period

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override {}
    void OnObjectChanged(Observable& observable) override;

    void UpdateGoldText();
    void UpdateTurnText();
    void UpdateBuildingTimeText();
    std::string GetBuildingTimeDisplayText() const;
    void UpdateLootPercentText();
    void UpdateProgressRoomText();
    void UpdateRescuedSurvivorCount(int count);
    void SyncRoomKeyHudFromRunState();
    void SetRoomKeyHudVisible(bool visible);
    engine::ui::RectTransform* RoomKeyHudRect() const;
    engine::ui::RectTransform* ContainerTimeRect() const { return containerTime.Get(); }
    void BeginContainerTimeFlow();
    void SetBattleConsoleVisible(bool inBattle, BattleInstance* battle = nullptr);
    void OnMainPlayerBattleStarted(BattleInstance& battle);
    void OnMainPlayerBattleEnded(BattleInstance& battle);
    void SetupStatPlayer(UnitBase* unit);
    void SetXpBarVisible(bool visible);
    engine::Node* HpGroup() const;
    // A copy of the health group (its track, fill and label, at the group's size) under another parent, for a
    // screen that shows the leader's health beside its own content.
    static engine::Node& CopyHpGroup(engine::Node& group, engine::Node& parent, std::string name);
    void RefreshStatPlayerDps();
    bool IsBattleXpGainPresentationActive() const;
    void RunWhenBattleXpBarPresentationComplete(std::function<void()> onComplete);
    void OffUIObjectForRunEnd();
    void OnBtnExtractClicked();
    void OnOffSoundButtonClicked();
    void OnBtnGetViewMainPlayerClicked();
    void OnBtnSpawnMainClicked();

    // The extract confirmation with this screen's texts; Yes runs `onExtract`, No only closes it.
    void ShowExtractConfirmation(std::function<void()> onExtract);
    bool IsMainPlayerBattle(const BattleInstance* battle) const;
    // The container's slide width: its rectangle's, or its size's when the rectangle has none.
    float ContainerTimeWidth() const;
    bool IsContainerTimeReleasePending() const { return _containerReleaseRunning; }
    engine::Node* StopMovingHint() const { return _stopMovingHint.Get(); }

    // ---- battle console and event log
    // The event log over the bottom block; hidden while a battle of the main player runs.
    engine::Ref<ConsoleLogUI> consoleLog;
    // The damage meter in the log's place while a battle of the main player runs, and how it animates.
    engine::Ref<ConsoleBattleUI> consoleBattle;
    std::shared_ptr<const ConsoleBattleDpsLogAnimConfig> dpsLogAnimConfig;
    // Posts a line to the event log; nothing without one.
    void AddLog(std::string text);
    void AddLogKey(std::string_view key);

    // ---- collect flights

    // The image that carries battle experience from the squad to the XP bar (it needs a picture).
    engine::Ref<engine::ui::Image> battleExpFlyImage;
    float battleExpFlyPopDuration = 0.12f;
    float battleExpFlyDuration = 0.5f;
    glm::vec3 battleExpFlyStartWorldOffset{0, 0.6f, 0};
    // Flies experience from the player to the XP bar on real time; false when nothing could be shown, and then
    // onComplete is not called (the caller grants at once).
    bool TryPlayBattleExpCollectFly(PlayerInstance* player, int baseXp, std::function<void()> onComplete);
    // Seconds of the room key's flight legs and of the item preview's whole flight.
    float roomKeyFlyDuration = 1;
    // The key's pause at the screen centre: hold seconds (negative reads as 0) and scale (0 or less reads as 2).
    float roomKeyFlyCenterHoldDuration = 1;
    float roomKeyFlyCenterScale = 2;
    // The ring that spins behind the key at the centre; none without a picture. Its alpha is always 1.
    std::string roomKeyFlyCenterRingSprite; // a picture path
    glm::vec4 roomKeyFlyCenterRingColor{1, 1, 1, 1};
    float roomKeyFlyCenterRingSizeMultiplier = 1.5f; // of the key's size; 0 or less reads as 1.5
    float roomKeyFlyCenterRingRotateDuration = 0.5f; // seconds a turn, at least 0.05
    float roomKeyFlyCenterRingPopDuration = 0.25f;   // at least 0.05
    float roomKeyFlyCenterRingFadeLeadTime = 0.2f;   // seconds before the hold ends that the ring fades
    // Flies the looted key from its place in the pick popup to the key slot on real time: to the screen centre,
    // a pause there with the spinning ring, then into the slot. `onComplete` always runs, at once without a slot.
    void PlayRoomKeyCollectFly(UI_BattleBagItemView* sourceView, std::function<void()> onComplete);
    // Flies a lesson's item preview into the clock (real time): it keeps its place on top of its root canvas, moves
    // onto the clock and takes its size, then hides and `onComplete` runs; at once without a preview or a clock.
    void PlayItemPreviewFlyToContainerTime(engine::ui::RectTransform* previewRoot, std::function<void()> onComplete);
    // The point on the canvas's plane over a world point; false without a camera or behind it.
    static bool TryProjectWorldPointToCanvasWorld(glm::vec3 worldPoint, const engine::ui::Canvas* canvas,
                                                  glm::vec3& canvasWorldPos);
    // A rectangle's width (bottom-left to bottom-right) and height (bottom-left to top-left) in world units.
    static void GetWorldRectSize(const engine::ui::RectTransform& rt, float& worldWidth, float& worldHeight);
    // A world size as a size in the rectangle's own units.
    static glm::vec2 WorldSizeToLocalSizeDelta(const engine::ui::RectTransform& rt, float worldWidth,
                                               float worldHeight);
    // The canvas a flight is drawn on: the one above the source view, else the one above this screen.
    engine::ui::Canvas* ResolveFlyCanvas(UI_BattleBagItemView* sourceView);
    // The middle of the screen a flight pauses at: the fly canvas's centre, else that of the canvas above the fly.
    static glm::vec3 ResolveFlyCanvasCenterWorld(engine::ui::Canvas* flyCanvas, engine::ui::RectTransform& flyRt,
                                                 glm::vec3 fallback);
    // A layer over the whole fly canvas, drawn last, that holds the flight.
    static engine::Node& CreateRoomKeyFlyOverlay(engine::Node& flyParent);
    // Puts the flying picture exactly over its source: same centre, pivot, turn and world size.
    static void CopyWorldRectVisual(const engine::ui::RectTransform& sourceRt, engine::ui::RectTransform& flyRt);

    // ---- clock milestones, room indicators and status effects
    engine::Ref<HUDRoomOffscreenIndicators> roomOffscreenIndicators;
    // The dangerous-time notice; unset references are looked up by name under the screen.
    engine::Ref<engine::Node> notiDangerousTimeMilestone;
    engine::Ref<engine::ui::Image> dangerousTimeMilestoneEffectImage;
    engine::Ref<engine::ui::Label> dangerousTimeMilestoneMonsterPowerText;
    engine::Ref<engine::ui::RectTransform> dangerousTimeMilestoneTextTap;
    engine::Ref<engine::Node> dangerousTimeMilestoneTextDes, dangerousTimeMilestoneImage;
    engine::Ref<engine::Node> dangerousTimeMilestoneTextDesBP, dangerousTimeMilestoneImageBP;
    float dangerousTimeMilestoneEffectBlinkDuration = 0.75f; // seconds, half a period; at least 0.05
    float dangerousTimeMilestoneTapPromptDelay = 2;          // real seconds before the prompt
    float dangerousTimeMilestoneTapPulseDuration = 0.6f;     // seconds, half a period; at least 0.05
    float dangerousTimeMilestoneTapPulseScale = 1.2f;        // 1 or less reads as 1.2

    // Pauses the game until the player taps after the prompt; ends at once when the notice cannot show.
    engine::Routine CoPlayDangerousTimeMilestoneNoti(float milestoneEnemyStatMultiplier);
    bool BeginDangerousTimeMilestoneNoti(float milestoneEnemyStatMultiplier);
    // The notice may show within moments (the clock's next step reaches a milestone): its full-screen glow, let go
    // while no frame showed it, is laid out again meanwhile, so that the notice's first frame does not wait for it.
    void ReadyDangerousTimeMilestoneNoti();
    void EndDangerousTimeMilestoneNoti();
    static std::string FormatMonsterPowerBonusText(float milestoneEnemyStatMultiplier);
    void LocalizeDangerousTimeMilestoneTexts(float milestoneEnemyStatMultiplier);
    void ApplyDangerousTimeMilestoneModeVisual(bool isBPMode);
    void BeginDangerousTimeMilestoneClockAlert(float blinkHalfDuration);
    void EndDangerousTimeMilestoneClockAlert();
    void ShowDangerousTimeMilestoneTapPrompt();
    // The mouse button went down or a finger touched in this frame.
    static bool IsScreenTapBegan();
    static engine::Routine WaitUnscaledSeconds(float seconds);
    void KillDangerousTimeMilestoneTweens();
    bool IsDangerousTimeMilestoneNotiShowing() const;
    bool IsDangerousTimeMilestoneTapPromptShown() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AppendRoomKeyCenterHold(engine::tween::SequenceTween& sequence, float hold,
                                 std::shared_ptr<RoomKeyFlyCenterRingState> ring, engine::Ref<engine::Node> flyParent,
                                 engine::Ref<engine::Node> key, glm::vec3 centre, glm::vec2 keySize, float keyScale);
    void SpawnRoomKeyCenterRing(RoomKeyFlyCenterRingState* ring, engine::Node* flyParent, engine::Node* key,
                                glm::vec3 centre, glm::vec2 keySize, float keyScale);
    engine::Routine CoReleaseContainerTime();
    void RefreshSoundIcon();
    void ResolveExtractButton();
    void ResolveContainerTime();
    void ResolveSlipClock();
    void ObserveMainPlayer(bool observe);
    void UpdateStopMovingHint();
    void CreateStopMovingHint();
    void SlideContainerTo(float x);

    engine::tween::Tween _containerSlide;
    bool _containerReleaseRunning = false;
    int _containerReleaseGeneration = 0;
    engine::Ref<engine::Node> _stopMovingHint;
    engine::tween::Tween _stopMovingHintPulse;
    bool _observing = false;

    // ---- battle console and event log

    // ---- collect flights
    void KillBattleExpFly();
    engine::tween::SequenceTween _battleExpFlySequence;

    // ---- clock milestones, room indicators and status effects
    void ResolveDangerousTimeMilestoneRefs();
    engine::tween::Tween _dangerBlinkTween;
    engine::tween::Tween _dangerTapPulseTween;
};

// Adds the collect flights' images to the screen's template.
void BuildHudBattleCollectFlights(engine::Node& root, HUDBattle& hud);

// Registers the screen's template "HUD/HUDBattle".
void RegisterHudBattleViews();

} // namespace marlow
