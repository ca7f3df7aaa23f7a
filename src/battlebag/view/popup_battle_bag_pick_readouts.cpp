// The pick popup's readouts and its skill-cell stage: the bag's coin total and DPS (held at their drag-start values
// while a bag item is lifted off the grid), the side modes' bag HUD and the Gold Farm's health bar in place of the
// coins, the refreshes a bag change brings, and the reveal of a new or upgraded skill cell, shown on the owner's
// bag with no offers.
#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_pick_list_drop_area.h"
#include "battlebag/view/ui_farm_bp_bag_hud.h"
#include "combat/power/player_power_calculator.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/number_format.h"
#include "foundation/sound/sound_manager.h"
#include "map/room_map.h"
#include "run/player_instance.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "run/view/ui_stat_player.h"
#include "sidemodes/farm_bp_fragment_display.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {
namespace {

// The popup's grid view: the one it was given, else the first among its children, inactive ones included.
UI_BattleBagGridView* ResolveGridView(const engine::Ref<UI_BattleBagGridView>& given, const engine::Node& popup) {
    if (UI_BattleBagGridView* view = given.Get()) return view;
    return popup.GetInChildren<UI_BattleBagGridView>(true);
}

} // namespace

// ---- the skill-cell reveal

void PopupBattleBagPick::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    // A reveal is recognised by the type of the first HUD argument. Only the mode flags are set
    // here; the owner, cell and buff arrive through BeginSkillCellReveal.
    if (HudArg<SkillCellRevealShow>(args, 0)) {
        _skillCellRevealMode = true;
        _skillCellRevealComplete = false;
    }
}

// Stores what the reveal needs before anything is shown, since the sequence reads it back from
// these fields. Pending offers are dropped and the list is emptied, so the bag appears with
// nothing to pick.
void PopupBattleBagPick::BeginSkillCellReveal(PlayerInstance* owner, BagCell cell, SkillCellBuffType buffType,
                                              bool /*isNewCell*/) {
    _rewardOwner = owner;
    _skillRevealCell = cell;
    _skillRevealBuffType = buffType;
    _skillCellRevealMode = true;
    _skillCellRevealComplete = false;
    _pendingOffers.Drop();
    _craftSourceRoom = owner ? owner->CurrRoom() : nullptr;
    ClearPickList();
    if (pickListRoot) pickListRoot->GetNode().SetActive(true);
    EnsurePickListRootRaycast();
    // The close button stays locked until FinishSkillCellRevealInteraction unlocks it, so each way
    // out of the sequence has to end there.
    if (buttonClose) buttonClose->SetInteractable(false);
    // Only a popup that is already on screen starts the sequence directly; a hidden one is shown
    // first.
    if (IsShowing())
        RunSkillCellRevealSequence();
    else
        Show(false);
}

// Stops a running reveal before starting over, so two sequences never play at once. It then binds
// the owner's grid and listens for bag changes.
void PopupBattleBagPick::RunSkillCellRevealSequence() {
    StopSkillCellRevealRoutine();
    EnsureGridViewReference();
    BattleBagManager* bags = BattleBagManager::Instance();
    PlayerInstance* owner = OwnerOrMainPlayer();
    // Without a view, a manager or an owner there is nothing to play, but the finish step still
    // runs, or the player would be left with a locked close button.
    if (!gridView || !bags || !owner) {
        FinishSkillCellRevealInteraction();
        return;
    }
    BattleBagGridRef grid = bags->GetOrCreateGrid(owner);
    if (gridView->GridRef() != grid) gridView->Bind(grid);
    // Removing before adding keeps a single subscription when the sequence is run again; otherwise
    // one bag change would refresh the popup twice.
    bags->OnBagChangedForPlayer.Remove(*this, &PopupBattleBagPick::OnBagChangedForPlayer);
    bags->OnBagChangedForPlayer.Add(*this, &PopupBattleBagPick::OnBagChangedForPlayer);
    _bagChangeSource = bags;
    RefreshCoins();
    _skillRevealRoutine = StartRoutine(CoSkillCellRevealSequence());
}

engine::Routine PopupBattleBagPick::CoSkillCellRevealSequence() {
    co_await engine::NextFrame{};
    // The view is tested again because it may have gone during the frame just waited.
    if (!gridView) {
        FinishSkillCellRevealInteraction();
        co_return;
    }
    gridView->RefreshSkillCellBorders();
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_BattleBag_SkillCellReveal);
    // The callback runs when the animation ends, by which time the popup may be gone, so it holds
    // a checked reference and not a bare this.
    engine::Ref<PopupBattleBagPick> self(*this);
    gridView->PlaySkillCellBorderReveal(_skillRevealCell, _skillRevealBuffType, [self] {
        if (self) self->FinishSkillCellRevealInteraction();
    });
}

void PopupBattleBagPick::FinishSkillCellRevealInteraction() {
    _skillCellRevealComplete = true;
    _skillRevealRoutine = {};
    if (buttonClose) buttonClose->SetInteractable(true);
    RefreshUpgradeUi();
    if (BattleBagGrid* grid = gridView ? gridView->Grid() : nullptr) {
        // An empty uid means no item lies on the revealed cell, and the item feedback is then
        // skipped.
        const std::string uid = grid->GetOccupantUid(_skillRevealCell);
        if (BattleBagItemRef item = uid.empty() ? nullptr : grid->GetItemData(uid))
            gridView->ShowSkillCellBuffAppearanceFeedback(item, _skillRevealBuffType, _skillRevealCell);
    }
    // The totals now count the new buff.
    RefreshCoins();
}

// Lets the list's background take pointer hits, so a drop is noticed even where no offer is drawn,
// and ties the drop area to this popup.
void PopupBattleBagPick::EnsurePickListRootRaycast() {
    if (pickListRoot)
        if (auto* background = pickListRoot->GetNode().Get<engine::ui::Image>()) background->RaycastTarget = true;
    if (pickListDropArea) pickListDropArea->Init(this);
}

// ---- the readouts

void PopupBattleBagPick::RefreshCoins() {
    RefreshGoldText();
    RefreshDps();
    RefreshFarmBpHud(true);
    RefreshFarmGoldHealth();
}

void PopupBattleBagPick::RefreshGoldText() {
    if (!textCoinValue) return;
    UI_BattleBagGridView* view = ResolveGridView(gridView, GetNode());
    int coins = 0;
    int dps = 0;
    // While a bag item is lifted, the stored drag-start total is shown and the number holds still.
    // Otherwise it is the owner's bag plus whatever is being dragged off the grid: 70 in the bag
    // and 30 in the hand read 100.
    if (!view || !view->TryGetDragStartBagTotals(coins, dps)) {
        BattleBagManager* bags = BattleBagManager::ExistingInstance();
        coins = (bags ? bags->GetTotalCoinValue(OwnerOrMainPlayer()) : 0) +
                (view ? view->GetCoinValueForOffGridBagDrag() : 0);
    }
    textCoinValue->SetText(Extensions_Number::FormatGold(coins));
}

void PopupBattleBagPick::RefreshDps() {
    if (!textDps) return;
    UI_BattleBagGridView* view = ResolveGridView(gridView, GetNode());
    int coins = 0;
    int dps = 0;
    // The same hold as for the coins; the coin value is fetched only because the look-up returns
    // both.
    if (view && view->TryGetDragStartBagTotals(coins, dps)) {
        textDps->SetText(Extensions_Number::FormatShortNumber(float(dps)));
        return;
    }
    textDps->SetText(Extensions_Number::FormatShortNumber(GetDisplayedBagDps(OwnerOrMainPlayer(), view)));
}

// Adds the off-grid item's DPS to the bag's, so lifting an item doesn't by itself lower the
// number. With no view, a null grid is passed and nothing is added.
float PopupBattleBagPick::GetDisplayedBagDps(PlayerInstance* owner, UI_BattleBagGridView* view) {
    const float bag = PlayerPowerCalculator::CalculateDpsForBag(owner, view ? view->Grid() : nullptr);
    return bag + (view ? view->GetDpsForOffGridBagDrag() : 0.0f);
}

void PopupBattleBagPick::RefreshFarmBpHud(bool animateDelta) {
    if (!farmBpHud || !farmBpHud->IsActive()) return;
    UI_BattleBagGridView* view = ResolveGridView(gridView, GetNode());
    std::vector<BattleBagItemRef> items;
    // The grid on screen is the first source; the manager's data for the owner is used only when
    // no view has a grid.
    if (view && view->Grid()) {
        items = view->Grid()->Data().items;
    } else if (BattleBagManager* bags = BattleBagManager::ExistingInstance()) {
        if (auto data = bags->GetBagDataForPlayer(OwnerOrMainPlayer())) items = data->items;
    }
    // The dragged item is passed separately because a lifted item is no longer in the grid's list.
    farmBpHud->Refresh(items, view ? view->GetOffGridBagDragItem() : nullptr, animateDelta);
}

// The whole group around the coin text, which the Gold Farm layout hides and later brings back as
// one.
engine::Node* PopupBattleBagPick::GoldGroup() const {
    return textCoinValue ? textCoinValue->GetNode().Parent() : nullptr;
}

engine::Node* PopupBattleBagPick::RecycleResourceGroup() const {
    return textTotalRecycle ? textTotalRecycle->GetNode().Parent() : nullptr;
}

// Builds the health bar once by copying the battle HUD's. If that HUD is missing, nothing is
// stored, so a later call tries again.
void PopupBattleBagPick::EnsureFarmGoldHealthGroup(engine::Node* goldGroup) {
    if (_farmGoldHealthGroup || !goldGroup) return;
    HUDBattle* hud = HUDBattle::Instance();
    engine::Node* source = hud ? hud->HpGroup() : nullptr;
    if (!source) {
        engine::Log::Warning("[SideMode][FarmGold] HUDBattle HP group missing: no HP bar in the bag popup.");
        return;
    }
    engine::Node* parent = goldGroup->Parent();
    if (!parent) return;
    engine::Node& copy = HUDBattle::CopyHpGroup(*source, *parent, "TotalHealth");
    copy.SetSiblingIndex(goldGroup->SiblingIndex() + 1);
    // It takes the place of the gold readout, which the Gold Farm hides, at the HUD bar's height.
    auto& from = engine::ui::RectTransform::Of(*goldGroup);
    auto& to = engine::ui::RectTransform::Of(copy);
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
    // Width from the gold readout, height from the bar itself: a 200 by 40 readout and a 300 by 24
    // bar give 200 by 24.
    to.SetSizeDelta({from.SizeDelta().x, to.SizeDelta().y});
    _farmGoldHealthGroup = engine::Ref<engine::Node>(copy);
    auto* slider = copy.Get<engine::ui::Slider>();
    if (slider) {
        // The bar only displays health, so the player must not be able to drag its slider.
        slider->SetInteractable(false);
        _sliderFarmGoldHealth = engine::Ref<engine::ui::Slider>(*slider);
    }
    if (auto* label = copy.GetInChildren<engine::ui::Label>(true))
        _textFarmGoldHealth = engine::Ref<engine::ui::Label>(*label);
    if (auto* fill = UI_HpBarDelayedFill::GetOrAdd(&copy, slider))
        _farmGoldHealthDelayedFill = engine::Ref<UI_HpBarDelayedFill>(*fill);
}

void PopupBattleBagPick::BindFarmGoldHealthUnit() {
    // Drops the earlier unit first, so a change of leader doesn't leave the popup listening to the
    // old one.
    UnbindFarmGoldHealthUnit();
    PlayerInstance* owner = OwnerOrMainPlayer();
    UnitBase* leader = owner ? owner->Leader() : nullptr;
    if (!leader || !leader->Stats) return;
    if (Stat* health = leader->Stats->GetStat(StatType::Health)) {
        health->OnChangeValue.Add(*this, &PopupBattleBagPick::RefreshFarmGoldHealth);
        // Remembered only after subscribing, so the unit on record is the one whose health has to
        // be unsubscribed later.
        _farmGoldHealthUnit = leader;
    }
}

void PopupBattleBagPick::RefreshFarmGoldHealth() {
    if (!_farmGoldLayoutApplied || !_farmGoldHealthGroup) return;
    PlayerInstance* owner = OwnerOrMainPlayer();
    // The owner's present leader is read each time; the bound unit serves only when there is no
    // owner.
    UnitBase* unit = owner ? owner->Leader() : _farmGoldHealthUnit.Get();
    if (!unit) return;
    if (_textFarmGoldHealth) _textFarmGoldHealth->SetText(UI_StatPlayer::FormatHp(unit));
    const float maxHp = unit->GetMaxStat(StatType::Health);
    // The fill stays between 0 and 1: 30 of 120 gives 0.25, and 150 of 100 gives 1. A maximum of
    // zero gives an empty bar and avoids the division.
    const float fill = maxHp > 0 ? std::clamp(unit->GetCurStat(StatType::Health) / maxHp, 0.0f, 1.0f) : 0.0f;
    if (_farmGoldHealthDelayedFill)
        _farmGoldHealthDelayedFill->SetNormalized(fill, true);
    else if (_sliderFarmGoldHealth)
        _sliderFarmGoldHealth->SetValue(fill);
}

void PopupBattleBagPick::ApplyFarmGoldLayout() {
    engine::Node* gold = GoldGroup();
    engine::Node* recycle = RecycleResourceGroup();
    EnsureFarmGoldHealthGroup(gold);
    // Set before the refresh at the end, which does nothing until this flag is true.
    _farmGoldLayoutApplied = true;
    // Both states are recorded before the groups are hidden, so the undo can restore them. Undo
    // has to come before a second apply, or the hidden state would be recorded as the normal one.
    _goldGroupWasActive = gold && gold->ActiveSelf();
    _recycleGroupWasActive = recycle && recycle->ActiveSelf();
    if (gold) gold->SetActive(false);
    if (recycle) recycle->SetActive(false);
    if (engine::Node* health = _farmGoldHealthGroup.Get()) health->SetActive(true);
    BindFarmGoldHealthUnit();
    RefreshFarmGoldHealth();
}

// Can be called when the layout was never applied: the listener and the bar are cleared either
// way, and the flag keeps the groups from being set to states that were not recorded.
void PopupBattleBagPick::UndoFarmGoldLayout() {
    UnbindFarmGoldHealthUnit();
    if (engine::Node* health = _farmGoldHealthGroup.Get()) health->SetActive(false);
    if (!_farmGoldLayoutApplied) return;
    _farmGoldLayoutApplied = false;
    // Goes back to the recorded state and not simply to visible, so a group that was hidden
    // beforehand stays hidden.
    if (engine::Node* gold = GoldGroup()) gold->SetActive(_goldGroupWasActive);
    if (engine::Node* recycle = RecycleResourceGroup()) recycle->SetActive(_recycleGroupWasActive);
}

void PopupBattleBagPick::UnbindFarmGoldHealthUnit() {
    // Uses the remembered unit and not the current leader, who may have changed since the
    // subscription.
    UnitBase* unit = _farmGoldHealthUnit.Get();
    if (unit && unit->Stats)
        if (Stat* health = unit->Stats->GetStat(StatType::Health))
            health->OnChangeValue.Remove(*this, &PopupBattleBagPick::RefreshFarmGoldHealth);
    _farmGoldHealthUnit.Reset();
}

// ---- bag changes

void PopupBattleBagPick::OnBagChangedForPlayer(engine::Component* who) {
    // Changes to another player's bag are ignored. With no reward owner set, a change to any bag
    // refreshes the popup.
    if (_rewardOwner && who != _rewardOwner.Get()) return;
    RefreshCoins();
    RefreshUpgradeBagButton();
    if (gridView) gridView->Refresh();
}

void PopupBattleBagPick::RefreshAfterMerchantBoost() {
    RefreshCoins();
    // The readouts above can find a view among the children by themselves; the grid and drag-info
    // refreshes need the assigned one.
    if (!gridView) return;
    gridView->Refresh();
    gridView->RefreshDragInfoIfVisible();
}

// Both conditions are needed: the same fragment outside this side mode gets no exemption.
bool PopupBattleBagPick::CanDiscardWithoutRecycleValue(const BattleBagItemData* data) {
    return SideModeRunState::IsFarmBP() && FarmBPFragmentDisplay::IsFragment(data);
}

} // namespace marlow
