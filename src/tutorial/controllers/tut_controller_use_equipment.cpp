/*
 * Runs a three-step lesson that has the player open the equipment tab, open a gear card's tooltip
 * and equip the gift. OpenStep shows a step only once its anchor is registered; for the card and
 * the equip button it hides the step and starts a routine that finds the control, registers the
 * anchor and refreshes the step. The lesson moves on through the tab routine and through reports
 * from the equipment screen and tooltip, which act according to the current step. The save
 * baseline has to be captured before the gift is granted, and the gift has to be granted before
 * its card can be looked up, because the lookup uses the gift's instance id.
 */
#include "tutorial/controllers/tut_controller_use_equipment.h"

#include "campaign/home/main_tabs_bottom.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/view/hud_equipment.h"
#include "items/view/tooltip_item_equipment.h"
#include "items/view/ui_card_item.h"
#include "telemetry/analytics/firebase_manager.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The tab routine gives the equipment screen this many frames to show.
constexpr int TabShowChecks = 30;
// The gift's card may need the bag list to scroll to it.
constexpr int GearCardTries = 12;
// The tooltip lays itself out before its equip button is pointed at.
constexpr int TooltipLayoutFrames = 2;
constexpr const char* DefaultGearCode = "Armor_1";

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

// Null unless the screen is on display, so callers need a single test for both "not created" and
// "hidden".
HUDEquipment* ShownEquipmentScreen() {
    HUDEquipment* screen = HUDEquipment::Instance();
    return screen && screen->IsShowing() ? screen : nullptr;
}

TooltipItem_Equipment* ShownTooltip() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* tooltip = popups ? popups->GetHUD<TooltipItem_Equipment>() : nullptr;
    return tooltip && tooltip->IsShowing() ? tooltip : nullptr;
}

} // namespace

TutController_UseEquipment* TutManager::GetUseEquipmentTutController() const {
    return GetTutController<TutController_UseEquipment>(TutorialId::TUT_UseEquipment);
}

// An empty token comes back both when the lesson does not exist and when it holds no baseline.
InventorySaveBaselineToken TutManager::ApplyUseEquipmentInventorySaveBaseline() {
    TutController_UseEquipment* lesson = GetUseEquipmentTutController();
    return lesson ? lesson->BeginInventorySaveBaseline() : InventorySaveBaselineToken{};
}

// ---- set-up

void TutController_UseEquipment::OnTutorialInit() {
    // An id of 0 means no item is known yet, which makes FindTutorialItemInInventory search by
    // item code.
    _tutorialItemInstanceId = 0;
    _isAdvancingFromTabStep = false;
    _tutorialGearGranted = false;
    ResolveGrantSettingsFromConfig();
    // Before anything is granted: this is what every save writes until the lesson ends.
    CaptureInventorySaveBaseline();
    if (steps.size() < StepCount) engine::Log::Error("[TutUseEquipment] Expected 3 steps.");
}

void TutController_UseEquipment::ResolveGrantSettingsFromConfig() {
    if (const auto& flags = ConfigManager::TutorialFlagsConfig()) {
        _tutorialGearCode = flags->GetUseEquipmentGrantItemCode();
        _tutorialGearRarity = flags->GetUseEquipmentGrantRarity();
        return;
    }
    _tutorialGearCode = DefaultGearCode;
    _tutorialGearRarity = Rarity::Common;
}

// Without a player model the flag is not set here, and BeginInventorySaveBaseline then gives the
// empty token.
void TutController_UseEquipment::CaptureInventorySaveBaseline() {
    PlayerModel* model = Model();
    if (!model) return;
    _saveBaseline = InventorySaveBaseline::Capture(model->playerData);
    _hasInventorySaveBaseline = true;
}

InventorySaveBaselineToken TutController_UseEquipment::BeginInventorySaveBaseline() {
    PlayerModel* model = Model();
    if (!model || !_hasInventorySaveBaseline) return {};
    return InventorySaveBaselineToken(*this, model->playerData, _saveBaseline);
}

// ---- steps

void TutController_UseEquipment::OpenStep(int index) {
    if (!StepInRange(index)) return;
    if (index == StepOpenEquipmentTab) FirebaseManager::TutorialEvent("show_open_inventory");
    // The button's anchor is registered only after the tooltip is up, so the first opening usually
    // ends here with the step hidden. If no tooltip is showing, nothing is started;
    // UseEquipment_OnGearTooltipShown starts the routine when one appears.
    if (index == StepEquipBtn) {
        FirebaseManager::TutorialEvent("show_equip_gear");
        if (!TryGetTutorialAnchor(AnchorEquipBtn)) {
            if (engine::Node* step = StepAt(index)) step->SetActive(false);
            if (TooltipItem_Equipment* tooltip = ShownTooltip(); tooltip && tooltip->EquipButton())
                BeginPrepareEquipBtn(*tooltip->EquipButton());
            return;
        }
    }
    if (index == StepSelectGear) {
        FirebaseManager::TutorialEvent("show_open_gearinfo");
        // Must come before the card search below: CoPrepareSelectGearStep looks the card up by the
        // instance id this call sets.
        EnsureTutorialGearGranted();
        // The grant may have ended the lesson (the slot is worn already).
        if (CurrentStepIndex() != index || !TutManager::Instance() || !TutManager::Instance()->IsShowingTut(TutorialId))
            return;
        if (!TryGetTutorialAnchor(AnchorGearItem)) {
            if (engine::Node* step = StepAt(index)) step->SetActive(false);
            // With the screen hidden there is no card to look for yet;
            // UseEquipment_OnEquipmentHudShown starts the search once it shows.
            if (HUDEquipment* screen = ShownEquipmentScreen()) BeginPrepareSelectGear(*screen);
            return;
        }
    }
    if (HideStepWhileAnchorMissing(index)) return;
    TutControllerBase::OpenStep(index);
    LetTapsThroughOnly();
    engine::Node* step = StepAt(index);
    // Only the tab and equip steps get a highlight action. The card step has none, because it
    // advances when the card's tooltip reports that it is shown.
    if (step && index == StepOpenEquipmentTab) WireStepHighlightClick(*step, [this] { OnEquipmentTabStepClicked(); });
    if (step && index == StepEquipBtn) WireStepHighlightClick(*step, [this] { OnEquipStepClicked(); });
}

void TutController_UseEquipment::OnTutorialClosing() {
    _isAdvancingFromTabStep = false;
    // The routines stop before the anchors are removed, otherwise one still waiting could register
    // its anchor again after the lesson closed. The tab's anchor stays, since this lesson did not
    // register it.
    _prepareSelectGearRoutine.Stop();
    _prepareEquipBtnRoutine.Stop();
    if (TutManager* manager = TutManager::Instance()) {
        manager->RemoveTutorialAnchor(AnchorGearItem);
        manager->RemoveTutorialAnchor(AnchorEquipBtn);
    }
}

// ---- the equipment screen and its tooltip

void TutController_UseEquipment::UseEquipment_OnEquipmentHudShown(HUDEquipment& hud) {
    if (CurrentStepIndex() == StepSelectGear) BeginPrepareSelectGear(hud);
}

void TutController_UseEquipment::UseEquipment_OnGearTooltipShown(engine::ui::Button* equipButton) {
    if (!equipButton) return;
    if (CurrentStepIndex() == StepEquipBtn) {
        BeginPrepareEquipBtn(*equipButton);
    } else if (CurrentStepIndex() == StepSelectGear) {
        // NextStep leads to OpenStep for the equip button, which finds the tooltip that has just
        // been shown and starts preparing its button.
        FirebaseManager::TutorialEvent("finish_open_gearinfo");
        NextStep();
    }
}

// Compares the slot, not the instance: wearing another item of the gift's slot at this step ends
// the lesson as well.
void TutController_UseEquipment::UseEquipment_OnGearEquipped(EquipmentType equipmentType) {
    if (CurrentStepIndex() != StepEquipBtn || equipmentType != _tutorialEquipmentType) return;
    FirebaseManager::TutorialEvent("finish_equip_gear");
    CloseTutorial();
}

void TutController_UseEquipment::OnEquipStepClicked() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* tooltip = popups ? popups->GetHUD<TooltipItem_Equipment>() : nullptr;
    engine::ui::Button* button = tooltip ? tooltip->EquipButton() : nullptr;
    // The tooltip can still be found after it has been hidden, so the button must be active,
    // enabled and interactable before it is pressed.
    if (button && button->GetNode().ActiveInHierarchy() && button->Enabled() && button->IsInteractable())
        button->Press();
}

// OpenStep and the screen's own report can both ask for this at the same step. Stopping the
// earlier routine keeps a single search running.
void TutController_UseEquipment::BeginPrepareSelectGear(HUDEquipment& hud) {
    _prepareSelectGearRoutine.Stop();
    _prepareSelectGearRoutine = StartRoutine(CoPrepareSelectGearStep(engine::Ref<HUDEquipment>(hud)));
}

void TutController_UseEquipment::BeginPrepareEquipBtn(engine::ui::Button& equipButton) {
    _prepareEquipBtnRoutine.Stop();
    _prepareEquipBtnRoutine = StartRoutine(CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button>(equipButton)));
}

engine::Routine TutController_UseEquipment::CoPrepareSelectGearStep(engine::Ref<HUDEquipment> hud) {
    while (CurrentStepIndex() < StepSelectGear)
        co_await engine::NextFrame();
    // The lesson has already passed the card step, so registering a card now would point at the
    // wrong thing.
    if (CurrentStepIndex() != StepSelectGear) co_return;
    EnsureTutorialGearGranted();
    // One try per frame, at most 12. The screen and the step are tested again on each try because
    // either can change during the wait. If no card turns up the anchor stays unregistered, and
    // the next showing of the screen at this step starts a new search.
    for (int attempt = 0; attempt < GearCardTries && hud && CurrentStepIndex() == StepSelectGear; ++attempt) {
        if (UI_CardItem* card = hud->FindGearCardForInstanceId(_tutorialItemInstanceId)) {
            EnsureAnchor(&card->GetNode(), AnchorGearItem);
            RefreshCurrentStepAnchor(AnchorGearItem);
            LetTapsThroughOnly();
            break;
        }
        co_await engine::NextFrame();
    }
    _prepareSelectGearRoutine = {};
}

engine::Routine TutController_UseEquipment::CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button> equipButton) {
    while (CurrentStepIndex() < StepEquipBtn)
        co_await engine::NextFrame();
    if (CurrentStepIndex() != StepEquipBtn) co_return;
    for (int frame = 0; frame < TooltipLayoutFrames; ++frame)
        co_await engine::NextFrame();
    // The button may have been destroyed while the routine waited for the layout.
    if (equipButton) {
        EnsureAnchor(&equipButton->GetNode(), AnchorEquipBtn);
        RefreshCurrentStepAnchor(AnchorEquipBtn);
        LetTapsThroughOnly();
    }
    _prepareEquipBtnRoutine = {};
}

void TutController_UseEquipment::OnEquipmentTabStepClicked() {
    if (!_isAdvancingFromTabStep) StartRoutine(CoOpenEquipmentTabThenAdvance());
}

engine::Routine TutController_UseEquipment::CoOpenEquipmentTabThenAdvance() {
    // Tested here as well as in the caller, so a second routine leaves before it selects the tab
    // or advances the step again.
    if (_isAdvancingFromTabStep) co_return;
    _isAdvancingFromTabStep = true;
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    if (auto* bar = screens ? screens->GetHUD<MainTabsBottom>() : nullptr) bar->SelectTab(TabButtonEnum::Equipment);
    // Stops waiting as soon as the screen shows. After 30 frames without it the routine goes on
    // anyway, and the card step then waits for the screen's report.
    for (int check = 0; check < TabShowChecks && !ShownEquipmentScreen(); ++check)
        co_await engine::NextFrame();
    EnsureTutorialGearGranted();
    // The step is read again because the lesson may have moved on or closed during the wait, or
    // the grant may have completed it. Advancing without this test could skip a step.
    if (CurrentStepIndex() == StepOpenEquipmentTab) {
        FirebaseManager::TutorialEvent("finish_open_inventory");
        NextStep();
    }
    _isAdvancingFromTabStep = false;
}

// ---- the gift

void TutController_UseEquipment::EnsureTutorialGearGranted() {
    // Set only once an item is identified, so repeated calls from the steps and routines give one
    // gift, while a call that failed can be tried again.
    if (_tutorialGearGranted) return;
    // The cast gives null both for an unknown code and for a config that is not equipment, so
    // either one ends in the error below.
    const auto* definition = dynamic_cast<const ItemEquipmentConfig*>(ItemConfigManager::GetConfig(_tutorialGearCode));
    if (!definition) {
        engine::Log::Error("[TutUseEquipment] Missing gear config: {}", _tutorialGearCode);
        return;
    }
    // Kept for UseEquipment_OnGearEquipped, which recognises the end of the lesson by this slot.
    _tutorialEquipmentType = definition->EquipmentType;
    PlayerModel* model = Model();
    if (model && model->EquipmentPlayer.GetEquipped(_tutorialEquipmentType)) {
        // Nothing to teach: that slot is worn already.
        if (TutManager* manager = TutManager::Instance()) manager->ForceCompleteTut(TutorialId::TUT_UseEquipment);
        return;
    }
    // An unworn item with the same code serves as the gift, whatever its rarity, so a lesson
    // started again does not add a second one.
    if (ItemDataPtr owned = FindTutorialItemInInventory()) {
        _tutorialItemInstanceId = owned->itemInstanceId;
        _tutorialGearGranted = true;
        return;
    }
    ItemDataPtr gift = ItemData::Create(_tutorialGearCode, 1, _tutorialGearRarity, 1);
    gift->isNewItem = true;
    if (model && model->InventoryPlayer.AddItemToInventory(gift)) {
        // The id is kept only after the add succeeds, so a rejected gift never becomes the item
        // the card search looks for.
        _tutorialItemInstanceId = gift->itemInstanceId;
        _tutorialGearGranted = true;
        return;
    }
    engine::Log::Error("[TutUseEquipment] Failed to grant tutorial gear (inventory full).");
    // Reached with a full bag or without a player model. The lesson cannot go on without an item
    // to equip, so it is completed rather than left waiting at a hidden step.
    if (TutManager* manager = TutManager::Instance()) manager->ForceCompleteTut(TutorialId::TUT_UseEquipment);
}

ItemDataPtr TutController_UseEquipment::FindTutorialItemInInventory() const {
    PlayerModel* model = Model();
    if (!model) return nullptr;
    for (const ItemDataPtr& item : model->InventoryPlayer.GetListAllItem()) {
        if (!item) continue;
        // With id 0 the first item of the gear's code matches; with id 7, for example, only the
        // item whose instance id is 7 does, even if others share the code.
        const bool matches = _tutorialItemInstanceId >= 1 ? item->itemInstanceId == _tutorialItemInstanceId
                                                          : item->codeItem == _tutorialGearCode;
        // A worn item is passed over because the lesson needs one that can still be equipped.
        if (matches && !model->EquipmentPlayer.HasItem(item.get())) return item;
    }
    return nullptr;
}

void BuildUseEquipmentTutorial(engine::Node& root, const TutorialTemplateRecord& record) {
    BuildTutorialSteps(root, root.Add<TutController_UseEquipment>(), TutorialId::TUT_UseEquipment, record);
}

} // namespace marlow
