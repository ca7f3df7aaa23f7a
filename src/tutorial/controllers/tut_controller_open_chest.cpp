/*
 * Moves through the steps on two kinds of input: taps that reach the game's own controls, and
 * hooks the game calls. Hooks that report game events check the current step, so an event that
 * belongs to another step is ignored. For the three gear steps, OpenStep keeps the step hidden
 * while its anchor is missing; a routine or a hook then registers the anchor and repositions the
 * step. _equippedType carries the gear's slot from the card step to the worn slot step.
 */
#include "tutorial/controllers/tut_controller_open_chest.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "items/config/item_config.h"
#include "items/item_data.h"
#include "items/view/hud_equipment.h"
#include "items/view/tooltip_item_equipment.h"
#include "items/view/ui_card_item.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The new gear's card may need the bag list to scroll to it: this many tries, a frame apart.
constexpr int GearCardAttempts = 8;
// The worn card comes back a few frames after the equip.
constexpr int EquippedSlotTries = 8;
// The tooltip lays itself out before its equip button is pointed at.
constexpr int TooltipLayoutFrames = 2;

HUDEquipment* EquipmentScreen() { return HUDEquipment::Instance(); }

// A tooltip that exists but is not showing counts as none, so callers get a button only from a
// visible one.
TooltipItem_Equipment* ShownTooltip() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* tooltip = popups ? popups->GetHUD<TooltipItem_Equipment>() : nullptr;
    return tooltip && tooltip->IsShowing() ? tooltip : nullptr;
}

} // namespace

TutController_OpenChest* TutManager::GetOpenChestTutController() const {
    return GetTutController<TutController_OpenChest>(TutorialId::TUT_OpenChest);
}

void TutController_OpenChest::OnTutorialInit() {
    // No slot is waited for yet; OpenChest_OnUnlockStarted or OpenChest_SkipToOpenChestStep sets
    // the real index.
    _waitingSlotIndex = -1;
    if (steps.size() < StepCount)
        engine::Log::Error("[TutOpenChest] Expected 10 steps. Run menu: Tutorial/Setup Open Chest Steps");
}

void TutController_OpenChest::OpenStep(int index) {
    if (IsPassiveStep(index)) {
        // Nothing to tap: the lesson waits for the chest, then for its rewards.
        SetStepOverlayVisible(false);
        return;
    }
    if (index == StepEquippedSlot) {
        HUDEquipment* screen = EquipmentScreen();
        // Looked up on each opening, even if an anchor is already registered, because the card
        // depends on _equippedType.
        if (!TryPrepareEquippedSlotAnchor(screen)) {
            // Shown once the worn card is back on screen.
            if (engine::Node* step = StepAt(index)) step->SetActive(false);
            // With the screen closed no routine starts; OpenChest_OnEquippedGearPrepared can still
            // register the card later.
            if (screen && screen->IsShowing()) BeginPrepareEquippedSlot(*screen);
            return;
        }
    } else if (index == StepEquipBtn && !TryGetTutorialAnchor(AnchorEquipBtn)) {
        if (engine::Node* step = StepAt(index)) step->SetActive(false);
        // Without a visible tooltip the step just stays hidden, and OpenChest_OnGearTooltipShown
        // starts the preparation when one shows.
        if (TooltipItem_Equipment* tooltip = ShownTooltip()) BeginPrepareEquipBtn(tooltip->EquipButton());
        return;
    } else if (index == StepSelectGear && !TryGetTutorialAnchor(AnchorGearItem)) {
        if (engine::Node* step = StepAt(index)) step->SetActive(false);
        // Likewise, a closed screen leaves the search to OpenChest_OnEquipmentHudShown.
        if (HUDEquipment* screen = EquipmentScreen(); screen && screen->IsShowing()) BeginPrepareSelectGear(*screen);
        return;
    }
    // Covers the steps whose anchors are registered outside the lesson, such as the claim button
    // or the equipment tab.
    if (HideStepWhileAnchorMissing(index)) return;
    TutControllerBase::OpenStep(index);
    // The tap in the hole reaches the slot, the card or the button by itself; the mask does not tap it again.
    LetTapsThroughOnly();
}

// ---- the home screen

void TutController_OpenChest::OpenChest_SkipToOpenChestStep(int readySlotIndex) {
    _waitingSlotIndex = readySlotIndex;
    GoToStep(StepOpenChest);
}

void TutController_OpenChest::OpenChest_ResumeAtEquipTabStep() { GoToStep(StepEquipTab); }

void TutController_OpenChest::OpenChest_OnChestReady(int slotIndex) {
    // Another slot's chest must not end the wait: with _waitingSlotIndex at 2, a report for slot 0
    // is ignored and one for slot 2 moves on.
    if (CurrentStepIndex() == StepWaitReady && slotIndex == _waitingSlotIndex) NextStep();
}

void TutController_OpenChest::OpenChest_RefreshOpenChestStep() {
    if (CurrentStepIndex() == StepOpenChest) RepositionCurrentStep();
}

// ---- the chest slots and popups

void TutController_OpenChest::OpenChest_OnUnlockStarted(int slotIndex) {
    // Taken only at the unlock step, so a later unlock cannot change the slot that the wait step
    // compares with.
    if (CurrentStepIndex() == StepUnlock) _waitingSlotIndex = slotIndex;
}

void TutController_OpenChest::OpenChest_OnClaimButtonShown() {
    if (CurrentStepIndex() == StepWaitReward) NextStep();
}

// ---- the equipment screen and its tooltip

void TutController_OpenChest::OpenChest_OnEquipmentHudShown(HUDEquipment& hud) {
    // The screen can show before the tap on the tab has moved the lesson on, so the tab step is
    // accepted too; the routine waits for the card step.
    if (CurrentStepIndex() == StepEquipTab || CurrentStepIndex() == StepSelectGear) BeginPrepareSelectGear(hud);
}

void TutController_OpenChest::OpenChest_OnGearTooltipShown(engine::ui::Button* equipButton) {
    // Accepted one step early for the same reason: the tooltip can show while the lesson is still
    // at the card step.
    if (CurrentStepIndex() == StepSelectGear || CurrentStepIndex() == StepEquipBtn) BeginPrepareEquipBtn(equipButton);
}

void TutController_OpenChest::OpenChest_OnGearEquipped(EquipmentType equipmentType, HUDEquipment* hud) {
    if (CurrentStepIndex() != StepEquipBtn) return;
    // Stored before the lookup, which uses it to choose the slot. If the worn card is not there
    // yet, the type is still right for the later tries.
    _equippedType = equipmentType;
    TryPrepareEquippedSlotAnchor(hud);
}

void TutController_OpenChest::OpenChest_OnEquippedGearPrepared(EquipmentType equipmentType, HUDEquipment* hud) {
    // The screen reports any slot it refreshes; only the one that took the taught gear matters
    // here.
    if (CurrentStepIndex() != StepEquippedSlot || !hud || equipmentType != _equippedType) return;
    if (TryPrepareEquippedSlotAnchor(hud)) RepositionCurrentStep();
}

void TutController_OpenChest::BeginPrepareSelectGear(HUDEquipment& hud) {
    _prepareSelectGearRoutine.Stop();
    _prepareSelectGearRoutine = StartRoutine(CoPrepareSelectGearStep(engine::Ref<HUDEquipment>(hud)));
}

void TutController_OpenChest::BeginPrepareEquipBtn(engine::ui::Button* equipButton) {
    // A null button returns before the stop, so a preparation already running goes on.
    if (!equipButton) return;
    _prepareEquipBtnRoutine.Stop();
    _prepareEquipBtnRoutine = StartRoutine(CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button>(*equipButton)));
}

void TutController_OpenChest::BeginPrepareEquippedSlot(HUDEquipment& hud) {
    // The old routine is stopped first, so two of them never look for the same card side by side.
    _prepareEquippedSlotRoutine.Stop();
    _prepareEquippedSlotRoutine = StartRoutine(CoPrepareEquippedSlotStep(engine::Ref<HUDEquipment>(hud)));
}

bool TutController_OpenChest::TryPrepareEquippedSlotAnchor(HUDEquipment* hud) {
    if (!hud) return false;
    UI_EquipedSlot* slot = hud->GetEquippedSlot(_equippedType);
    UI_CardItem* card = slot ? slot->CardItem() : nullptr;
    // An inactive card, or one under an inactive parent, has no place on screen to point at.
    if (!card || !card->GetNode().ActiveInHierarchy()) return false;
    EnsureAnchor(&card->GetNode(), AnchorEquippedGear);
    return true;
}

engine::Routine TutController_OpenChest::CoPrepareSelectGearStep(engine::Ref<HUDEquipment> hud) {
    // Waits only while the lesson is before the card step; if it has already gone past, the check
    // below ends the routine.
    while (CurrentStepIndex() < StepSelectGear)
        co_await engine::NextFrame();
    if (CurrentStepIndex() != StepSelectGear || !hud) co_return;
    co_await engine::NextFrame();
    // The screen can be destroyed during the awaited frame, so the Ref is tested again before use.
    if (!hud) co_return;
    co_await hud->CoFindFirstNewGearCard(GearCardAttempts, [this](UI_CardItem* card) {
        // The search can take several frames, so the step is checked again when the card arrives.
        if (CurrentStepIndex() != StepSelectGear || !card || !card->ItemDataShown()) return;
        // The cast gives null for an item that is not equipment; such a card has no slot type to
        // remember.
        const auto* definition = dynamic_cast<const ItemEquipmentConfig*>(card->ItemDataShown()->ConfigItem());
        if (!definition) return;
        _equippedType = definition->EquipmentType;
        EnsureAnchor(&card->GetNode(), AnchorGearItem);
        RepositionCurrentStep();
    });
    _prepareSelectGearRoutine = {};
}

engine::Routine TutController_OpenChest::CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button> equipButton) {
    while (CurrentStepIndex() < StepEquipBtn)
        co_await engine::NextFrame();
    if (CurrentStepIndex() != StepEquipBtn) co_return;
    for (int frame = 0; frame < TooltipLayoutFrames; ++frame)
        co_await engine::NextFrame();
    // The button may be gone after the layout frames; then nothing is registered.
    if (equipButton) {
        EnsureAnchor(&equipButton->GetNode(), AnchorEquipBtn);
        RepositionCurrentStep();
    }
    _prepareEquipBtnRoutine = {};
}

engine::Routine TutController_OpenChest::CoPrepareEquippedSlotStep(engine::Ref<HUDEquipment> hud) {
    while (CurrentStepIndex() < StepEquippedSlot)
        co_await engine::NextFrame();
    // Ends on success, on a step change, when the screen is gone or after 8 tries. A card that is
    // active at the third look has cost two frames. If no try succeeds, the step stays hidden
    // until OpenChest_OnEquippedGearPrepared finds the card.
    for (int attempt = 0; attempt < EquippedSlotTries && CurrentStepIndex() == StepEquippedSlot && hud; ++attempt) {
        if (TryPrepareEquippedSlotAnchor(hud.Get())) {
            RepositionCurrentStep();
            break;
        }
        co_await engine::NextFrame();
    }
    _prepareEquippedSlotRoutine = {};
}

void BuildOpenChestTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_OpenChest>(), TutorialId::TUT_OpenChest, record);
}

} // namespace marlow
