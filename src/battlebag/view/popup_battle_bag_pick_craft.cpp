// The pick popup's two spending buttons, paid with the run's recycle resource: Expand grows the owner's bag by its
// next tier (or by a free expansion, or after a rewarded ad), Craft rolls fresh offers for the room (recycling
// what is still offered first, after a confirming second tap). Also the popup's rewarded-ad request.
#include <fmt/format.h>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "map/room_map.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/ads/max_manager.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {
namespace {

constexpr const char* CostWhite = "#FFFFFF";
constexpr const char* CostRed = "#FF4444";
constexpr const char* ExpandPlacement = "expand_bag";
constexpr const char* CraftPlacement = "craft";

bool InSideModeRun() { return SideModeRunState::IsActive(); }

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// The label of a spending button: what it does, then the recycle sprite and the cost in its colour.
std::string CostText(std::string_view what, std::string_view costColor, int cost) {
    // The tags count as formatting only while the label's RichText is on, which both refresh
    // methods below switch on before setting the text. With "Expand", CostRed and 40, the second
    // line is the sprite followed by 40 in #FF4444.
    return fmt::format("{}\n<size=30><sprite name=\"recycle\"></size> <color={}>{}</color>", what, costColor, cost);
}

// A tap that sends the player to an ad clicks; one that a skip-ads ticket pays for at once sounds what it buys.
void ClickUnlessATicketPays() {
    // The ticket test mirrors the one in TryConsumeRewardedForBag and has to run before that call,
    // which spends the ticket: with one ticket left, asking afterwards would find none and click
    // on top of the purchase sound. With no game or player model the tap counts as one that leads
    // to an ad.
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model || model->CurSkipAdsTicket() <= 0) MWModuleBridge::PlayClickSound();
}

// A missing owner or roguelike system reads as no free expansions, so callers can compare with
// zero without null tests of their own. This reads the count; the expansion is used up in
// OnUpgradeBagClicked.
int FreeExpansionsLeft(PlayerInstance* owner) {
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    return roguelike ? roguelike->FreeExpandBag.Remaining() : 0;
}

} // namespace

// ---- readouts of the buttons

void PopupBattleBagPick::RefreshUpgradeUi() {
    // Runs after a craft, after an upgrade and on both outcomes of an ad request. The total and
    // both prices depend on the same resource, so redrawing one without the others would leave a
    // button showing an outdated state.
    RefreshRecycleResource();
    RefreshUpgradeBagButton();
    RefreshCraftButton();
}

void PopupBattleBagPick::RefreshRecycleResource() {
    if (textTotalRecycle) textTotalRecycle->SetText(std::to_string(BuildingRecycleRunState::TotalResource()));
}

void PopupBattleBagPick::CacheUpgradeBagTextColor() {
    // The label's colour is taken once, before RefreshUpgradeBagButton first overwrites it.
    // Without the flag a later call could store UpgradeBagDisabledTextColor as the normal colour,
    // and the label would keep its disabled look once the button is usable again.
    if (_upgradeBagTextColorCached || !textUpgradeBagButton) return;
    _upgradeBagTextNormalColor = textUpgradeBagButton->Style.Color;
    _upgradeBagTextColorCached = true;
}

void PopupBattleBagPick::SetAdIconVisible(engine::Node* icon, bool visible) { NotiIconView::SetVisible(icon, visible); }

bool PopupBattleBagPick::IsExpandBagIaaUnlocked() {
    return FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::IAAExpandBag);
}

// Returns true when the owner's grid exists and reports that it can grow. On false nextTier is
// left empty, even if CanUpgrade wrote something into it. Callers dereference the tier after a
// true result, which relies on CanUpgrade filling it.
bool PopupBattleBagPick::TryGetNextUpgradeTier(PlayerInstance* owner, BattleBagManager* mgr,
                                               std::optional<BattleBagUpgradeTier>& nextTier) const {
    nextTier.reset();
    BattleBagGridRef grid;
    if (!owner || !mgr || !mgr->TryGetGrid(owner, grid) || !grid) return false;
    if (grid->CanUpgrade(nextTier)) return true;
    nextTier.reset();
    return false;
}

// Tells whether there is a next tier, whatever it costs; CanBuyBagExpansion adds the question
// whether it can be paid for. Both answer no in a side mode run, where the button is hidden too.
bool PopupBattleBagPick::CanOfferBagExpansion() const {
    if (InSideModeRun()) return false;
    std::optional<BattleBagUpgradeTier> tier;
    return TryGetNextUpgradeTier(OwnerOrMainPlayer(), BattleBagManager::ExistingInstance(), tier);
}

bool PopupBattleBagPick::CanBuyBagExpansion() const {
    std::optional<BattleBagUpgradeTier> tier;
    PlayerInstance* owner = OwnerOrMainPlayer();
    if (InSideModeRun() || !TryGetNextUpgradeTier(owner, BattleBagManager::ExistingInstance(), tier)) return false;
    // The tier holds a value here because the line above returns when none was found. With a cost
    // of 50 and 30 in hand, one free expansion is enough for a yes. The ad route counts as soon as
    // its feature is unlocked, which does not say that an ad is ready.
    return BuildingRecycleRunState::CanAfford(tier->RecycleCost) || CanBuyBagExpansionWithoutScrap(owner);
}

bool PopupBattleBagPick::CanBuyBagExpansionWithoutScrap(PlayerInstance* owner) {
    return FreeExpansionsLeft(owner) > 0 || IsExpandBagIaaUnlocked();
}

// Chooses the look in the same order in which OnUpgradeBagClicked chooses the payment: resource,
// free expansion, ad. The two chains have to stay in step, or the button would promise one payment
// and take another. With a cost of 50, 30 in hand and one free expansion left, the free text shows
// without an ad icon, even if ads are unlocked.
void PopupBattleBagPick::RefreshUpgradeBagButton() {
    EnsureUpgradeBagButton();
    if (!buttonUpgradeBag) return;
    if (InSideModeRun()) {
        buttonUpgradeBag->GetNode().SetActive(false);
        return;
    }
    buttonUpgradeBag->GetNode().SetActive(true);
    CacheUpgradeBagTextColor();

    PlayerInstance* owner = OwnerOrMainPlayer();
    std::optional<BattleBagUpgradeTier> tier;
    const bool hasTier = TryGetNextUpgradeTier(owner, BattleBagManager::ExistingInstance(), tier);
    // hasTier is tested first because tier is empty without it and must not be dereferenced.
    const bool affordable = hasTier && BuildingRecycleRunState::CanAfford(tier->RecycleCost);
    const bool freeLeft = FreeExpansionsLeft(owner) > 0;

    bool interactable = true;
    bool usable = true;
    bool showAd = false;
    std::string text;
    if (!hasTier) {
        interactable = usable = false;
        text = Loc::Get("battlebag_buy_slot");
    } else if (affordable) {
        // The crowded-bag lesson's introduction shows the cost in red, as if it could not be paid yet.
        text = CostText(Loc::Get("battlebag_expand_bag"), ShouldShowFullBagExpandCostInRed() ? CostRed : CostWhite,
                        tier->RecycleCost);
    } else if (freeLeft) {
        text = Loc::Get("premiumcard_free_expandbag");
    } else if (IsExpandBagIaaUnlocked()) {
        showAd = true;
        text = CostText(Loc::Get("battlebag_expand_bag"), CostRed, tier->RecycleCost);
    } else {
        interactable = usable = false;
        text = CostText(Loc::Get("battlebag_expand_bag"), CostRed, tier->RecycleCost);
    }
    // The exit animation blocks taps but leaves usable alone, so the label does not change colour
    // while the panel leaves.
    buttonUpgradeBag->SetInteractable(interactable && !_isPanelExitAnimating);
    SetAdIconVisible(upgradeBagAdIcon.Get(), showAd);
    if (showAd) _adsShow.Show(ExpandPlacement);
    if (textUpgradeBagButton) {
        textUpgradeBagButton->Style.RichText = true;
        textUpgradeBagButton->Style.Color = usable ? _upgradeBagTextNormalColor : UpgradeBagDisabledTextColor;
        textUpgradeBagButton->SetText(std::move(text));
    }
}

void PopupBattleBagPick::RefreshCraftButton() {
    EnsureCraftButton();
    if (!buttonCraft) return;
    if (!showCraftButton || _skillCellRevealMode || InSideModeRun()) {
        buttonCraft->GetNode().SetActive(false);
        return;
    }
    buttonCraft->GetNode().SetActive(true);
    // The icon is looked up by name when none is assigned. If there is no such child the reference
    // stays empty and the search is repeated at the next refresh.
    if (!craftAdIcon)
        if (engine::Node* icon = buttonCraft->GetNode().Find("Icon_Ad")) craftAdIcon = *icon;
    const int cost = GetNextCraftCost();
    const bool affordable = BuildingRecycleRunState::CanAfford(cost);
    buttonCraft->SetInteractable(!IsBagPickTutorialBlockingCraft() && !_isPanelExitAnimating);
    // While a craft waits for its confirming tap the confirm look stays.
    if (!textCraftButton || _craftAwaitingConfirm) return;
    textCraftButton->Style.RichText = true;
    // The icon needs both a cost beyond the resource and no craft already paid for. With a cost of
    // 20, 5 in hand and a craft paid for by an earlier ad, it stays hidden because no further ad
    // is needed.
    SetAdIconVisible(craftAdIcon.Get(), !affordable && !BattleBagCraftRunState::CraftPaidFor());
    // An unaffordable craft stays white and tappable: the tap leads to the ad.
    textCraftButton->SetText(CostText(Loc::Get("battlebag_random_craft"), CostWhite, cost));
}

// ---- expansion

void PopupBattleBagPick::OnUpgradeBagClicked() {
    // The crowded-bag lesson lets the button work only at its expand step.
    if (IsFullBagTutorialBlockingExpandClick()) return;
    PlayerInstance* owner = OwnerOrMainPlayer();
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    EnsureGridViewReference();
    std::optional<BattleBagUpgradeTier> tier;
    // The tier is asked for again at the tap, as the grid may have changed since the last refresh.
    // gridView is required up front because ExecuteUpgradeBag gives up without it, and by then a
    // free expansion would be used up or an ad watched.
    if (!owner || !bags || !gridView || !TryGetNextUpgradeTier(owner, bags, tier)) return;
    if (BuildingRecycleRunState::CanAfford(tier->RecycleCost)) {
        ExecuteUpgradeBag(false);
        return;
    }
    RoguelikeSystem* roguelike = owner->Roguelike();
    // TryConsume takes the free expansion before the upgrade runs. Passing true then tells
    // ExecuteUpgradeBag that the payment is settled, so payWithAd covers free expansions as well
    // as ads.
    if (roguelike && roguelike->FreeExpandBag.TryConsume()) {
        ExecuteUpgradeBag(true);
        return;
    }
    if (IsExpandBagIaaUnlocked()) {
        ClickUnlessATicketPays();
        TryConsumeRewardedForBag(
            ExpandPlacement, [this] { ExecuteUpgradeBag(true); }, {}, [] { PopupMessage::ShowAdsNotReady(); });
    }
}

// The order matters: a running expansion animation is finished first, then the view's state is
// captured while the grid still has its old size, and only then does the manager change the bag.
// Captured after CompleteUpgradeBag, the state would no longer show the old bag from which the
// animation has to start.
void PopupBattleBagPick::ExecuteUpgradeBag(bool payWithAd) {
    EnsureGridViewReference();
    PlayerInstance* owner = OwnerOrMainPlayer();
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!owner || !bags || !gridView) return;
    gridView->ForceFinishUpgradeAnimation();
    gridView->BeginUpgradeAnimation();
    BagUpgradeAnimationState before = gridView->CaptureUpgradeAnimationState();
    std::optional<BattleBagUpgradeTier> tier;
    BattleBagGrid::UpgradePreview preview;
    // BeginUpgradeAnimation has already run, so a refusal is matched with CancelUpgradeAnimation
    // before leaving. No sound is played and nothing is refreshed in that case.
    if (!bags->TryBeginUpgradeBag(owner, tier, preview, payWithAd)) {
        gridView->CancelUpgradeAnimation();
        return;
    }
    bags->CompleteUpgradeBag(owner, tier, preview);
    PlaySound(SoundFXID::SOUND_FX_BattleBag_Expand);
    // The popup may be gone when the animation ends, so the callback holds a reference that can be
    // tested and not a bare this. The lesson is told after the animation, not when the grid
    // changes.
    gridView->PlayUpgradeExpansionAnimation(std::move(before), preview.TargetGridWidth, preview.TargetGridHeight,
                                            preview.NormalizationShift, preview.NewCells,
                                            [self = engine::Ref<PopupBattleBagPick>(*this)] {
                                                if (self) self->NotifyFullBagTutorialUpgradeCompleted();
                                            });
    RefreshUpgradeUi();
}

// ---- the rewarded ad

void PopupBattleBagPick::TryConsumeRewardedForBag(std::string adsPlacement, std::function<void()> onGranted,
                                                  std::function<void()> onFailed, std::function<void()> onAdsNotReady) {
    if (!onGranted) return;
    // The panel is locked for the length of the request so that a second tap cannot start another
    // one. granted and failed both unlock it, and notReady does so by ending in failed.
    SetPanelInteractionLocked(true);
    engine::Ref<PopupBattleBagPick> self(*this);
    // Unlocking and refreshing come before onGranted, so a lock or a look that the reward sets
    // itself stays in force afterwards.
    auto granted = [self, onGranted] {
        if (!self) return;
        self->SetPanelInteractionLocked(false);
        self->RefreshUpgradeUi();
        onGranted();
    };
    auto failed = [self, onFailed] {
        if (!self) return;
        self->SetPanelInteractionLocked(false);
        self->RefreshUpgradeUi();
        if (onFailed) onFailed();
    };
    // Not ready counts as a failure too: onAdsNotReady runs first, then onFailed. A caller that
    // passed the same message as both would show it twice.
    auto notReady = [failed, onAdsNotReady] {
        if (onAdsNotReady) onAdsNotReady();
        failed();
    };
    GameManager* game = GameManager::Instance();
    // A ticket replaces the ad: it is taken and the reward is granted before this call returns.
    // Callers therefore need their own state in order beforehand, as onGranted may already have
    // run when their next line is reached.
    if (PlayerModel* model = game ? game->PlayerModel() : nullptr; model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        granted();
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    if (!ads) {
        notReady();
        return;
    }
    ads->ShowRewardedVideo(granted, failed, notReady, adsPlacement, nullptr);
}

// ---- crafting

int PopupBattleBagPick::GetNextCraftCost() { return BattleBagCraftConfig::Resolve()->GetNextCraftCost(); }

// Falls back from the room set for crafting to the reward owner's current room and then to the
// main player's. The result can be null, and TryRollCraftOffers hands that on to RollForRoom.
RoomMap* PopupBattleBagPick::GetCraftSourceRoom() const {
    if (RoomMap* room = _craftSourceRoom.Get()) return room;
    if (PlayerInstance* owner = _rewardOwner.Get())
        if (RoomMap* room = owner->CurrRoom()) return room;
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    return main ? main->CurrRoom() : nullptr;
}

void PopupBattleBagPick::EnterCraftConfirmState() {
    // The button turns into its question with a click: nothing else sounds until the craft is confirmed.
    MWModuleBridge::PlayClickSound();
    _craftAwaitingConfirm = true;
    SetCraftButtonVisual(true);
    RestartConfirmTimeout(_craftConfirmTimeoutRoutine, &PopupBattleBagPick::CoCraftConfirmTimeout);
}

engine::Routine PopupBattleBagPick::CoCraftConfirmTimeout() {
    co_await engine::RealSeconds(ConfirmButtonTimeoutSeconds);
    // The handle is emptied before the reset, so that it no longer names this routine while the
    // routine is still finishing its last step.
    _craftConfirmTimeoutRoutine = {};
    // The question lapses; a craft already paid for waits for the next tap.
    ResetCraftConfirmState();
}

void PopupBattleBagPick::OnCraftButtonClicked() {
    // Taps are ignored while the queue is being recycled, because that routine ends in a craft of
    // its own and a second start would recycle and craft again.
    if (_skillCellRevealMode || !_closeQueueRecycleRoutine.Done() || IsBagPickTutorialBlockingCraft()) return;
    const bool affordable = BuildingRecycleRunState::CanAfford(GetNextCraftCost());
    const bool paidFor = BattleBagCraftRunState::CraftPaidFor();
    // With offers pending, a tap carries out a waiting confirmation, asks for one if the craft can
    // be paid for, or else turns to an ad. With a cost of 20, 25 in hand and two offers pending,
    // the first tap asks and the second recycles both offers and crafts.
    if (!_pendingOffers.Empty()) {
        if (_craftAwaitingConfirm) {
            ResetCraftConfirmState();
            BeginCraftWithQueueRecycle(paidFor);
        } else if (affordable || paidFor) {
            ResetCloseConfirmState();
            EnterCraftConfirmState();
        } else if (TryRollCraftOffers()) {
            // The roll in the condition comes before the ad: if the room yields no offers, no ad
            // starts and the player does not watch one for nothing. The roll stays stored until
            // TryExecuteCraft uses it.
            ClickUnlessATicketPays();
            TryConsumeRewardedForBag(CraftPlacement, [this] { OnCraftAdGrantedWithQueuePending(); });
        }
        return;
    }
    if (affordable || paidFor) {
        TryExecuteCraft(paidFor);
    } else if (TryRollCraftOffers()) {
        ClickUnlessATicketPays();
        TryConsumeRewardedForBag(CraftPlacement, [this] {
            // The mark is set before the attempt because TryExecuteCraft clears it on success
            // alone. If the attempt returns false, the paid craft remains available to a later
            // tap.
            BattleBagCraftRunState::SetCraftPaidFor(true);
            TryExecuteCraft(true);
        });
    }
}

void PopupBattleBagPick::OnCraftAdGrantedWithQueuePending() {
    // Paid for from here on, whatever closes the pick before the craft is made.
    BattleBagCraftRunState::SetCraftPaidFor(true);
    ResetCloseConfirmState();
    if (!BattleBagCraftConfig::Resolve()->RequireConfirmCraftWithAd) {
        BeginCraftWithQueueRecycle(true);
        return;
    }
    EnterCraftConfirmState();
}

void PopupBattleBagPick::BeginCraftWithQueueRecycle(bool allowAdPayment) {
    if (!_closeQueueRecycleRoutine.Done()) return;
    // An empty queue has nothing to animate or credit, so the craft is made at once without the
    // routine.
    if (_pendingOffers.Empty()) {
        TryExecuteCraft(allowAdPayment);
        return;
    }
    _closeQueueRecycleRoutine = StartRoutine(CoCraftWithQueueRecycle(allowAdPayment));
}

engine::Routine PopupBattleBagPick::CoCraftWithQueueRecycle(bool allowAdPayment) {
    // The queue's value is credited before the craft is charged.
    co_await CoAnimateQueueRecycleAndGrant("craft_queue", false);
    _closeQueueRecycleRoutine = {};
    TryExecuteCraft(allowAdPayment);
    SetPanelInteractionLocked(false);
}

// The steps are ordered so that an empty roll costs nothing: the price is checked, offers are
// rolled, payment is taken, and then the pending offers are replaced. A false return comes before
// the stored roll is taken out or the paid mark is cleared.
bool PopupBattleBagPick::TryExecuteCraft(bool allowAdPayment) {
    const int cost = GetNextCraftCost();
    if (!allowAdPayment && !BuildingRecycleRunState::CanAfford(cost)) return false;
    if (!TryRollCraftOffers() || !BattleBagCraftOffers::TryPayForCraft(_craftRolledOffers, allowAdPayment))
        return false;
    // Taking the roll out leaves the stored list empty, so the next craft has to roll anew and
    // cannot hand out the same offers twice.
    std::vector<BattleBagItemRef> offers = std::exchange(_craftRolledOffers, {});
    _craftRolledForRoom.Reset();
    if (allowAdPayment) BattleBagCraftRunState::SetCraftPaidFor(false);
    PlaySound(SoundFXID::SOUND_FX_BattleBag_Craft);
    _pendingOffers.Replace(&offers);
    ApplyPendingOffers();
    RefreshUpgradeUi();
    return true;
}

bool PopupBattleBagPick::TryRollCraftOffers() {
    RoomMap* room = GetCraftSourceRoom();
    // An unused roll for the same room is kept, so tapping again after a failed ad gives the same
    // offers and not a new chance. A changed room or an empty earlier result leads to a fresh
    // roll.
    if (_craftRolledOffers.empty() || _craftRolledForRoom.Get() != room) {
        _craftRolledOffers = BattleBagCraftOffers::RollForRoom(room);
        _craftRolledForRoom = engine::Ref<RoomMap>(room);
    }
    if (!_craftRolledOffers.empty()) return true;
    engine::Log::Warning("[BattleBagCraft] No offers rolled for current room.");
    return false;
}

} // namespace marlow
