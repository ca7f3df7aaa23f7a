// The popup that closes every run: victory, a safe retreat, a defeat or the end of a side-mode run. The routines
// before it empty the bag item by item with floating coin labels; the popup then lists the loot, advances the
// campaign on a win, grants the bag's coins with the result's save and offers replay, home and a doubled reward,
// which adds the rest of the multiplied coins. The first exit or claim locks every exit.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/record.h"
#include "engine/scene/scene.h"
#include "items/equipment_type.h"
#include "run/end/run_end_granted_rewards.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class BattleBagManager;
class GamePlayManager;
class ItemRewardAFKUI;
class PlayerInstance;
class PopupManagerHUD;
class UI_BattleBagGridView;
struct MapInfo;
struct RunEndBagPresentationSO;

enum class RunEndResultUiState : int32_t { RunFailed = 0, SafeRetreat = 1, BossDefeated = 2 };
ENUM_NAMES(RunEndResultUiState, RunFailed, SafeRetreat, BossDefeated)

enum class SideModeResultVisual : int32_t { None = 0, FarmGold = 1, FarmBPWin = 2, FarmBPLose = 3 };
ENUM_NAMES(SideModeResultVisual, None, FarmGold, FarmBPWin, FarmBPLose)

// One bag item the run-end chain collects.
struct CollectableStep {
    std::string Uid;
    int32_t CoinValue = 0;
};

class PopupGameResult : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupGameResult";

    // Waits of the run-end sequences, seconds.
    static constexpr float RunEndWinHelicopterWaitSeconds = 3.5f;
    static constexpr float RunEndRetreatLoseGrantDelaySeconds = 1.0f;
    static constexpr float SideModeLoseHoldSeconds = 1.0f;
    static constexpr float SideModeAfterGemPauseSeconds = 0.15f;
    // The side modes' own result texts, the same in every language.
    static constexpr const char* FarmBPEscapedTitle = "<color=#FFA500>ESCAPED!</color>";
    static constexpr const char* FarmBPDefeatedTitle = "<color=#FF0000>DEFEATED!</color>";
    static constexpr const char* FarmBPDetailsFormat = "Blueprint Farm - Stage {0}\n+{1} Blueprint";
    static constexpr const char* FarmGoldTitle = "<color=#FFD54A>GOLD FARM</color>";

    // Floating labels and the chest container.
    static constexpr glm::vec4 GoldFloatLabelColor{1, 0.92f, 0.35f, 1};
    static constexpr glm::vec4 BlueprintFloatLabelColor{0.55f, 0.82f, 1, 1};
    static constexpr glm::vec4 GemFloatLabelColor{0.62f, 0.95f, 1, 1};
    static constexpr glm::vec4 ChestConditionSuccessColor{0.35f, 0.92f, 0.42f, 1};
    static constexpr glm::vec4 ChestConditionFailColor{0.55f, 0.55f, 0.55f, 1};
    static constexpr float ChestConditionMarkStartScale = 3.0f;
    static constexpr float ChestConditionMarkPopDuration = 0.3f;
    static constexpr float ChestConditionTextColorDuration = 0.3f;
    static constexpr float ChestRewardIconStartScale = 3.0f;
    static constexpr float ChestRewardIconPopDuration = 0.3f;
    static constexpr float SideModeGemLabelScale = 1.6f;
    static constexpr float SideModeGemRisePixels = 220;
    static constexpr float SideModeGemRiseSeconds = 0.9f;
    static constexpr float SideModeGemHoldSeconds = 0.4f;
    static constexpr float SideModeGemFadeSeconds = 0.4f;

    // Set by the template.
    engine::Ref<engine::ui::Label> messageText;
    engine::Ref<engine::ui::Label> detailsText;
    engine::Ref<engine::ui::Label> textCampaignProgress;
    engine::Ref<engine::ui::Button> homeButton;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Button> replayButton;
    engine::Ref<engine::ui::Button> runEndRewardAdsButton;
    engine::Ref<engine::ui::Label> runEndRewardAdsButtonText;
    bool useNewRunResultUi = true;
    engine::Ref<engine::Node> legacyResultRoot;
    engine::Ref<engine::Node> newResultRoot;
    engine::Ref<engine::Node> stateRunFailed;
    engine::Ref<engine::ui::Label> stateRunFailedSubtitleText;
    engine::Ref<engine::Node> stateSafeRetreat;
    engine::Ref<engine::ui::Label> stateSafeRetreatSubtitleText;
    engine::Ref<engine::Node> stateBossDefeated;
    engine::Ref<engine::ui::Label> stateBossDefeatedSubtitleText;
    engine::Ref<engine::Node> stateGoldMode;
    engine::Ref<engine::ui::Label> stateGoldModeSubtitleText;
    engine::Ref<engine::Node> stateBPModeWin;
    engine::Ref<engine::ui::Label> stateBPModeWinSubtitleText;
    engine::Ref<engine::Node> stateBPModeLose;
    engine::Ref<engine::ui::Label> stateBPModeLoseSubtitleText;
    engine::Ref<engine::Node> stateRunFailedRibbon;
    engine::Ref<engine::Node> stateSafeRetreatRibbon;
    engine::Ref<engine::Node> stateBossDefeatedRibbon;
    engine::Ref<engine::Node> lootSlotsRoot;
    engine::Ref<ItemRewardAFKUI> lootSlotTemplate;
    // Builds one more loot slot under lootSlotsRoot (the template's copy).
    engine::TemplateBuilder lootSlotPrefab;
    int maxLootSlots = 8;

    // The chest container (set by the template or found by name).
    engine::Ref<engine::ui::RectTransform> chestRewardContainer;
    float chestRewardContainerLoseHeight = 0;
    float chestRewardContainerWinHeight = 0;
    engine::Ref<engine::ui::Image> chestImage;
    engine::Ref<engine::ui::Label> textLootAllRoom;
    engine::Ref<engine::Node> lootAllRoomTick;
    engine::Ref<engine::Node> lootAllRoomFail;
    engine::Ref<engine::ui::Label> textDefeatOtherPlayer;
    engine::Ref<engine::Node> defeatOtherPlayerTick;
    engine::Ref<engine::Node> defeatOtherPlayerFail;
    engine::Ref<engine::Node> rewardIcon1;
    engine::Ref<engine::Node> rewardIcon2;
    engine::Ref<engine::ui::Image> rewardIcon1Image;
    engine::Ref<engine::ui::Image> rewardIcon2Image;

    // ---- Flow and granting ----

    static void ApplyRunEndResult(PopupGameResult* popup, int32_t collectableGold,
                                  const std::optional<std::string>& chestRewardChestId, bool isRetreat);
    void SetWin(int32_t collectableGoldReceived);
    void SetRetreat(int32_t collectableGoldReceived);
    void SetLose(int32_t collectableGoldSalvaged);
    void SetSideModeResult(bool won, const std::string& title, const std::string& details);

    // The bag's end-of-run finalisation, for the bag's owner.
    static int BuildCollectableStepsIntoBuffer(BattleBagManager* bagManager, PlayerInstance* owner,
                                               std::vector<CollectableStep>& steps, bool onlyPositiveCoinValue);
    static int32_t SumCollectableCoinValue(BattleBagManager* bagManager, PlayerInstance* owner);
    static int32_t CollectAllCollectablesFromBattleBag(BattleBagManager* bagManager, PlayerInstance* owner);
    static void DepositItemsFromBattleBag(BattleBagManager* bagManager, PlayerInstance* owner);
    static bool TryDepositRewardGearItem(BattleBagManager* bagManager, PlayerInstance* owner, const std::string& uid);
    static void RecordRunEndBagEarnStatistics(BattleBagManager* bagManager, PlayerInstance* owner);
    // When the bag cannot be presented: statistics, every collectable, then the deposit; returns the coins.
    static int32_t FinalizeRunEndBagLoot(BattleBagManager* bagManager, PlayerInstance* owner);
    // A defeat hands over what it keeps before the save that ends the run: the bag's coins, the blueprints its coin
    // items roll, its reward gear and chests, and the pickups counted. A game ended while the bag pays out still has
    // them; the presentation and the result show them without granting them again. Returns the coins paid.
    static int32_t GrantDefeatSalvage(BattleBagManager* bagManager, PlayerInstance* owner);

    void OnBtnReplayClicked();
    void OnBtnHomeClicked();
    void OnBtnBackClicked();
    void OnBtnRunEndRewardAdsClicked();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;

    bool CanShowRunEndClaimRewardButton() const;
    // The first exit or claim locks all four buttons until the popup has hidden.
    bool ExitLocked() const { return _exitLocked; }
    int32_t PendingRunEndCoins() const { return _runEndCoinGranted; }
    bool RunEndCoinsCommitted() const { return _runEndCoinsCommitted; }
    bool RunEndRewardAdsUsed() const { return _runEndRewardAdsUsed; }
    RunEndResultUiState ResultUiState() const { return _runEndResultUiState; }
    SideModeResultVisual ResultSideModeVisual() const { return _sideModeResultVisual; }
    const std::vector<RunEndLootDisplayEntry>& LootDisplayEntries() const { return _lootDisplayBuffer; }

    // ---- Presentation sequences (started by the run controller on itself) ----

    static engine::Routine CoPresentWinRunEnd(engine::Ref<GamePlayManager> host,
                                              std::optional<std::string> chestRewardChestId, bool isRetreat);
    static engine::Routine CoPresentRetreatRunEnd(engine::Ref<GamePlayManager> host);
    static engine::Routine CoPresentLoseRunEnd(engine::Ref<GamePlayManager> host);
    static engine::Routine CoPlayFarmBPExitGem(engine::Ref<GamePlayManager> host);
    // A side-mode run is settled the moment it ends, before anything is shown: the grant, its record, its save, the
    // stage's completion and the end's analytics, once. A game ended during the presentation keeps all of it.
    // The Blueprint Farm's settlement gives the blueprints granted; the Gold Farm's, the coins.
    static int32_t SettleFarmBPRunEnd(PlayerInstance* mainPlayer, bool won);
    static int32_t SettleFarmGoldRunEnd();
    // These only show what the settlement granted.
    static engine::Routine CoPresentFarmBPRunEnd(engine::Ref<GamePlayManager> host, bool won, int32_t blueprints);
    static engine::Routine CoPresentFarmGoldRunEnd(engine::Ref<GamePlayManager> host, int32_t coins);
    // Shows what the settlement already granted: each fragment leaves the bag under a label of its worth.
    static engine::Routine
    CoPlayFarmBPFragmentSale(engine::Ref<GamePlayManager> host, engine::Ref<PopupManagerHUD> popups,
                             engine::Ref<BattleBagManager> bagManager, engine::Ref<PlayerInstance> owner,
                             engine::Ref<UI_BattleBagGridView> gridView, std::vector<int32_t> tierValues);
    // The coloured "escaped" or "defeated" title of a Blueprint Farm result.
    static std::string FarmBPResultTitle(bool won);

    static engine::Routine CoWaitRealtimeSeconds(float seconds);
    static engine::Routine CoWaitBagChainPending(std::shared_ptr<int> pendingBox, engine::Ref<engine::Object> host);
    static engine::Routine CoHideBattleBagAndWait(engine::Ref<PopupManagerHUD> popupManager);
    static float GetBagItemChainDurationScale(int itemIndex, int totalItems);
    // (collect duration scale, float duration scale)
    static std::pair<float, float> GetRunEndChainAnimScales(int itemIndex, int totalItems);
    static void StartRunEndCollectableRewardFloats(BattleBagManager* bagManager, PlayerInstance* owner,
                                                   const std::string& uid, int32_t coinValue,
                                                   engine::Ref<engine::Object> host,
                                                   engine::Ref<engine::Node> floatParent, glm::vec3 worldStart,
                                                   float floatDurationScale);
    static std::string GetFragmentSpriteName(int fragmentType);
    static glm::vec3 ResolveUiWorldPositionOverUnit(engine::ui::RectTransform* canvasRect, PlayerInstance* player);
    // The presentation settings: the bag popup in run-end view, else the bag manager's, else the asset, else
    // built-in defaults; never missing.
    static std::shared_ptr<const RunEndBagPresentationSO> PresentationSettings();

    // ---- Floating labels ----

    static engine::Routine CoFloatGoldLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart, int32_t coinAmount,
                                            engine::Ref<engine::Object> host, float durationScale);
    static engine::Routine CoFloatTextLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart, std::string text,
                                            glm::vec4 color, engine::Ref<engine::Object> host, float durationScale);
    static engine::Routine CoFloatBlueprintGrantLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                      EquipmentType blueprintType, int32_t amount,
                                                      engine::Ref<engine::Object> host, float durationScale);
    static engine::Routine CoFloatBlueprintGrantLabelAfterDelay(engine::Ref<engine::Node> parent, glm::vec3 worldStart,
                                                                EquipmentType blueprintType, int32_t amount,
                                                                engine::Ref<engine::Object> host, float durationScale,
                                                                float delaySeconds, std::function<void()> onComplete);
    static engine::Routine CoFloatGemLabel(engine::Ref<engine::Node> parent, glm::vec3 worldStart, std::string text,
                                           engine::Ref<engine::Object> host);

    // ---- Chest milestone container ----

    void TryShowChestRewardContainer(const std::optional<std::string>& chestRewardChestId, bool revealRewardIcons);
    void ApplyChestRewardContainerHeight(float height);
    void StopChestRewardPresentation();
    void ResetChestRewardVisualState();
    void RewindChestRewardTweens();
    void EnsureChestRewardRefsBound();
    static std::string ResolveOneMilestoneChestId(const MapInfo* mapInfo, const std::string& grantedChestRewardId,
                                                  bool useGrantedChestId);
    static std::string ResolveTwoMilestoneChestId(const MapInfo* mapInfo, const std::string& grantedChestRewardId,
                                                  bool useGrantedChestId);

private:
    // Flow and granting.
    void ApplyCampaignResult(RunEndResultUiState state, int32_t coins);
    static bool AdvanceCampaignOnWin(GamePlayManager* run);
    void BindStateReferences();
    static bool IsZeroCoinPlaceholder(const RewardData& reward);
    void GrowLootSlotPool(int count);
    static void ShowLootSlot(ItemRewardAFKUI& slot, const RewardData& reward, bool allowZero);
    bool CanPayClaim() const;
    void ExitHome();
    void TryShowChestRewardContainerIfBuilt(const std::optional<std::string>& chestRewardChestId,
                                            bool revealRewardIcons);
    void ApplyChestRewardContainerHeightIfBuilt(float height);
    void StopChestRewardPresentationIfBuilt();
    void ResetChestRewardVisualStateIfBuilt();
    void CaptureUnlockContext();
    void SetRunEndCoinState(int32_t coins);
    void ApplyNewResultPresentation(RunEndResultUiState state, SideModeResultVisual visual);
    void RefreshNewResultLootGrid();
    void RefreshRunEndRewardAdsButton();
    void TryConsumeRewardedForRunEndReward(std::function<void()> grant);
    void ApplyRunEndRewardAdsMultiplierBonus();
    void CommitRunEndBaseCoinsIfNeeded();
    void BindButtons();
    bool TryLockExits();

    int32_t _runEndCoinGranted = 0;
    bool _runEndCoinsCommitted = false;
    bool _runEndRewardAdsUsed = false;
    bool _runEndAdInProgress = false;
    bool _exitLocked = false;
    std::optional<RunEndGrantedRewards::Snapshot> _runEndClaimSnapshot;
    std::string _runEndFeatureUnlockChapterId;
    int _runEndFeatureUnlockLevelInChapter = 0;
    RunEndResultUiState _runEndResultUiState = RunEndResultUiState::RunFailed;
    SideModeResultVisual _sideModeResultVisual = SideModeResultVisual::None;
    AdsShowSession _runEndAdsShow;
    std::vector<RunEndLootDisplayEntry> _lootDisplayBuffer;
    std::vector<engine::Ref<ItemRewardAFKUI>> _lootSlotPool;

    // Chest milestone container.
    engine::Routine CoPlayChestRewardPresentation(std::optional<std::string> grantedChestRewardId,
                                                  bool revealRewardIcons);
    engine::Routine CoPlayConditionMarkAndText(engine::Ref<engine::ui::Label> text, engine::Ref<engine::Node> tick,
                                               engine::Ref<engine::Node> fail, bool satisfied);
    engine::Routine CoRevealRewardIcon(engine::Ref<engine::Node> icon);
    void PrepareChestRewardIcons(const std::string& oneMilestoneChestId, const std::string& twoMilestoneChestId);
    void ApplyChestIcon(engine::ui::Image* image, const std::string& chestId);

    std::optional<engine::RoutineHandle> _chestRewardPresentationRoutine;
    glm::vec4 _lootAllRoomTextDefaultColor{1, 1, 1, 1};
    glm::vec4 _defeatOtherPlayerTextDefaultColor{1, 1, 1, 1};
    bool _chestRewardRefsBound = false;
};

// Registers the popup's template "HUD/PopupGameResult".
void RegisterGameResultViews();

} // namespace marlow
