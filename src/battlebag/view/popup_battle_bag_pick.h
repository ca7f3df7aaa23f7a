// The loot pick popup: after a room or a battle pays bag items to the main player it opens over the map with that
// player's bag in its upper half and a sideways list of the offered items below. The player drags offers into the
// bag, merges them, recycles them into the run's recycle resource, expands the bag or crafts new offers, and
// closes it; whatever is still offered at the close is recycled. It is also the stage on which a new bag skill
// cell is revealed. One instance serves the whole app; game time is frozen while it shows, so every wait and
// tween of this class runs on real time or counts frames.
//
// One header, several sources, one concern each: popup_battle_bag_pick.cpp (opening, the queue and its rows,
// closing, hiding), _place.cpp (placing, swapping, returning and merging offers), _layout.cpp (the row layout),
// _recycle.cpp, _craft.cpp (expansion and crafting), _preview.cpp (drag value previews), _readouts.cpp (coin and
// DPS readouts, the skill-cell reveal, the side-mode widgets), _mystery.cpp (the mystery box and its reveal).
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/pick_offer_queue.h"
#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/pointer_event.h"
#include "rooms/mysterybox/mystery_box_offer.h"
#include "telemetry/trackers/ads_tracker.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Slider;
} // namespace engine::ui

namespace marlow {

class BattleBagManager;
class PlayerInstance;
class TutController_FullBag;
class TutController_MergeItem;
class RoomMap;
class UnitBase;
class UI_BattleBagGridView;
class UI_BattleBagItemView;
class UI_BattleBagPickListDropArea;
class UI_FarmBPBagHud;
class UI_HpBarDelayedFill;
class UI_MysteryBoxBubble;
struct BattleBagUpgradeTier;

class PopupBattleBagPick : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupBattleBagPick";
    static constexpr const char* TemplatePath = "HUD/PopupBattleBagPick";

    // A row of the pick list: the pooled object that holds one offer's item view.
    using PickRow = engine::Node;

    // The outcome a simulated release settled on; the previews read only the totals.
    enum class DragCoinSimOp : int32_t {
        None = 0,
        TryPlace = 1,
        Merge = 2,
        Nudge = 3,
        SwapPickOffer = 4,
        SwapBagLifted = 5,
        DisplaceToPickList = 6,
        Restore = 7,
    };

    // Seconds of real time the close and craft buttons stay in their confirm state.
    static constexpr float ConfirmButtonTimeoutSeconds = 5.0f;
    // Screen units by which a queued offer's rectangle grows for the merge overlap search.
    static constexpr float QueuePeerHitPaddingPx = 12;
    static constexpr float RecycleGainPreviewStartY = 53;
    static constexpr float RecycleGainPreviewEndY = 130;
    static constexpr float RecycleGainPreviewMoveDuration = 0.5f;
    // Frames the room-key collection looks for a key row, then the real seconds it waits before it flies the key.
    static constexpr int RoomKeyAutoCollectSearchFrames = 8;
    static constexpr float RoomKeyAutoCollectDelaySeconds = 0.22f;
    // Frames the offer-size refresh waits for the grid view's cell size.
    static constexpr int OfferSizeRefreshMaxExtraFrames = 11;
    // Delay between the appear effects of successive visible rows.
    static constexpr float RowAppearStaggerSeconds = 0.04f;
    // The expansion label's colour while the button cannot be used.
    inline static const glm::vec4 UpgradeBagDisabledTextColor{1, 0.267f, 0.267f, 1};

    // ---- set by the template; looked up by name when missing (see Awake)
    engine::Ref<UI_BattleBagGridView> gridView;
    engine::Ref<engine::ui::RectTransform> pickListRoot;
    engine::Ref<UI_BattleBagPickListDropArea> pickListDropArea;
    engine::Ref<engine::ui::RectTransform> recycleBox;
    engine::Ref<engine::Node> recycleBoxImageOpen;
    engine::Ref<engine::Node> recycleBoxImageClose;
    engine::Ref<engine::ui::Label> textRecycleGainPreview;
    std::string recycleCollectFlySprite;
    // The row template: a pool resource path whose instances hold a UI_BattleBagItemView.
    std::string pickRowItemPrefab;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Label> textCloseButton;
    engine::Ref<engine::ui::Label> textConfirmClose;
    engine::Ref<engine::ui::Button> buttonUpgradeBag;
    engine::Ref<engine::Node> upgradeBagAdIcon;
    engine::Ref<engine::ui::Label> textUpgradeBagButton;
    engine::Ref<engine::ui::Label> textCoinValue;
    engine::Ref<engine::ui::Label> textDps;
    engine::Ref<engine::ui::Label> textTotalRecycle;
    engine::Ref<UI_FarmBPBagHud> farmBpHud;
    bool showCraftButton = false;
    engine::Ref<engine::ui::Button> buttonCraft;
    engine::Ref<engine::Node> craftAdIcon;
    engine::Ref<engine::ui::Label> textCraftButton;
    engine::Ref<engine::ui::Label> textConfirmCraft;
    // The merge effect: a pool resource path.
    std::string Fx_Merge;
    engine::Ref<engine::ui::ScrollView> pickListScrollRect;
    engine::Ref<engine::ui::Slider> pickListProcessSlider;
    engine::Ref<engine::ui::RectTransform> bottomGroup;
    engine::Ref<engine::ui::RectTransform> infoGroup;
    engine::Ref<engine::ui::CanvasGroup> bagGridHostCanvasGroup;

    // ---- tuning; the template may override
    float panelSlideDuration = 0.35f;
    float pickListDefaultSpacing = 10;
    float pickListMinSpacing = 0;
    float pickListMinHiddenItemsToScroll = 1;
    float pickListMinItemSizeScale = 0.8f;
    float farmBpPickListItemScale = 1.5f;
    float recycleBoxHitPaddingPx = 12;
    float recycleCollectFlyDuration = 0.42f;
    float recycleCollectFlySize = 48;
    float recycleCollectFlyEndScale = 0.55f;
    float queueRecycleFlyDuration = 0.35f;
    float queueRecycleFlyStagger = 0.05f;
    float pickListReturnHitPaddingPx = 28;
    float pickReturnPreferGridWhenCellDistanceRatioBelow = 0.88f;
    // The room the bag's frame may take; a larger bag (a late expansion, gear bonus cells) is scaled down to fit.
    glm::vec2 gridFrameRoom{0};
    // Above and below the bag frame inside its panel; the panel's height follows the (scaled) frame.
    glm::vec2 gridFrameMargins{0};

    // ---- the mystery box: its bubble (set by the template) and the reveal's tuning, all on real time
    engine::Ref<UI_MysteryBoxBubble> mysteryBoxBubble;
    float mysteryRevealPopDuration = 0.25f;
    float mysteryRevealPopStagger = 0.06f;
    float mysteryRevealHoldDuration = 0.12f;
    float mysteryRevealFlyDuration = 0.3f;
    float mysteryRevealFlyStagger = 0.08f;
    float mysteryRevealCenterScale = 1;
    float mysteryRevealCenterSpacing = 40;
    float mysteryRevealCenterOffsetY = -100;
    float mysteryRevealArcHeight = 60;
    float mysteryRevealBoxLinger = 0.3f;
    float mysteryRevealBoxFadeDuration = 0.25f;

    PopupBattleBagPick();
    ~PopupBattleBagPick() override;

    // ---- the framework's hooks
    // The argument of a show that opens a skill cell's reveal: the popup knows it before it shows, so the show
    // opens no lesson on a bag with nothing to pick.
    struct SkillCellRevealShow {};
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    bool HasOwnCloseSound() const override { return true; }
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnHideComplete() override;
    void OnButtonBack() override;

    // ---- opening and filling (popup_battle_bag_pick.cpp)
    // Replaces the queue with a copy of the list and sets the owner (none: the main player); builds the rows when
    // the popup shows with a bound grid, else only refreshes the readouts.
    void SetData(const std::vector<BattleBagItemRef>& availableItems, PlayerInstance* rewardOwner);
    void SetData(const std::vector<BattleBagItemRef>& availableItems) { SetData(availableItems, nullptr); }
    // Appends each offer in order (AppendPickOffer).
    void AppendPickOffers(const std::vector<BattleBagItemRef>& offers);
    // Adds one offer at the end unless one of its key, or any room key while one is queued, waits already.
    void AppendPickOffer(const BattleBagItemRef& source);
    // The queue, in row order; empty before the first SetData.
    const std::vector<BattleBagItemRef>& PendingOffers() const;
    // The reward owner as set (may be none); OwnerOrMainPlayer() resolves it.
    PlayerInstance* RewardOwner() const;
    PlayerInstance* OwnerOrMainPlayer() const;
    UI_BattleBagGridView* GridView() const;
    bool PickListAllowsScroll() const { return _pickListAllowsScroll; }
    float PickListItemSizeScale() const { return _pickListItemSizeScale; }
    // The row scale of the Blueprint Farm side mode (at least 0.01), else 1.
    float PickListDisplayBoost() const;
    // False while the realtime map AI keeps time always running.
    static bool ShouldFreezeTime();
    // A rival's attack interrupts the popup: clones of the rows' offers (else of the queue) and the owner; false
    // while it is not showing or reveals a skill cell.
    bool TryCaptureForCombatInterrupt(std::vector<BattleBagItemRef>& offers, PlayerInstance*& owner);
    // Hides at once without the hide's side effects; the queue stays.
    void HideForCombatInterrupt();
    void AppendClonesOfVisiblePickOffers(std::vector<BattleBagItemRef>& destination) const;
    // The grid view showed its drag info panel: slides the info panel in, once per opening.
    void OnDragInfoDidShow();
    // A new run starts: the last run's owner, offers and rows are forgotten and the grid view lets go of its grid.
    void ResetForNewRun();
    // The pick popup when it has been loaded; never loads it.
    static PopupBattleBagPick* Loaded();

    // ---- the queue and its rows, for the sister sources
    void ApplyPendingOffers();
    void RestoreOnePickOfferRow(const BattleBagItemRef& source);
    PickRow* CreatePickRow(const BattleBagItemRef& offer);
    void RemovePickRowFromLoot(PickRow* row, UI_BattleBagItemView* offerView);
    void ClearPickList();
    void TryScheduleAutoCollectRoomKey();
    void SetPanelInteractionLocked(bool locked);
    void CloseWithSound();
    bool TryFindPickRowIndexForOffer(const UI_BattleBagItemView* offer, int& index) const;
    static bool RowContainsOffer(const PickRow* row, const UI_BattleBagItemView* view);
    // The item view of a row: on the row object or under it.
    static UI_BattleBagItemView* RowItemView(const PickRow* row);
    int PickRowCount() const { return int(_spawnedPickRows.size()); }
    PickRow* PickRowAt(int index) const;
    void SetCloseButtonVisual(bool confirmMode);
    void SetCraftButtonVisual(bool confirmMode);
    void ResetCraftConfirmState();
    void ResetCloseConfirmState();
    void EnsureGridViewReference();
    void EnsureUpgradeBagButton();
    void EnsureCraftButton();
    void StopSkillCellRevealRoutine();
    void UnbindFarmGoldHealthUnit();

    // ---- placing, swapping, returning and merging (popup_battle_bag_pick_place.cpp)
    // An offer landed in the bag: its queue entry (at its row's index) and its row leave the list.
    void NotifyPickOfferPlacedInBag(UI_BattleBagItemView* offerView);
    // The offer replaces the single bag item under it, which goes to the end of the list.
    bool TrySwapPickOfferWithOccupant(UI_BattleBagItemView* offerView, UI_BattleBagGridView* targetGrid,
                                      BagCell gridPos);
    static bool CanDisplaceToPickList(const BattleBagItemData* data);
    bool TryPlaceDisplacingOccupantsToPickList(UI_BattleBagGridView* targetGrid, const BattleBagItemRef& item,
                                               std::vector<BattleBagItemRef>& displaced);
    void ReturnDisplacedItemsToPickList(UI_BattleBagGridView* targetGrid,
                                        const std::vector<BattleBagItemRef>& displaced);
    // A dragged bag item goes back to the list (or merges onto a queued offer).
    bool TryPickReturnFromScreen(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData);
    bool TryMergePickOfferOntoQueuePeer(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData);
    bool TryMergeBagLiftedOntoQueuePeer(UI_BattleBagItemView* bagItemView,
                                        const engine::input::PointerEvent& eventData);
    void NotifyPlayerPickPopupMergeCompleted();
    void SpawnMergeDragVfx(UI_BattleBagItemView* a, UI_BattleBagItemView* b);
    bool TryFindMergeableQueuePeerCore(const BattleBagItemData* sourceData, UI_BattleBagItemView* dragged,
                                       const engine::input::PointerEvent& eventData, const BattleBagManager* mgr,
                                       UI_BattleBagItemView*& peer);
    // The list's offers that can merge with the source's item, in row order.
    void CollectMergeablePickOffers(const UI_BattleBagItemView* source, const BattleBagManager* mgr,
                                    std::vector<UI_BattleBagItemView*>& into) const;
    bool IsDragOverPickListHitRect(const engine::ui::RectTransform* hitRect, UI_BattleBagItemView* itemView,
                                   const engine::input::PointerEvent& eventData, float screenPaddingPx) const;
    bool ShouldPreferGridOverPickReturn(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData,
                                        const engine::ui::RectTransform* pickRect, BagCell resolvedGridPos) const;
    bool ShouldPreferGridPlacementOverQueuePeer(UI_BattleBagItemView* itemView,
                                                const engine::input::PointerEvent& eventData,
                                                UI_BattleBagItemView* queuePeer) const;
    static glm::vec2 GetRectScreenCenter(const engine::ui::RectTransform* rt);
    static bool ScreenPointInRectScreenExpanded(const engine::ui::RectTransform* rt, glm::vec2 screenPoint,
                                                float paddingPx);
    // The commits on a scratch copy of the grid, for the drag previews.
    static bool SimulatePickMergeAt(BattleBagGrid& grid, const BattleBagItemRef& offerLift, BagCell gridPos);
    static bool SimulateTrySwapPickOfferWithOccupant(BattleBagGrid& grid, const BattleBagItemRef& offerData,
                                                     BagCell gridPos);
    static bool SimulatePickOfferDisplace(BattleBagGrid& grid, const BattleBagItemRef& offerTemplate, BagCell tryFirst,
                                          BagCell trySecond, int& coinTotalAfter, DragCoinSimOp& op);
    static bool SimulateTryMergeLifted(BattleBagGrid& grid, const BattleBagItemRef& lifted, BagCell pos);
    static bool SimulateBagLiftedDisplace(BattleBagGrid& simGrid, const BattleBagItemRef& liftedOriginal,
                                          BagCell tryFirst, BagCell trySecond, DragCoinSimOp& op);

    // ---- recycling (popup_battle_bag_pick_recycle.cpp)
    bool IsDragOverRecycleBox(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData) const;
    bool TryRecyclePickOfferFromScreen(UI_BattleBagItemView* offerView, const engine::input::PointerEvent& eventData);
    bool RecyclePickOffer(UI_BattleBagItemView* offerView, const std::string& source);
    bool TryRecycleBagItemFromScreen(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData);
    bool RecycleBagItem(UI_BattleBagItemView* itemView, const std::string& source);
    void QueueRecycleResourceFlyGrant(int amount, std::string source, std::string itemId);
    void SetRecycleGainPreview(int recycleValue);
    void BeginCloseWithQueueRecycle(bool completingCloseBagTutorial);
    void StopCloseQueueRecycleRoutine();
    engine::Routine CoAnimateQueueRecycleAndGrant(std::string grantSource, bool unlockInteractionAtEnd);
    void RecycleAllRemainingOffersOnClose(PlayerInstance* owner);

    // ---- the row layout (popup_battle_bag_pick_layout.cpp)
    void RebuildPickListHorizontalLayout();
    void ApplyPickListOverflowLayout();
    bool TryShrinkPickListItemsToFit(float pad, float spacing, int count, float childrenW, float viewportW,
                                     float fitEpsilon);
    void ResetPickListItemSizeScaleToFull();
    void ApplyPickListItemSizeScale(float scale);
    void RefreshAllPickListItemLayouts();
    static float NeededPickListSpacing(float pad, float childrenW, int count, float viewportW, float minSpacing,
                                       float maxSpacing);
    bool IsPickListOverflowLargeEnoughToScroll(int count, float childrenW, float spacing, float contentW,
                                               float viewportW) const;
    void MeasurePickListChildren(int& count, float& totalWidth) const;
    static float PickListContentWidth(float padding, float childrenWidth, int count, float spacing);
    engine::ui::RectTransform* ResolvePickListViewport() const;
    void EnsurePickListScrollRefs();
    void SetPickListScrollMode(bool allowsScroll);
    void BindPickListScrollProgress();
    void UnbindPickListScrollProgress();
    void OnPickListScrollValueChanged(glm::vec2 normalized);
    void SyncPickListProcessSlider(float normalizedX);
    void ConfigurePickListProcessSlider();
    static void SyncPickRowRootForHorizontalParent(PickRow* row, UI_BattleBagItemView* offerView);
    static bool IsRowHorizontallyInside(const engine::ui::RectTransform* row,
                                        const engine::ui::RectTransform* viewport);

    // ---- expansion and crafting (popup_battle_bag_pick_craft.cpp)
    void RefreshUpgradeUi();
    void RefreshRecyclePaymentUi() { RefreshUpgradeUi(); }
    void RefreshRecycleResource();
    void RefreshUpgradeBagButton();
    void OnUpgradeBagClicked();
    bool TryGetNextUpgradeTier(PlayerInstance* owner, BattleBagManager* mgr,
                               std::optional<BattleBagUpgradeTier>& nextTier) const;
    void ExecuteUpgradeBag(bool payWithAd);
    // The bag can grow now: not in a side-mode run, and the owner's bag has a next tier. The full-bag tutorial
    // opens only then.
    bool CanOfferBagExpansion() const;
    // The expansion button would act now: a next tier that the resource, a free expansion or the ad path pays for.
    // When it would not, the full-bag tutorial's expand step completes by itself and the close button shows.
    bool CanBuyBagExpansion() const;
    static bool IsExpandBagIaaUnlocked();
    // A free expansion is left, or a rewarded ad may pay for one.
    static bool CanBuyBagExpansionWithoutScrap(PlayerInstance* owner);
    void TryConsumeRewardedForBag(std::string adsPlacement, std::function<void()> onGranted,
                                  std::function<void()> onFailed = {}, std::function<void()> onAdsNotReady = {});
    void RefreshCraftButton();
    void OnCraftButtonClicked();
    void OnCraftAdGrantedWithQueuePending();
    void EnterCraftConfirmState();
    void BeginCraftWithQueueRecycle(bool allowAdPayment);
    bool TryExecuteCraft(bool allowAdPayment);
    // Rolls the craft's offers for the source room ahead of the payment and keeps them until the craft uses them,
    // so an ad or a ticket is spent only on a craft that brings offers. False (logged) when none came.
    bool TryRollCraftOffers();
    static int GetNextCraftCost();
    RoomMap* GetCraftSourceRoom() const;
    void SetAdIconVisible(engine::Node* icon, bool visible);
    void CacheUpgradeBagTextColor();

    // ---- drag value previews (popup_battle_bag_pick_preview.cpp)
    // Called by the dragged item view on every move; hoverCell is meaningful only with hasGridPlacement.
    void NotifyDragCoinPreview(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData,
                               BagCell hoverCell, bool hasGridPlacement);
    void NotifyDragCoinPreviewEnded();
    // The totals a held bag item would leave; also used by the read-only bag popups.
    static void GetLiftedBagDragPreview(UI_BattleBagGridView* view, UI_BattleBagItemView* dragged, BagCell hoverCell,
                                        bool overGrid, bool returnsToPickList, PlayerInstance* owner, int& coins,
                                        int& coinDelta, int& dps, int& dpsDelta);
    static std::string FormatDragCoinPreviewText(int potential, int delta);
    static std::string FormatDragDpsPreviewText(int potential, int delta);
    void ApplyDragCoinPreview(int potential, int delta);
    void ApplyDragDpsPreview(int potential, int delta);
    static void GetBagStateTotals(const BattleBagGrid* grid, PlayerInstance* owner, int& coins, int& dps);
    static void GetDragBaselineTotals(UI_BattleBagGridView* view, UI_BattleBagItemView* dragged, PlayerInstance* owner,
                                      int committedCoins, int committedDps, int& coins, int& dps);
    static void GetLiftedBagBaseline(const BattleBagGrid* liveGrid, const BattleBagItemRef& lifted, BagCell origPos,
                                     int origRot, PlayerInstance* owner, int& coins, int& dps);
    static bool TrySimulatePickOfferHover(const BattleBagGrid* liveGrid, const BattleBagItemRef& offer,
                                          BagCell hoverCell, PlayerInstance* owner, int& coins, int& dps);
    static bool TrySimulateLiftedHover(const BattleBagGrid* liveGrid, const BattleBagItemRef& lifted, BagCell hoverCell,
                                       BagCell origPos, int origRot, PlayerInstance* owner, int& coins, int& dps);
    // A listener-free copy: layout, items (same uids) and skill cells.
    static BattleBagGridRef CloneBattleBagGrid(const BattleBagGrid* source);
    static BattleBagItemRef CloneBattleBagItem(const BattleBagItemRef& it);
    static bool SimulatePickOfferPlacement(BattleBagGrid& grid, const BattleBagItemRef& offerTemplate, BagCell tryFirst,
                                           BagCell trySecond, int& coinTotalAfter, DragCoinSimOp& op);
    static int SimulateBagLiftedCommitCoinTotal(BattleBagGrid& simGrid, const BattleBagItemRef& liftedOriginal,
                                                BagCell tryFirst, BagCell trySecond, BagCell origPos, int origRot,
                                                DragCoinSimOp& op);
    void UpdateRecycleBoxHighlight(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData);
    bool ShouldShowRecycleDragHighlight(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData);
    void SetRecycleBoxHighlight(bool validRecycleHover);
    bool WouldRecyclePickOfferFromScreen(UI_BattleBagItemView* offerView, const engine::input::PointerEvent& eventData);
    bool WouldRecycleBagItemFromScreen(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData);
    bool WouldPickReturnFromScreen(UI_BattleBagItemView* itemView, const engine::input::PointerEvent& eventData);
    bool TryFindMergeableQueuePeer(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData,
                                   const BattleBagManager* mgr, UI_BattleBagItemView*& peer);
    bool TryFindMergeableQueuePeerForLifted(UI_BattleBagItemView* dragged, const engine::input::PointerEvent& eventData,
                                            const BattleBagManager* mgr, UI_BattleBagItemView*& peer);

    // ---- readouts and the skill-cell reveal (popup_battle_bag_pick_readouts.cpp)
    // Opens without offers and plays the border reveal of one skill cell; a second call restarts it.
    void BeginSkillCellReveal(PlayerInstance* owner, BagCell cell, SkillCellBuffType buffType, bool isNewCell);
    void RunSkillCellRevealSequence();
    void FinishSkillCellRevealInteraction();
    void EnsurePickListRootRaycast();
    void RefreshCoins();
    void RefreshGoldText();
    void RefreshDps();
    static float GetDisplayedBagDps(PlayerInstance* owner, UI_BattleBagGridView* view);
    void RefreshFarmBpHud(bool animateDelta);
    void RefreshFarmGoldHealth();
    void EnsureFarmGoldHealthGroup(engine::Node* goldGroup);
    void BindFarmGoldHealthUnit();
    engine::Node* GoldGroup() const;
    engine::Node* RecycleResourceGroup() const;
    void OnBagChangedForPlayer(engine::Component* who);
    void RefreshAfterMerchantBoost();
    static bool CanDiscardWithoutRecycleValue(const BattleBagItemData* data);
    bool IsSkillCellRevealMode() const { return _skillCellRevealMode; }
    bool IsSkillCellRevealComplete() const { return _skillCellRevealComplete; }

    // ---- the lessons of the pick (popup_battle_bag_pick_tutorials.cpp)
    // The crowded-bag lesson opens at the earliest at this opening of the popup.
    static constexpr int FullBagTutorialMinOpenCount = 3;
    // At each show; once the rows have settled; after an offer was placed in the bag; when the popup is switched off.
    void RunShowTutorialChecks();
    void RunRowsSettledTutorialChecks();
    void RunOfferPlacedTutorialChecks(UI_BattleBagItemView* offerView);
    void CloseTutorialsOnHide();
    // An item view of this popup (an offer or a bag item) began or ended a drag.
    void NotifyTutorialsDragBegan(UI_BattleBagItemView* view);
    void NotifyTutorialsDragEnded(UI_BattleBagItemView* view, bool placedInBagFromLoot);
    void IncrementBattleBagPickOpenCountForFullBagTutorial();
    bool ShouldHideCloseUntilCloseBagTutorial() const;
    // Shows the close button unless the drag, merge or crowded-bag lesson is open.
    void ShowPickPopupCloseButton();
    void SetCloseButtonShown(bool shown);
    // The drag lesson is open: nothing is recycled.
    static bool IsBagPickTutorialBlockingRecycle();
    // The drag or crowded-bag lesson is open: Craft, which recycles the list and spends the scrap the crowded
    // bag's expansion needs, is refused and shown disabled.
    static bool IsBagPickTutorialBlockingCraft();
    // The queue holds an offer, or a row shows one still waiting.
    bool HasRemainingPickListOffers() const;
    void TrySetupDragItemTutorial();
    // One of the rows' offers that are not room keys, at random; null without one.
    UI_BattleBagItemView* PickRandomDragTutorialOffer() const;
    void NotifyDragItemTutorialPickDragBegan(UI_BattleBagItemView* offer);
    void NotifyDragItemTutorialPickDragEnded(UI_BattleBagItemView* offer, bool placedInBag);
    void TrySetupCloseBagTutorial();
    void PreRegisterCloseBagTutorialAnchor();
    void NotifyCloseBagTutorialPopupClosed();
    void CheckShowTutMergeItem();
    bool HasMergeablePairInQueueAndRewardOwnerBag(const BattleBagManager* mgr) const;
    void TrySetupMergeItemTutorial();
    void BindMergeItemTutorialStep(TutController_MergeItem* controller);
    bool TryPickMergeTutorialPair(UI_BattleBagItemView*& source, UI_BattleBagItemView*& target) const;
    bool TryPickMergeTutorialPairFromPickQueue(const BattleBagManager* mgr, UI_BattleBagItemView*& source,
                                               UI_BattleBagItemView*& target) const;
    // The row's offer while it still waits in the list, else null.
    UI_BattleBagItemView* GetPickOfferViewAtRow(int rowIndex) const;
    void NotifyMergeItemTutorialDragBegan();
    void NotifyMergeItemTutorialDragEnded();
    // After a recycle: the merge lesson binds its pair again, or closes uncompleted when no pair is left.
    void CloseMergeItemTutorialWithoutPair();
    void CheckShowTutFullBag();
    bool HasRecyclableItemForFullBagTutorial() const;
    // The lesson ends with an expansion: its recycle must leave enough scrap for it, unless it is free or an ad
    // pays for it.
    bool CanPayFullBagTutorialExpansionAfterRecycle() const;
    // The waiting offer or bag item of the smallest value above 0; on a tie the first found (offers first).
    UI_BattleBagItemView* FindLowestRecycleValueItemForFullBagTutorial() const;
    void TrySetupFullBagTutorial();
    void BindFullBagTutorialExpandStep(TutController_FullBag* controller);
    void BindFullBagTutorialRecycleStep(TutController_FullBag* controller);
    static void RegisterFullBagTutorialAnchor(const std::string& anchorId, engine::Node* host);
    void NotifyFullBagTutorialDragBegan(UI_BattleBagItemView* source);
    void NotifyFullBagTutorialDragEnded(UI_BattleBagItemView* source, bool placedInBagFromLoot);
    void NotifyFullBagTutorialItemRecycled();
    void NotifyFullBagTutorialUpgradeCompleted();
    static bool IsFullBagTutorialBlockingExpandClick();
    static bool ShouldShowFullBagExpandCostInRed();
    void OnFullBagTutorialClosing();

    // ---- the mystery box and its reveal (popup_battle_bag_pick_mystery.cpp)
    // One appended item while it is revealed: its row (hidden until its flying copy lands) and that copy.
    struct MysteryRevealEntry {
        engine::Ref<PickRow> Row;
        engine::Ref<UI_BattleBagItemView> View;
        engine::Ref<engine::ui::CanvasGroup> Group;
        engine::Ref<engine::Node> Fake;
        glm::vec3 FakeBaseScale{1};
        engine::tween::Tween Tween;
        bool Landed = false;
    };
    // The room's loot opened the popup and the mystery box system offers a box.
    void ShowMysteryBox(const MysteryBoxOffer& offer);
    // Ends a running reveal and hides the bubble.
    void HideMysteryBox();
    bool IsMysteryRevealRunning() const { return !_mysteryRevealRoutine.Done(); }
    void OnMysteryBoxClicked();
    void OpenMysteryBox(const MysteryBoxOffer& offer);
    void OnMysteryBoxOpened(const MysteryBoxOffer& offer);
    // The items join the list as offers, each popping out of the world point and flying into its row.
    void AppendMysteryBoxItems(const std::vector<BattleBagItemRef>& items, glm::vec3 originWorld);
    void StopMysteryReveal();
    // The bubble counts as one more child of the row, at its preferred width.
    // The mystery box counts in the row while it shows: its width, or none while it is hidden.
    std::optional<float> MysteryBoxBubbleRowWidth() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FitBagGridIntoRoom();
    void FitPanelsIntoScreenWidth();
    // Opening and closing steps.
    void LookUpPanelReferences();
    void KillPanelTweens();
    void PlayPanelEnterAnimation();
    void PlayPanelExitAnimation(std::function<void()> onComplete);
    void ResetPanelVisualStateAfterHide();
    void ApplyFarmGoldLayout();
    void UndoFarmGoldLayout();
    void PlayLootAppearEffects();
    void RemoveKeyOfferFromQueue(UI_BattleBagItemView* view);
    void SubscribeBagChanges();
    void UnsubscribeBagChanges();
    // Binds the grid view to the owner's bag; a view already showing that bag is bound again only when asked.
    void BindGridViewToOwner(bool evenWhenBound = false);
    static bool IsFarmBpRun();
    static bool IsFarmGoldRun();
    engine::Routine CoRefreshPickOfferSizesAfterGrid();
    engine::Routine CoAutoCollectRoomKey();
    engine::Routine CoDeferredPickRowDespawn(engine::Ref<engine::Node> row, engine::Ref<engine::Node> view,
                                             int generation);
    engine::Routine CoCloseConfirmTimeout();
    engine::Routine CoCraftConfirmTimeout();
    engine::Routine CoCloseWithQueueRecycle(bool completingCloseBagTutorial);
    engine::Routine CoCraftWithQueueRecycle(bool allowAdPayment);
    engine::Routine CoRecycleFlyGrant(int amount, std::string source, std::string itemId);
    engine::Routine CoPlayRecycleResourceFly(int amount);
    engine::Routine CoFlyQueueItemsToRecycle(std::vector<engine::Ref<engine::Node>> flyingItemRoots);
    engine::Routine CoSkillCellRevealSequence();
    void RestartConfirmTimeout(engine::RoutineHandle& routine, engine::Routine (PopupBattleBagPick::*factory)());
    static void StopConfirmTimeout(engine::RoutineHandle& routine);
    engine::ui::RectTransform* GetRecycleFlyLayer() const;
    // Recycled resource still flying to the box: credited when it lands.
    int _recycleGrantsInFlight = 0;
    // The reward owner's bag, else the grid view's.
    BattleBagGridRef RewardOwnerBagGrid(const BattleBagManager* mgr) const;

    // The queue and its rows: row i shows queued offer i; they are paired by position and compared by key.
    PickOfferQueue _pendingOffers;
    std::vector<engine::Ref<PickRow>> _spawnedPickRows;
    engine::Ref<PlayerInstance> _rewardOwner;

    bool _closeAwaitingConfirm = false;
    engine::RoutineHandle _closeConfirmTimeoutRoutine;
    // Held while the close-with-recycle or the craft-with-recycle sequence runs; the back action waits for it.
    engine::RoutineHandle _closeQueueRecycleRoutine;
    engine::Ref<RoomMap> _craftSourceRoom;
    bool _craftAwaitingConfirm = false;
    // Offers rolled for a craft that waits for its payment, and the room they were rolled for.
    std::vector<BattleBagItemRef> _craftRolledOffers;
    engine::Ref<RoomMap> _craftRolledForRoom;
    engine::RoutineHandle _craftConfirmTimeoutRoutine;
    glm::vec2 _bottomGroupShownPos{0};
    glm::vec2 _infoShownPos{0};
    bool _infoRevealed = false;
    bool _isPanelExitAnimating = false;
    engine::tween::SequenceTween _panelTween;
    std::array<glm::vec3, 4> _rectCornersScratch{};
    engine::RoutineHandle _refreshPickOfferSizesRoutine;
    engine::RoutineHandle _roomKeyAutoCollectRoutine;
    // Bumped when the popup is disabled; a pending row despawn of an older generation does nothing.
    int _deferredPickRowDespawnGeneration = 0;
    bool _pickListAllowsScroll = false;
    bool _pickListScrollProgressBound = false;
    float _pickListItemSizeScale = 1;
    bool _skillCellRevealMode = false;
    bool _skillCellRevealComplete = false;
    BagCell _skillRevealCell;
    SkillCellBuffType _skillRevealBuffType = SkillCellBuffType::None;
    engine::RoutineHandle _skillRevealRoutine;
    // The next hide is a combat interrupt: no recycling, camera, card or tutorial steps.
    bool _suppressHideSideEffects = false;
    AdsShowSession _adsShow;
    bool _upgradeBagTextColorCached = false;
    glm::vec4 _upgradeBagTextNormalColor{1, 1, 1, 1};
    engine::Ref<engine::Node> _farmGoldHealthGroup;
    engine::Ref<engine::ui::Label> _textFarmGoldHealth;
    engine::Ref<engine::ui::Slider> _sliderFarmGoldHealth;
    engine::Ref<UI_HpBarDelayedFill> _farmGoldHealthDelayedFill;
    engine::Ref<UnitBase> _farmGoldHealthUnit;
    bool _farmGoldLayoutApplied = false;
    bool _goldGroupWasActive = false;
    bool _recycleGroupWasActive = false;
    // The bag manager this popup listens to for bag changes.
    engine::Ref<BattleBagManager> _bagChangeSource;

    // The mystery box's reveal.
    engine::Routine CoMysteryReveal(glm::vec3 originWorld);
    void StartMysteryRevealFly(const std::shared_ptr<MysteryRevealEntry>& entry, engine::ui::RectTransform* layer);
    void LandMysteryRevealEntry(MysteryRevealEntry& entry);
    void ScrollPickListToShowRow(PickRow* row, float duration);
    engine::ui::RectTransform* EnsureMysteryRevealLayer();
    void FadeOutOpenedBoxGhost(engine::Node* ghost);
    void DestroyMysteryRevealBoxGhosts();
    static void SetMysteryRevealRowHidden(MysteryRevealEntry& entry, bool hidden);
    static void DestroyMysteryRevealFake(MysteryRevealEntry& entry);
    bool IsMysteryRevealTargetAlive(const MysteryRevealEntry& entry) const;
    bool AllMysteryRevealEntriesLanded() const;
    std::vector<std::shared_ptr<MysteryRevealEntry>> _mysteryRevealEntries;
    std::vector<engine::Ref<engine::Node>> _mysteryRevealBoxGhosts;
    engine::RoutineHandle _mysteryRevealRoutine;
    engine::tween::Tween _mysteryRevealScrollTween;
    engine::Ref<engine::ui::RectTransform> _mysteryRevealLayer;
};

} // namespace marlow
