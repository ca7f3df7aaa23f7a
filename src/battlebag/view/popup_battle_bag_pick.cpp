// The pick popup's life: creation, opening with its offers, the queue and its rows, the room key it collects by
// itself, the close rules, hiding, what follows the hide, and the combat interrupt.
#include "battlebag/view/popup_battle_bag_pick.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "battlebag/view/ui_farm_bp_bag_hud.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/anim/tween.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/style.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

using engine::ui::RectTransform;

namespace {

constexpr int RoomKeySearchFrames = PopupBattleBagPick::RoomKeyAutoCollectSearchFrames;

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// Null-tolerant: a null item or one whose Config() is null counts as no room key, so callers can
// pass what a row or the queue holds without checking first.
bool IsRoomKeyItem(const BattleBagItemData* item) {
    const BattleBagItemSO* definition = item ? item->Config() : nullptr;
    return definition && definition->IsRoomKey();
}

// Finds a descendant by name and returns its T. Null means either that no node has the name or
// that the node has no such component; the look-up methods store the result as it is and later
// code checks it.
template <class T>
T* FindNamed(const engine::Node& root, std::string_view name) {
    engine::Node* node = root.FindDeep(name);
    return node ? node->Get<T>() : nullptr;
}

// The first label under the button that is not the confirm label and not named as one.
engine::ui::Label* NormalLabelOf(engine::ui::Button* button, const engine::ui::Label* confirm,
                                 std::string_view confirmName) {
    if (!button) return nullptr;
    std::vector<engine::ui::Label*> labels;
    button->GetNode().GetAllInChildren<engine::ui::Label>(labels, true);
    for (engine::ui::Label* label : labels)
        if (label != confirm && label->GetNode().Name() != confirmName) return label;
    return nullptr;
}

// Walks the parent chain from the node upwards. The node counts as under itself, and a null node
// or a null ancestor gives false.
bool IsUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (const engine::Node* n = node; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

void SetActive(const engine::Ref<engine::ui::Label>& label, bool on) {
    if (label) label->GetNode().SetActive(on);
}

} // namespace

PopupBattleBagPick::PopupBattleBagPick() = default;
PopupBattleBagPick::~PopupBattleBagPick() = default;

PopupBattleBagPick* PopupBattleBagPick::Loaded() {
    auto* popups = PopupManagerHUD::Instance();
    return popups ? popups->GetHUD<PopupBattleBagPick>() : nullptr;
}

// ---- creation

void PopupBattleBagPick::Awake() {
    BaseHUD::Awake();
    _hudName = HudName;
    EnsureGridViewReference();
    if (!gridView) engine::Log::Error("[BattleBag] PopupBattleBagPick prefab is missing UI_BattleBagGridView.");
    LookUpPanelReferences();
    // The shown positions are recorded here, at creation, before Show or Hide can start a panel
    // animation. Read later, they could catch a panel halfway through a slide.
    if (bottomGroup) _bottomGroupShownPos = bottomGroup->AnchoredPosition();
    if (infoGroup) _infoShownPos = infoGroup->AnchoredPosition();
    if (buttonClose) buttonClose->OnClick.Add(*this, &PopupBattleBagPick::OnButtonBack);
    EnsureUpgradeBagButton();
    EnsureCraftButton();
    // Runs after the button look-ups. A label wired by the template is kept; otherwise the
    // button's first label that is not the confirm label is taken, so that the two can be shown in
    // turn.
    if (!textCloseButton) textCloseButton = NormalLabelOf(buttonClose.Get(), textConfirmClose.Get(), "ConfirmClose");
    SetCraftButtonVisual(false);
    SetCloseButtonVisual(false);
    SetRecycleGainPreview(0);
    if (buttonUpgradeBag) buttonUpgradeBag->OnClick.Add(*this, &PopupBattleBagPick::OnUpgradeBagClicked);
    // Closing, growing the bag and crafting sound what they do; a tap that only asks to confirm or sends the player
    // to an ad clicks in its handler. Either way one tap sounds once.
    for (engine::ui::Button* button : {buttonClose.Get(), buttonUpgradeBag.Get(), buttonCraft.Get()})
        if (button) kit::TakesOwnSound(*button);
    if (buttonCraft) {
        buttonCraft->OnClick.Add(*this, &PopupBattleBagPick::OnCraftButtonClicked);
        // The button is wired up either way and only hidden while showCraftButton is off.
        if (!showCraftButton) buttonCraft->GetNode().SetActive(false);
    }
    if (textCoinValue) textCoinValue->Style.RichText = true;
    if (textDps) textDps->Style.RichText = true;
}

// Looks below the popup only while no reference is held, so a grid view set by the template wins.
// Show calls it again, which gives a view missing at creation a second chance.
void PopupBattleBagPick::EnsureGridViewReference() {
    if (!gridView) gridView = GetNode().GetInChildren<UI_BattleBagGridView>(true);
}

void PopupBattleBagPick::EnsureUpgradeBagButton() {
    if (!buttonUpgradeBag) buttonUpgradeBag = FindNamed<engine::ui::Button>(GetNode(), "Button_UpgradeBag");
    if (!textUpgradeBagButton && buttonUpgradeBag)
        textUpgradeBagButton = buttonUpgradeBag->GetNode().GetInChildren<engine::ui::Label>(true);
    if (!textTotalRecycle) textTotalRecycle = FindNamed<engine::ui::Label>(GetNode(), "TextTotalRecycle");
}

// The confirm label has to be resolved before the normal one, because NormalLabelOf picks the
// normal label by excluding the confirm label.
void PopupBattleBagPick::EnsureCraftButton() {
    if (!buttonCraft) buttonCraft = FindNamed<engine::ui::Button>(GetNode(), "Button_Craft");
    if (!buttonCraft) return;
    if (!textConfirmCraft) textConfirmCraft = FindNamed<engine::ui::Label>(buttonCraft->GetNode(), "ConfirmCraft");
    if (!textCraftButton) textCraftButton = NormalLabelOf(buttonCraft.Get(), textConfirmCraft.Get(), "ConfirmCraft");
}

void PopupBattleBagPick::LookUpPanelReferences() {
    if (!bottomGroup) bottomGroup = FindNamed<RectTransform>(GetNode(), "BottomGroup");
    if (!infoGroup) infoGroup = FindNamed<RectTransform>(GetNode(), "Info");
    if (!bagGridHostCanvasGroup) bagGridHostCanvasGroup = FindNamed<engine::ui::CanvasGroup>(GetNode(), "BagGridHost");
}

void PopupBattleBagPick::SetCloseButtonVisual(bool confirmMode) {
    // The cached label is trusted only while it still sits under the button; otherwise it is
    // looked up again. Without a close button the look-up gives null, and SetActive passes over
    // that.
    if (!textCloseButton || !buttonClose || !IsUnder(&textCloseButton->GetNode(), &buttonClose->GetNode()))
        textCloseButton = NormalLabelOf(buttonClose.Get(), textConfirmClose.Get(), "ConfirmClose");
    SetActive(textCloseButton, !confirmMode);
    SetActive(textConfirmClose, confirmMode);
}

// Shows one of the two craft labels and hides the other. Confirm mode also hides the ad icon, but
// leaving it does not bring the icon back: ResetCraftConfirmState calls RefreshCraftButton for
// that after switching the label.
void PopupBattleBagPick::SetCraftButtonVisual(bool confirmMode) {
    if (!textCraftButton || !buttonCraft || !IsUnder(&textCraftButton->GetNode(), &buttonCraft->GetNode()))
        textCraftButton = NormalLabelOf(buttonCraft.Get(), textConfirmCraft.Get(), "ConfirmCraft");
    SetActive(textCraftButton, !confirmMode);
    SetActive(textConfirmCraft, confirmMode);
    if (confirmMode && craftAdIcon) SetAdIconVisible(craftAdIcon.Get(), false);
}

void PopupBattleBagPick::ResetCraftConfirmState() {
    // A craft an ad or a ticket paid for stays paid for: only the question goes.
    _craftAwaitingConfirm = false;
    StopConfirmTimeout(_craftConfirmTimeoutRoutine);
    SetCraftButtonVisual(false);
    RefreshCraftButton();
}

// Puts the close button back to its first-tap state: flag, timeout and label change together, so
// that the next tap asks again. It is safe to call when no question is pending, as the opening and
// OnDisable do.
void PopupBattleBagPick::ResetCloseConfirmState() {
    _closeAwaitingConfirm = false;
    StopConfirmTimeout(_closeConfirmTimeoutRoutine);
    SetCloseButtonVisual(false);
}

// Stops the running timeout before starting a new one, so an old one cannot end the new question
// early. With the 5 second limit, a question asked at 0 s, dropped at 3 s and asked again at 4 s
// runs out at 9 s, not at 5 s. The factory is a member coroutine, which lets the close and craft
// buttons share this code.
void PopupBattleBagPick::RestartConfirmTimeout(engine::RoutineHandle& routine,
                                               engine::Routine (PopupBattleBagPick::*factory)()) {
    StopConfirmTimeout(routine);
    routine = StartRoutine((this->*factory)());
}

void PopupBattleBagPick::StopConfirmTimeout(engine::RoutineHandle& routine) {
    routine.Stop();
    routine = {};
}

engine::Routine PopupBattleBagPick::CoCloseConfirmTimeout() {
    // Waits on real time because the game clock usually stands at scale 0 while the popup is open.
    co_await engine::RealSeconds(ConfirmButtonTimeoutSeconds);
    // The handle is emptied before the reset, because ResetCloseConfirmState stops whatever this
    // handle holds, and that would be the very routine now running.
    _closeConfirmTimeoutRoutine = {};
    ResetCloseConfirmState();
}

// ---- queries

const std::vector<BattleBagItemRef>& PopupBattleBagPick::PendingOffers() const { return _pendingOffers.Items(); }

PlayerInstance* PopupBattleBagPick::RewardOwner() const { return _rewardOwner.Get(); }

// The owner is held by a weak-style reference, so the fallback also applies when the owner set by
// SetData no longer exists. The result is null when there is neither an owner nor a run, and
// callers must allow for that.
PlayerInstance* PopupBattleBagPick::OwnerOrMainPlayer() const {
    if (PlayerInstance* owner = _rewardOwner.Get()) return owner;
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

UI_BattleBagGridView* PopupBattleBagPick::GridView() const { return gridView.Get(); }

bool PopupBattleBagPick::IsFarmBpRun() { return SideModeRunState::IsFarmBP(); }

bool PopupBattleBagPick::IsFarmGoldRun() { return SideModeRunState::IsFarmGold(); }

// The lower bound keeps a template value of 0 or less from collapsing the rows: 1.5 stays 1.5,
// while 0 becomes 0.01.
float PopupBattleBagPick::PickListDisplayBoost() const {
    return IsFarmBpRun() ? std::max(farmBpPickListItemScale, 0.01f) : 1.0f;
}

// Without a realtime AI manager the answer is true. Show and Hide each ask this for themselves,
// and Hide sets the time scale to 1 rather than to a remembered value.
bool PopupBattleBagPick::ShouldFreezeTime() {
    // A realtime rival may keep the clock going while the player packs.
    RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance();
    return !ai || !ai->IsTimeAlwaysRunning();
}

// Null covers both an index out of range and a row whose object is gone, since the list holds
// references and not the rows themselves.
PopupBattleBagPick::PickRow* PopupBattleBagPick::PickRowAt(int index) const {
    if (index < 0 || index >= int(_spawnedPickRows.size())) return nullptr;
    return _spawnedPickRows[size_t(index)].Get();
}

UI_BattleBagItemView* PopupBattleBagPick::RowItemView(const PickRow* row) {
    return row ? row->GetInChildren<UI_BattleBagItemView>(true) : nullptr;
}

// The row root remembered by the view is checked first, so a view that currently hangs elsewhere
// in the scene still matches its row. The parent chain is the second way to match.
bool PopupBattleBagPick::RowContainsOffer(const PickRow* row, const UI_BattleBagItemView* view) {
    if (!row || !view) return false;
    if (view->PickQueueRowRootTransform() == row) return true;
    return IsUnder(&view->GetNode(), row);
}

// Searches the rows in order and returns the first match. On failure the index is -1, so it must
// not be used without checking the result.
bool PopupBattleBagPick::TryFindPickRowIndexForOffer(const UI_BattleBagItemView* offer, int& index) const {
    index = -1;
    if (!offer) return false;
    for (size_t i = 0; i < _spawnedPickRows.size(); ++i) {
        const PickRow* row = _spawnedPickRows[i].Get();
        if (row && (offer->PickQueueRowRootTransform() == row || RowContainsOffer(row, offer))) {
            index = int(i);
            return true;
        }
    }
    return false;
}

// ---- opening

void PopupBattleBagPick::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    _adsShow.Reset();
    _infoRevealed = false;
    _isPanelExitAnimating = false;
    // Ends what a previous opening or closing left running before the panels are used again. The
    // exit animation locks the panels, hence the unlock below.
    KillPanelTweens();
    LookUpPanelReferences();
    SetPanelInteractionLocked(false);

    // Undone at each show before the current mode is looked at, so the layout of an earlier gold
    // run does not carry over and is not applied on top of itself.
    UndoFarmGoldLayout();
    if (farmBpHud) farmBpHud->SetModeActive(IsFarmBpRun());
    EnsureGridViewReference();
    // Read after the mode has been set on the farm HUD, so that the lift belongs to this opening.
    // Without that HUD the offset is zero.
    if (gridView) gridView->SetParentExtraOffset({0, farmBpHud ? farmBpHud->BagHostLiftY() : 0.0f});
    if (IsFarmGoldRun()) ApplyFarmGoldLayout();
    // The grid host starts fully transparent, as the grid is bound and filled only in
    // OnShowComplete.
    if (bagGridHostCanvasGroup) bagGridHostCanvasGroup->SetAlpha(0);

    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (ShouldFreezeTime()) engine::Clock::Main().SetTimeScale(0);
    PlaySound(SoundFXID::SOUND_FX_OpenBag);
    RunShowTutorialChecks();
}

// Fetches the bag of the resolved owner, creating it if needed, and binds the view when the bag
// differs or when forced. Without a bag manager the grid is null, and a view that held one is then
// bound to nothing. A view that already shows the right bag is left alone by default, so SetData
// does not rebuild it needlessly.
void PopupBattleBagPick::BindGridViewToOwner(bool evenWhenBound) {
    if (!gridView) return;
    BattleBagManager* bags = BattleBagManager::Instance();
    BattleBagGridRef grid = bags ? bags->GetOrCreateGrid(OwnerOrMainPlayer()) : nullptr;
    if (evenWhenBound || gridView->GridRef() != grid) gridView->Bind(grid);
}

// The order matters: ApplyPendingOffers builds rows only when the view has a grid, so the bind
// comes first. Offers that SetData stored before the popup was showing get their rows here.
void PopupBattleBagPick::OnShowComplete() {
    if (gridView)
        BindGridViewToOwner(true);
    else
        engine::Log::Error("[BattleBag] PopupBattleBagPick: UI_BattleBagGridView could not be resolved.");
    RefreshFarmBpHud(false);
    SubscribeBagChanges();
    EnsurePickListRootRaycast();
    // A skill cell reveal shows the list area but builds no offer rows, even if the queue still
    // holds something.
    if (_skillCellRevealMode) {
        if (pickListRoot) pickListRoot->GetNode().SetActive(true);
        RunSkillCellRevealSequence();
    } else {
        ApplyPendingOffers();
    }
    RefreshCoins();
    ResetCraftConfirmState();
    ResetCloseConfirmState();
    RefreshUpgradeUi();
    PlayPanelEnterAnimation();
}

void PopupBattleBagPick::SetData(const std::vector<BattleBagItemRef>& availableItems, PlayerInstance* rewardOwner) {
    HideMysteryBox();
    _rewardOwner = rewardOwner;
    // The room is taken from the given owner at this moment and kept for crafting. With no owner
    // passed it is empty, even though OwnerOrMainPlayer would still find a player.
    _craftSourceRoom = rewardOwner ? rewardOwner->CurrRoom() : nullptr;
    _pendingOffers.Replace(&availableItems);
    // While the popup is hidden only the data is stored; OnShowComplete turns it into rows later.
    if (!IsShowing()) return;
    // The opening bound the grid view before the offers arrived, to whoever owned the popup then: bind it to the
    // owner of these offers, so that they are placed into their own bag.
    BindGridViewToOwner();
    if (gridView && gridView->Grid())
        ApplyPendingOffers();
    else
        RefreshCoins();
}

// Lets go of what belongs to the finished run. The view is unbound only when it holds a grid; the
// next opening binds it again in OnShowComplete.
void PopupBattleBagPick::ResetForNewRun() {
    _rewardOwner.Reset();
    _craftSourceRoom.Reset();
    _pendingOffers.Drop();
    ClearPickList();
    if (gridView && gridView->Grid()) gridView->Bind(nullptr);
}

// Unsubscribes first, because each completed opening calls this and a second registration would
// handle one bag change twice. The manager is remembered so that the removal goes to the object
// that was subscribed to, whatever Instance() returns by then.
void PopupBattleBagPick::SubscribeBagChanges() {
    UnsubscribeBagChanges();
    BattleBagManager* bags = BattleBagManager::Instance();
    if (!bags) return;
    bags->OnBagChangedForPlayer.Add(*this, &PopupBattleBagPick::OnBagChangedForPlayer);
    _bagChangeSource = bags;
}

void PopupBattleBagPick::UnsubscribeBagChanges() {
    if (BattleBagManager* bags = _bagChangeSource.Get())
        bags->OnBagChangedForPlayer.Remove(*this, &PopupBattleBagPick::OnBagChangedForPlayer);
    _bagChangeSource.Reset();
}

// ---- the rows

void PopupBattleBagPick::ApplyPendingOffers() {
    // The rows are rebuilt from the queue from scratch, so calling this again does not double
    // them. If the list root or the grid is missing, the old rows are gone but the queue is kept.
    ClearPickList();
    if (_pendingOffers.Exists() && pickListRoot && gridView && gridView->Grid()) {
        // Offers without a definition leave the queue before any row is made. Row i has to stand
        // for queued offer i, and an entry skipped only on the row side would shift all that
        // follow.
        for (const std::string& key : _pendingOffers.DropEntriesWithoutDefinition())
            engine::Log::Warning("[BattleBag] PopupBattleBagPick: dropping offer with no BattleBagItemSO '{}'.", key);
        for (const BattleBagItemRef& offer : _pendingOffers.Items())
            if (PickRow* row = CreatePickRow(offer)) _spawnedPickRows.emplace_back(*row);
        _refreshPickOfferSizesRoutine.Stop();
        if (!_spawnedPickRows.empty()) {
            // The layout comes first, because the appear effects ask which rows lie in the visible
            // clip.
            RebuildPickListHorizontalLayout();
            PlayLootAppearEffects();
            TryScheduleAutoCollectRoomKey();
        }
        // An empty list settles too: the lessons look at it then.
        _refreshPickOfferSizesRoutine = StartRoutine(CoRefreshPickOfferSizesAfterGrid());
    }
    RefreshCoins();
}

// Only rows that really play an effect take up a step of the stagger. If rows 0, 1 and 3 qualify,
// they start after 0, 0.04 and 0.08 seconds, with no gap for row 2.
void PopupBattleBagPick::PlayLootAppearEffects() {
    int started = 0;
    for (const auto& rowRef : _spawnedPickRows) {
        UI_BattleBagItemView* view = RowItemView(rowRef.Get());
        if (!view || !view->IsPickListOffer()) continue;
        if (gridView && !gridView->IsItemInVisibleClip(view)) continue;
        view->PlayAppearEffect(RowAppearStaggerSeconds * float(started++));
    }
}

// Takes a row from the pool, fills it with the offer and returns it, or null when the prefab, the
// list root or the item view is missing. It does not add the row to _spawnedPickRows; the caller
// does that and rebuilds the layout.
PopupBattleBagPick::PickRow* PopupBattleBagPick::CreatePickRow(const BattleBagItemRef& offer) {
    if (pickRowItemPrefab.empty()) {
        engine::Log::Error("[BattleBag] PopupBattleBagPick: pickRowItemPrefab is not assigned.");
        return nullptr;
    }
    if (!pickListRoot) return nullptr;
    engine::Node* row = Spawn(pickRowItemPrefab, pickListRoot->GetNode().WorldPosition(), &pickListRoot->GetNode());
    if (!row) return nullptr;
    // A pooled instance may still carry the transform of its last use, so position, rotation and
    // scale are set back to neutral.
    row->SetLocalPosition(glm::vec3(0));
    row->SetLocalRotation(glm::quat(1, 0, 0, 0));
    row->SetLocalScale(glm::vec3(1));
    UI_BattleBagItemView* view = row->GetInChildren<UI_BattleBagItemView>(true);
    if (!view) {
        Despawn(*row);
        return nullptr;
    }
    if (auto* dropArea = row->Get<UI_BattleBagPickListDropArea>()) dropArea->Init(this);
    std::vector<engine::ui::Label*> labels;
    row->GetAllInChildren<engine::ui::Label>(labels, true);
    // The labels stop catching the pointer, so that a drag begun on the text reaches the row's
    // item instead.
    for (engine::ui::Label* label : labels)
        label->RaycastTarget = false;
    view->ApplyPickOffer(offer, gridView.Get(), this);
    view->SetPickQueueRowRoot(row);
    SyncPickRowRootForHorizontalParent(row, view);
    return row;
}

// Expects the caller to have taken the row out of _spawnedPickRows already. Without a row only the
// item view is detached and returned; with neither, nothing happens. The current generation goes
// along, so that OnDisable can cancel the pending step.
void PopupBattleBagPick::RemovePickRowFromLoot(PickRow* row, UI_BattleBagItemView* offerView) {
    engine::Node* detached = row ? row : (offerView ? &offerView->GetNode() : nullptr);
    if (!detached) return;
    // Out of the layout at once; back to the pool a frame later, when nothing of this frame still uses it.
    detached->SetParent(nullptr, true);
    StartRoutine(CoDeferredPickRowDespawn(row ? engine::Ref<engine::Node>(*row) : engine::Ref<engine::Node>(),
                                          offerView ? engine::Ref<engine::Node>(offerView->GetNode())
                                                    : engine::Ref<engine::Node>(),
                                          _deferredPickRowDespawnGeneration));
}

engine::Routine PopupBattleBagPick::CoDeferredPickRowDespawn(engine::Ref<engine::Node> row,
                                                             engine::Ref<engine::Node> view, int generation) {
    co_await engine::NextFrame{};
    // OnDisable raises the generation. A despawn scheduled at generation 3 that wakes up at
    // generation 4 ends here without touching the nodes.
    if (generation != _deferredPickRowDespawnGeneration) co_return;
    if (engine::Node* rowNode = row.Get()) {
        // The view may have been moved out of its row, for example by a drag. It is put back so
        // that the row returns to the pool complete; CreatePickRow rejects a row in which it finds
        // no item view.
        if (engine::Node* viewNode = view.Get(); viewNode && !IsUnder(viewNode, rowNode))
            viewNode->SetParent(rowNode, false);
        if (!rowNode->ActiveSelf()) rowNode->SetActive(true);
        Despawn(*rowNode);
    } else if (engine::Node* viewNode = view.Get()) {
        viewNode->SetActive(true);
        Despawn(*viewNode);
    }
}

// Removes the rows but leaves _pendingOffers alone, which is what lets ApplyPendingOffers build
// them anew. The mystery reveal is stopped first, as its entries refer to rows that are about to
// be despawned. Item scale and scroll mode return to their defaults for the next set of rows.
void PopupBattleBagPick::ClearPickList() {
    StopMysteryReveal();
    _refreshPickOfferSizesRoutine.Stop();
    _refreshPickOfferSizesRoutine = {};
    for (auto& row : _spawnedPickRows)
        if (engine::Node* node = row.Get()) Despawn(*node);
    _spawnedPickRows.clear();
    _pickListItemSizeScale = 1;
    SetPickListScrollMode(false);
}

void PopupBattleBagPick::AppendPickOffers(const std::vector<BattleBagItemRef>& offers) {
    for (const BattleBagItemRef& offer : offers)
        AppendPickOffer(offer);
}

// The gate for new offers: the queue decides whether the offer may join. RestoreOnePickOfferRow
// has no such check, so calling it directly admits an item that would be refused here.
void PopupBattleBagPick::AppendPickOffer(const BattleBagItemRef& source) {
    if (!_pendingOffers.CanAppend(source.get())) return;
    RestoreOnePickOfferRow(source);
}

void PopupBattleBagPick::RestoreOnePickOfferRow(const BattleBagItemRef& source) {
    if (!source || source->itemId.empty()) return;
    // The queue gets its own copy, so the entry does not share its data object with the source.
    BattleBagItemRef clone = BattleBagItemData::CloneForPickListOffer(source);
    if (!clone || !clone->Config()) {
        engine::Log::Warning("[BattleBag] RestoreOnePickOfferRow: no valid item for '{}'.", source->itemKeyConfig());
        return;
    }
    // Queued before the row is attempted. If the list root or the grid is missing, the offer is
    // still kept and gets its row at the next ApplyPendingOffers.
    _pendingOffers.Append(clone);
    if (!pickListRoot || !gridView || !gridView->Grid()) return;
    PickRow* row = CreatePickRow(clone);
    if (!row) return;
    _spawnedPickRows.emplace_back(*row);
    RebuildPickListHorizontalLayout();
    // A refresh that is still waiting goes through the whole row list when it wakes up, this row
    // included, so a second one is not needed.
    if (_refreshPickOfferSizesRoutine.Done())
        _refreshPickOfferSizesRoutine = StartRoutine(CoRefreshPickOfferSizesAfterGrid());
    // Only a new room key restarts the collection; other offers leave a running one undisturbed.
    if (IsRoomKeyItem(clone.get())) TryScheduleAutoCollectRoomKey();
}

// Waits until the grid has measured its cells, then sizes the offers to match. It yields one
// frame, then up to 11 more while either side of a cell is 0.5 or less, 12 in all. After that it
// goes on regardless, so the readouts and the tutorial checks are not held up for good.
engine::Routine PopupBattleBagPick::CoRefreshPickOfferSizesAfterGrid() {
    co_await engine::NextFrame{};
    for (int frame = 0; frame < OfferSizeRefreshMaxExtraFrames; ++frame) {
        UI_BattleBagGridView* view = gridView.Get();
        if (view && view->CellSize().x > 0.5f && view->CellSize().y > 0.5f) break;
        co_await engine::NextFrame{};
    }
    for (const auto& row : _spawnedPickRows)
        if (UI_BattleBagItemView* view = RowItemView(row.Get()); view && view->IsPickListOffer())
            view->RefreshPickListLayout();
    RebuildPickListHorizontalLayout();
    // The handle is cleared before the last steps, so that an offer appended by one of them can
    // start a fresh refresh.
    _refreshPickOfferSizesRoutine = {};
    RefreshCoins();
    RunRowsSettledTutorialChecks();
}

// ---- the room key collects itself

void PopupBattleBagPick::TryScheduleAutoCollectRoomKey() {
    // Restarting means that at most one collection runs at a time, with its search and delay
    // counted from the latest call.
    _roomKeyAutoCollectRoutine.Stop();
    _roomKeyAutoCollectRoutine = StartRoutine(CoAutoCollectRoomKey());
}

// Finds a room key among the rows, waits briefly, flies it to the battle HUD, then removes its
// offer and reports it as collected. It looks once after the first frame and up to 8 more times,
// one frame apart, and gives up quietly if no key row appears.
engine::Routine PopupBattleBagPick::CoAutoCollectRoomKey() {
    co_await engine::NextFrame{};
    auto findKeyView = [this]() -> UI_BattleBagItemView* {
        for (const auto& row : _spawnedPickRows) {
            UI_BattleBagItemView* view = RowItemView(row.Get());
            if (view && view->IsPickListOffer() && view->Data() && IsRoomKeyItem(view->Data().get())) return view;
        }
        return nullptr;
    };
    UI_BattleBagItemView* keyView = findKeyView();
    for (int tries = 0; !keyView && tries < RoomKeySearchFrames; ++tries) {
        co_await engine::NextFrame{};
        keyView = findKeyView();
    }
    if (!keyView) {
        _roomKeyAutoCollectRoutine = {};
        co_return;
    }
    // Held as a reference from here on, because the view may go away during the waits below.
    engine::Ref<UI_BattleBagItemView> key(*keyView);
    co_await engine::RealSeconds(RoomKeyAutoCollectDelaySeconds);
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* owner = OwnerOrMainPlayer();
    // All of this is checked again after the delay. A key offered to anyone but the main player
    // stays in the list.
    if (!run || !owner || !run->IsMainPlayer(owner) || !key) {
        _roomKeyAutoCollectRoutine = {};
        co_return;
    }
    engine::Ref<PlayerInstance> ownerRef(*owner);
    if (HUDBattle* hud = HUDBattle::Instance()) {
        // The flag is shared with the callback rather than being a local of the coroutine. If this
        // routine is stopped in flight, the callback can still write to it.
        auto landed = std::make_shared<bool>(false);
        hud->PlayRoomKeyCollectFly(key.Get(), [landed] { *landed = true; });
        while (!*landed)
            co_await engine::NextFrame{};
    }
    if (key) RemoveKeyOfferFromQueue(key.Get());
    // Depends only on the owner still existing. Without a battle HUD the flight is skipped and the
    // key is collected straight away.
    if (ownerRef) LockKeyRoomController::OnMainPlayerKeyCollectedFromLoot(ownerRef.Get());
    _roomKeyAutoCollectRoutine = {};
}

void PopupBattleBagPick::RemoveKeyOfferFromQueue(UI_BattleBagItemView* view) {
    if (!view || !view->Data()) return;
    // Removed by item key, not by position, so every queued entry with this key goes.
    _pendingOffers.RemoveAllOfKey(view->Data()->itemKeyConfig());
    int index = -1;
    if (TryFindPickRowIndexForOffer(view, index)) {
        // The row pointer is read before the erase, which drops the list's reference to it. The
        // erase comes before the layout rebuild below, so that the removed row no longer counts
        // there.
        PickRow* row = _spawnedPickRows[size_t(index)].Get();
        _spawnedPickRows.erase(_spawnedPickRows.begin() + index);
        RemovePickRowFromLoot(row, view);
    }
    RebuildPickListHorizontalLayout();
    RefreshCoins();
    TrySetupCloseBagTutorial();
}

// ---- closing

void PopupBattleBagPick::OnButtonBack() {
    // The guards come before any closing: an unfinished skill cell reveal, a running recycle
    // sequence and a running mystery reveal each swallow the tap without a sound or a change.
    if (_skillCellRevealMode && !_skillCellRevealComplete) return;
    if (!_closeQueueRecycleRoutine.Done()) return;
    if (IsMysteryRevealRunning()) return;
    // A box that is opening has been paid for: closing now would take its items away before they come.
    if (UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get(); bubble && bubble->IsOpening()) return;
    if (UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get(); bubble && bubble->IsBlockingClose()) {
        bubble->PlayNudge();
        return;
    }
    TutManager* tutorial = TutManager::Instance();
    // Read before anything closes, because OnDisable closes tutorials and the answer could be
    // different afterwards.
    const bool closeBagTutorialShowing = tutorial && tutorial->IsShowingTut(TutorialId::TUT_CloseBag);
    // With offers left, closing takes two taps. The first asks for confirmation, and a second
    // within 5 seconds starts the recycling close. With an empty queue the first tap closes at
    // once.
    if (!_pendingOffers.Empty()) {
        if (_closeAwaitingConfirm) {
            ResetCloseConfirmState();
            BeginCloseWithQueueRecycle(closeBagTutorialShowing);
        } else {
            // Asking about the close withdraws a pending craft question, so the two buttons do not
            // wait for a confirmation together.
            ResetCraftConfirmState();
            MWModuleBridge::PlayClickSound();
            _closeAwaitingConfirm = true;
            SetCloseButtonVisual(true);
            RestartConfirmTimeout(_closeConfirmTimeoutRoutine, &PopupBattleBagPick::CoCloseConfirmTimeout);
        }
        return;
    }
    CloseWithSound();
    if (closeBagTutorialShowing) NotifyCloseBagTutorialPopupClosed();
}

void PopupBattleBagPick::CloseWithSound() {
    PlaySound(SoundFXID::SOUND_FX_OpenBag);
    BaseHUD::OnButtonBack();
}

// Time runs again from the start of the hide, not from its end. An animated hide plays the exit
// first and then performs the base class's hide instantly from the callback; an instant hide kills
// the tweens and skips straight to that.
void PopupBattleBagPick::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    if (ShouldFreezeTime()) engine::Clock::Main().SetTimeScale(1);
    if (hideInstantly) {
        _isPanelExitAnimating = false;
        KillPanelTweens();
        ResetPanelVisualStateAfterHide();
        BaseHUD::Hide(true, std::move(hideComplete));
        return;
    }
    // A second animated hide during the exit is ignored, and its callback is not called. An
    // instant hide does not reach this check and goes through.
    if (_isPanelExitAnimating) return;
    _isPanelExitAnimating = true;
    KillPanelTweens();
    // Input is locked for the length of the exit, so that no item can be dragged or button pressed
    // on panels that are leaving. Show unlocks it again.
    SetPanelInteractionLocked(true);
    PlayPanelExitAnimation([this, hideComplete = std::move(hideComplete)]() mutable {
        _isPanelExitAnimating = false;
        ResetPanelVisualStateAfterHide();
        BaseHUD::Hide(true, std::move(hideComplete));
    });
}

void PopupBattleBagPick::OnHideComplete() {
    HideMysteryBox();
    UnsubscribeBagChanges();
    StopSkillCellRevealRoutine();
    // Saved before the flags are cleared, because the recycling and the tutorial step below still
    // depend on it.
    const bool wasReveal = _skillCellRevealMode;
    _skillCellRevealMode = false;
    _skillCellRevealComplete = false;
    // The flag is good for one hide and is cleared here. The box, the subscription and the reveal
    // have been cleaned up by now; everything that follows the hide in the game is skipped.
    if (_suppressHideSideEffects) {
        _suppressHideSideEffects = false;
        return;
    }
    PlayerInstance* owner = OwnerOrMainPlayer();
    // Catches what is still queued when the popup was hidden by a path other than the confirmed
    // close. A reveal is left out, since it was not opened to pick items.
    if (!wasReveal) RecycleAllRemainingOffersOnClose(owner);
    GamePlayManager* run = GamePlayManager::Instance();
    if (run && run->MainPlayer() && run->MainPlayer()->CurrRoom())
        if (CameraPanZoomController* camera = run->GetCameraPanZoomController())
            camera->SnapToRoomAtMaxZoom(run->MainPlayer()->CurrRoom());
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    // The power-up card has priority: the win check is called from here only when no card was
    // shown.
    const bool cardShown = roguelike && roguelike->CheckShowPowerUpPopup();
    if (!cardShown && run) run->OnPopupHideCompleteForWinCheck();
    // A due room-type or clock lesson may open now that the bag is away (not after a skill cell's reveal).
    if (!wasReveal)
        if (TutManager* tutorial = TutManager::Instance()) tutorial->TryOpenRoomTypeIntroduceAfterPopupClosed();
}

void PopupBattleBagPick::OnDisable() {
    // Raised first, so that row despawns still waiting for their frame find a different generation
    // and do nothing.
    ++_deferredPickRowDespawnGeneration;
    KillPanelTweens();
    _infoRevealed = false;
    _isPanelExitAnimating = false;
    // A craft paid for and not made yet stays the run's: the next pick makes it for the next tap on craft.
    ResetCraftConfirmState();
    ResetCloseConfirmState();
    StopCloseQueueRecycleRoutine();
    UnbindPickListScrollProgress();
    UnsubscribeBagChanges();
    UnbindFarmGoldHealthUnit();
    // Clears the rows and not the queue, so the offers outlive the popup being switched off.
    ClearPickList();
    _recycleGrantsInFlight = 0;
    CloseTutorialsOnHide();
    HideMysteryBox();
    // The source room and the offers rolled for it are dropped together, so a later pick cannot
    // use a roll made for another room.
    _craftSourceRoom.Reset();
    _craftRolledOffers.clear();
    _craftRolledForRoom.Reset();
}

// Fitted every frame rather than once at the opening, because the bag can grow while the popup is
// open.
void PopupBattleBagPick::LateUpdate() {
    FitPanelsIntoScreenWidth();
    FitBagGridIntoRoom();
}

void PopupBattleBagPick::OnDestroy() {
    UnsubscribeBagChanges();
    UnbindFarmGoldHealthUnit();
    BaseHUD::OnDestroy();
}

// ---- the combat interrupt

bool PopupBattleBagPick::TryCaptureForCombatInterrupt(std::vector<BattleBagItemRef>& offers, PlayerInstance*& owner) {
    // The list is emptied and the owner set even when the result is false, so the caller must go
    // by the return value. True can also come with an empty list, when neither the rows nor the
    // queue hold an offer.
    offers.clear();
    owner = OwnerOrMainPlayer();
    if (!IsShowing() || _skillCellRevealMode) return false;
    AppendClonesOfVisiblePickOffers(offers);
    // The rows are the first source. The queue is used only when they yield nothing, for example
    // when the offers are stored but their rows have not been built yet.
    if (offers.empty())
        for (const BattleBagItemRef& offer : _pendingOffers.Items())
            if (auto clone = BattleBagItemData::CloneForPickListOffer(offer)) offers.push_back(std::move(clone));
    return true;
}

void PopupBattleBagPick::HideForCombatInterrupt() {
    // Set before Hide, because an instant hide may reach OnHideComplete during the call, and that
    // is where the flag is read.
    _suppressHideSideEffects = true;
    Hide(true, {});
}

// Adds to the destination without clearing it, in row order. Rows whose view is gone, is no longer
// a list offer or holds no data are passed over, as are offers that cannot be cloned.
void PopupBattleBagPick::AppendClonesOfVisiblePickOffers(std::vector<BattleBagItemRef>& destination) const {
    for (const auto& row : _spawnedPickRows) {
        UI_BattleBagItemView* view = RowItemView(row.Get());
        if (!view || !view->IsPickListOffer() || !view->Data()) continue;
        if (auto clone = BattleBagItemData::CloneForPickListOffer(view->Data()))
            destination.push_back(std::move(clone));
    }
}

void PopupBattleBagPick::StopSkillCellRevealRoutine() {
    _skillRevealRoutine.Stop();
    _skillRevealRoutine = {};
}

} // namespace marlow
