// The first chest's lesson on the home screen, in ten steps: unlock the stored chest, wait until it is ready, open
// it, claim what it gave, go to the equipment tab, pick the new gear card, equip it, look at the worn slot and press
// upgrade. Taps in a step's hole go through to the game's control and move the lesson on; the chest slots, the
// chest popups and the equipment screen report to it through the hooks below. A step whose target is not on screen
// yet stays hidden until the lesson has found and registered it.
#pragma once

#include "engine/core/routine.h"
#include "items/equipment_type.h"
#include "tutorial/controllers/tut_controller_base.h"

namespace engine::ui {
class Button;
}

namespace marlow {

class HUDEquipment;

class TutController_OpenChest : public TutControllerBase {
public:
    static constexpr int StepUnlock = 0;
    static constexpr int StepWaitReady = 1;
    static constexpr int StepOpenChest = 2;
    static constexpr int StepWaitReward = 3;
    static constexpr int StepClaim = 4;
    static constexpr int StepEquipTab = 5;
    static constexpr int StepSelectGear = 6;
    static constexpr int StepEquipBtn = 7;
    static constexpr int StepEquippedSlot = 8;
    static constexpr int StepUpgrade = 9;
    static constexpr int StepCount = 10;

    // The chest slot (the home screen registers it), the claim buttons of the two chest popups, the equipment tab
    // and the upgrade control carry their anchors themselves; the lesson registers the three gear targets.
    static constexpr const char* AnchorChestSlot = "TUT_OpenChest";
    static constexpr const char* AnchorClaim = "TUT_OpenChest_Claim";
    static constexpr const char* AnchorEquipTab = "TUT_OpenChest_EquipTab";
    static constexpr const char* AnchorGearItem = "TUT_OpenChest_GearItem";
    static constexpr const char* AnchorEquipBtn = "TUT_OpenChest_Equip";
    static constexpr const char* AnchorEquippedGear = "TUT_OpenChest_EquippedGear";
    static constexpr const char* AnchorUpgrade = "TUT_OpenChest_Upgrade";

    void OnTutorialInit() override;
    void OpenStep(int index) override;

    // ---- the home screen
    // Only a ready chest: the lesson starts at its open step.
    void OpenChest_SkipToOpenChestStep(int readySlotIndex);
    // A chest was already opened before (the game was closed meanwhile): the lesson goes on at the equipment tab.
    void OpenChest_ResumeAtEquipTabStep();
    // With the first ready slot, after the slots changed or the home screen synced the lesson.
    void OpenChest_OnChestReady(int slotIndex);
    // The home screen registered the chest slot anchor again.
    void OpenChest_RefreshOpenChestStep();

    // ---- the chest slots and the chest popups
    void OpenChest_OnUnlockStarted(int slotIndex);
    void OpenChest_OnChestOpened(int slotIndex) { (void)slotIndex; }
    // The claim button of the chest popup or the reward popup is shown.
    void OpenChest_OnClaimButtonShown();
    void OpenChest_OnClaimClicked() {}

    // ---- the equipment screen and its item tooltip
    // Each time the screen shows: at the equipment tab or gear card step the new gear's card is looked for.
    void OpenChest_OnEquipmentHudShown(HUDEquipment& hud);
    // Each time the tooltip shows, with its equip button: at the card or equip step the button is prepared.
    void OpenChest_OnGearTooltipShown(engine::ui::Button* equipButton);
    // The tooltip wore its item (the screen may be absent).
    void OpenChest_OnGearEquipped(EquipmentType equipmentType, HUDEquipment* hud);
    // The screen refreshed one worn slot.
    void OpenChest_OnEquippedGearPrepared(EquipmentType equipmentType, HUDEquipment* hud);
    void OpenChest_OnGearUpgraded() {}

    // The two steps that show nothing and wait for the game.
    static bool IsPassiveStep(int index) { return index == StepWaitReady || index == StepWaitReward; }
    int WaitingSlotIndex() const { return _waitingSlotIndex; }
    EquipmentType EquippedType() const { return _equippedType; }

    // Each starts its routine anew, stopping the one still running.
    void BeginPrepareSelectGear(HUDEquipment& hud);
    void BeginPrepareEquipBtn(engine::ui::Button* equipButton);
    void BeginPrepareEquippedSlot(HUDEquipment& hud);
    // Registers the worn card of the taught slot; false while it is not on screen.
    bool TryPrepareEquippedSlotAnchor(HUDEquipment* hud);

private:
    engine::Routine CoPrepareSelectGearStep(engine::Ref<HUDEquipment> hud);
    engine::Routine CoPrepareEquipBtnStep(engine::Ref<engine::ui::Button> equipButton);
    engine::Routine CoPrepareEquippedSlotStep(engine::Ref<HUDEquipment> hud);

    int _waitingSlotIndex = -1;
    EquipmentType _equippedType = EquipmentType::Armor;
    engine::RoutineHandle _prepareSelectGearRoutine;
    engine::RoutineHandle _prepareEquipBtnRoutine;
    engine::RoutineHandle _prepareEquippedSlotRoutine;
};

void BuildOpenChestTutorial(engine::Node& root, const struct TutorialTemplateRecord& record);

} // namespace marlow
