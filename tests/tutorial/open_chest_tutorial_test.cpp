// The first chest's lesson: taps in the hole go through to the chest slot and move on, the passive steps wait for
// the chest and for its claim button, a hook outside its step changes nothing, and the home screen's two other
// entries: a chest already ready starts at the open step, a chest opened before starts at the equipment tab.
#include <gtest/gtest.h>

#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::TutController_OpenChest;

// Each test places the anchored buttons it needs and calls the OpenChest_ hooks by hand, so a step
// moves on either through a tap in its hole or through a hook.
class OpenChestLesson : public TutorialFixture {
protected:
    OpenChestLesson() {
        // A record's position here is its step index, so the order must match the controller's
        // Step constants. The chest slot appears twice, at 0 to unlock and at 2 to open, with the
        // passive wait at 1 between them; the equipment tab is at 5.
        std::vector<marlow::TutStepRecord> steps = {
            ClickStep(TutController_OpenChest::AnchorChestSlot),    TapStep("wait"),
            ClickStep(TutController_OpenChest::AnchorChestSlot),    TapStep("reveal"),
            ClickStep(TutController_OpenChest::AnchorClaim),        ClickStep(TutController_OpenChest::AnchorEquipTab),
            ClickStep(TutController_OpenChest::AnchorGearItem),     ClickStep(TutController_OpenChest::AnchorEquipBtn),
            ClickStep(TutController_OpenChest::AnchorEquippedGear), ClickStep(TutController_OpenChest::AnchorUpgrade)};
        AddLesson(TutorialId::TUT_OpenChest, Lesson(steps));
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a reference.
    TutController_OpenChest& Open() {
        EXPECT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_OpenChest));
        auto* lesson = Manager().GetOpenChestTutController();
        EXPECT_NE(lesson, nullptr);
        Frame();
        Frame();
        return *lesson;
    }
    static bool Shown(const TutController_OpenChest& lesson, int index) {
        return lesson.steps.at(size_t(index))->ActiveSelf();
    }
};

TEST_F(OpenChestLesson, TheChestIsUnlockedWaitedForOpenedAndClaimedThroughTheHole) {
    int slotTaps = 0, claimTaps = 0;
    engine::ui::Button& slot = GameButton(TutController_OpenChest::AnchorChestSlot, {200, 1200}, &slotTaps);
    TutController_OpenChest& lesson = Open();
    ASSERT_TRUE(Shown(lesson, TutController_OpenChest::StepUnlock));

    Tap({900, 300});
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_OpenChest::StepUnlock) << "the dim swallows taps";
    EXPECT_EQ(slotTaps, 0);
    // Names slot 2 as the one being unlocked; the ready calls below are matched against this
    // number.
    lesson.OpenChest_OnUnlockStarted(2);
    // The same offset of (100, 60) from the button's position is used for each tap in a hole:
    // (200, 1200) gives (300, 1260), and the claim button's (400, 400) gives (500, 460).
    Tap({300, 1260});
    EXPECT_EQ(slotTaps, 1) << "the slot's own tap starts the unlock";
    Frame();
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_OpenChest::StepWaitReady);
    EXPECT_FALSE(Shown(lesson, TutController_OpenChest::StepWaitReady)) << "a passive step shows nothing";

    // Neither call may end the wait: the claim button belongs to the later reward step, and slot 1
    // is not slot 2.
    lesson.OpenChest_OnClaimButtonShown();
    lesson.OpenChest_OnChestReady(1);
    Frame();
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_OpenChest::StepWaitReady) << "another slot, another step";
    lesson.OpenChest_OnChestReady(2);
    Frame();
    EXPECT_TRUE(Shown(lesson, TutController_OpenChest::StepOpenChest));

    Frame();
    Tap({300, 1260});
    EXPECT_EQ(slotTaps, 2);
    Frame();
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_OpenChest::StepWaitReward);
    // The claim button has to exist before the hook moves the lesson on, because a step whose
    // anchor is absent stays hidden, as the equipment tab step does at the end.
    GameButton(TutController_OpenChest::AnchorClaim, {400, 400}, &claimTaps);
    lesson.OpenChest_OnClaimButtonShown();
    Frame();
    ASSERT_TRUE(Shown(lesson, TutController_OpenChest::StepClaim));
    Frame();
    Tap({500, 460});
    EXPECT_EQ(claimTaps, 1);
    Frame();
    EXPECT_EQ(lesson.CurrentStepIndex(), TutController_OpenChest::StepEquipTab);
    EXPECT_FALSE(Shown(lesson, TutController_OpenChest::StepEquipTab)) << "no tab bar: hidden, quietly, until it shows";
    (void)slot;
}

TEST_F(OpenChestLesson, AReadyChestStartsAtTheOpenStepAndAChestOpenedBeforeAtTheEquipmentTab) {
    int taps = 0;
    GameButton(TutController_OpenChest::AnchorChestSlot, {200, 1200}, &taps);
    GameButton(TutController_OpenChest::AnchorEquipTab, {200, 100}, &taps);
    TutController_OpenChest* lesson = &Open();
    // Called while the lesson is still at its unlock step. The index and the waited-for slot
    // change at once, without an unlock hook; what is shown is checked a frame later.
    lesson->OpenChest_SkipToOpenChestStep(3);
    EXPECT_EQ(lesson->CurrentStepIndex(), TutController_OpenChest::StepOpenChest);
    EXPECT_EQ(lesson->WaitingSlotIndex(), 3);
    Frame();
    EXPECT_TRUE(Shown(*lesson, TutController_OpenChest::StepOpenChest));
    EXPECT_FALSE(Shown(*lesson, TutController_OpenChest::StepUnlock));
    // Closing without completing leaves the lesson unrecorded, so the second half can open it
    // again.
    Manager().CloseTutUncompleted(TutorialId::TUT_OpenChest);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_OpenChest));

    lesson = &Open();
    lesson->OpenChest_ResumeAtEquipTabStep();
    Frame();
    EXPECT_EQ(lesson->CurrentStepIndex(), TutController_OpenChest::StepEquipTab);
    EXPECT_TRUE(Shown(*lesson, TutController_OpenChest::StepEquipTab));
    // The steps jumped over, indexes 0 to 4 in the constructor's list, must all be hidden,
    // including the unlock step that opened first.
    for (int step = 0; step < TutController_OpenChest::StepEquipTab; ++step)
        EXPECT_FALSE(Shown(*lesson, step)) << step;
}

} // namespace
} // namespace tuttest
