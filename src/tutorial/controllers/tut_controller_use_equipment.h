// The gear lesson on the home screen, in three steps: open the equipment tab, tap a gear card for its details, press
// equip. It hands the player one piece of gear (the flags document names it; "Armor_1" Common by default) unless an
// unworn one is already in the bag, and ends at once when that gear's slot is already worn. Until the lesson ends the
// gift must not reach the save file: the lesson keeps the inventory, the worn gear and the next item id from when it
// began, and every save made meanwhile writes that baseline (the manager hands the saver a token).
#pragma once

#include <string>

#include "engine/core/routine.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/rarity.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/inventory_save_baseline_token.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class HUDEquipment;

class TutController_UseEquipment : public TutControllerBase {
public:
    static constexpr int StepOpenEquipmentTab = 0;
    static constexpr int StepSelectGear = 1;
    static constexpr int StepEquipBtn = 2;
    static constexpr int StepCount = 3;
    // The equipment tab's button, registered by the home screen before the lesson opens.
    static constexpr const char* AnchorEquipmentTab = "TUT_UseEquipment_Tab";
    // The gift's card and the tooltip's equip button, registered by the lesson.
    static constexpr const char* AnchorGearItem = "TUT_UseEquipment_GearItem";
    static constexpr const char* AnchorEquipBtn = "TUT_UseEquipment_Equip";

    bool SuppressAutoNextStepOnTap() const override { return true; }
    void OnTutorialInit() override;
    void OpenStep(int index) override;
    void OnTutorialClosing() override;

    // ---- what the equipment screen and its tooltip report
    // Each time the screen shows: at the card step the gift's card is looked for.
    void UseEquipment_OnEquipmentHudShown(HUDEquipment& hud);
    // Each time the tooltip shows, with its equip button: at the card step the lesson moves on to the button.
    void UseEquipment_OnGearTooltipShown(engine::ui::Button* equipButton);
    // The tooltip wore an item of that slot: the gift's slot ends the lesson.
    void UseEquipment_OnGearEquipped(EquipmentType equipmentType);

    // ---- the highlights' actions
    void OnEquipmentTabStepClicked();
    // Presses the shown tooltip's equip button, unless the tap in the hole already wore the gift.
    void OnEquipStepClicked();

    void BeginPrepareSelectGear(HUDEquipment& hud);
    void BeginPrepareEquipBtn(engine::ui::Button& equipButton);

    // ---- the save baseline
    // A token on this lesson while it holds a baseline; the empty token otherwise.
    InventorySaveBaselineToken BeginInventorySaveBaseline();
    bool HasInventorySaveBaseline() const { return _hasInventorySaveBaseline; }
    const InventorySaveBaseline& SaveBaseline() const { return _saveBaseline; }

    // ---- the gift
    // Grants the gear once (or finds an unworn one); completes the lesson at once when its slot is worn already or
    // the gift cannot be added.
    void EnsureTutorialGearGranted();
    // The first unworn item of the gear's code (or the known instance), or null.
    ItemDataPtr FindTutorialItemInInventory() const;
    int TutorialItemInstanceId() const { return _tutorialItemInstanceId; }
    EquipmentType TutorialEquipmentType() const { return _tutorialEquipmentType; }
    const std::string& TutorialGearCode() const { return _tutorialGearCode; }

private:
    void ResolveGrantSettingsFromConfig();
    void CaptureInventorySaveBaseline();
    engine::Routine CoOpenEquipmentTabThenAdvance();
    engine::Routine CoPrepareSelectGearStep(engine::Ref<HUDEquipment> hud);
    engine::Routine CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button> equipButton);

    std::string _tutorialGearCode;
    Rarity _tutorialGearRarity = Rarity::Common;
    int _tutorialItemInstanceId = 0;
    EquipmentType _tutorialEquipmentType = EquipmentType::Armor;
    bool _isAdvancingFromTabStep = false;
    engine::RoutineHandle _prepareSelectGearRoutine;
    engine::RoutineHandle _prepareEquipBtnRoutine;
    bool _tutorialGearGranted = false;
    bool _hasInventorySaveBaseline = false;
    InventorySaveBaseline _saveBaseline;
};

void BuildUseEquipmentTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
