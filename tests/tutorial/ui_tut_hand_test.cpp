// The drag hand: its glide and waits, the carried preview, the fallback end, targets that move, and hiding while the
// player drags.
#include <gtest/gtest.h>

#include "support/expect_log.h"
#include "tutorial/view/ui_tut_hand.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::UI_TutHand;

// Builds a small screen with a start and an end anchor, opens a lesson whose single step shows
// only the drag hand, and keeps a pointer to that live hand. The tests then change the hand's
// fields or its anchors, step whole frames and compare its phase and position with the glide's
// curve. A frame counts as 1/60 s, so 30 frames are half of the one-second glide and also a full
// half-second wait. Where a test changes the hand's setup, it calls SetPosition afterwards so that
// the cycle begins again with the new values.
class UiTutHandTest : public TutorialFixture {
protected:
    UiTutHandTest() {
        engine::Node& screen = world.ActiveScene().CreateNode("GameScreen");
        screen.Add<engine::ui::Canvas>().SetSortOrder(5);
        screen.Add<engine::ui::CanvasScaler>();
        // The start anchor goes under the node with the name the hand defines for loot, while the
        // end anchor sits directly on the screen. The test with the moving offer relies on this.
        loot = &screen.AddChild(UI_TutHand::InventoryLootName);
        engine::ui::RectTransform::Of(*loot).Stretch();
        start = &Anchor(*loot, "TUT_Test_Start", {200, 300});
        end = &Anchor(screen, "TUT_Test_End", {800, 1300});
        marlow::TutHandRecord record;
        record.ArchorID = "TUT_Test_Start";
        record.EndArchorID = "TUT_Test_End";
        marlow::TutStepRecord step;
        step.Dim = false;
        step.Hand = record;
        AddLesson(TutorialId::TUT_LootBagAI, Lesson({step}));
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
        Frame();
        hand = Live()->TryGetUITut<UI_TutHand>();
        EXPECT_NE(hand, nullptr);
    }

    engine::Node& Anchor(engine::Node& parent, const std::string& id, glm::vec2 at) {
        engine::Node& node = parent.AddChild(id);
        engine::ui::RectTransform::Of(node).Place({0, 0}, at, {100, 100});
        marlow::TutorialAnchor::Ensure(node, id);
        return node;
    }
    glm::vec2 HandAt() const { return glm::vec2(hand->imageHand->GetNode().WorldPosition()); }
    static glm::vec2 At(const engine::Node& node) { return glm::vec2(node.WorldPosition()); }
    // Real time advances with each frame, also at a time scale of 0.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    // The tolerance applies to each axis separately, not to the distance.
    static void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 2) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    engine::Node* loot = nullptr;
    engine::Node* start = nullptr;
    engine::Node* end = nullptr;
    UI_TutHand* hand = nullptr;
};

TEST_F(UiTutHandTest, TheHandGlidesOutQuadWaitsAtTheEndAndStartsOver) {
    world.GetClock().SetTimeScale(0); // the hand moves on real time
    const glm::vec2 from = At(*start), to = At(*end);
    ExpectNear(HandAt(), from);
    RunFrames(30); // half the glide
    // Out-quad progress is 1 - (1 - t)², so half the time gives 0.75 of the way. At that point the
    // hand still moves about 17 units a frame in y, and the 25 leaves room for roughly one frame.
    ExpectNear(HandAt(), from + (to - from) * 0.75f, 25);
    RunFrames(31);
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::PauseAtEnd);
    ExpectNear(HandAt(), to);
    RunFrames(31);
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::Moving);
    // One frame in, progress is 1 - (59/60)² = 0.033, or 33 of the 1000 units in y. Two frames
    // would give about 66 and fail.
    ExpectNear(HandAt(), from, 45); // a frame into the next glide
}

TEST_F(UiTutHandTest, ThePreviewGrowsAtTheStartAndShrinksAtTheEnd) {
    engine::Node& previewNode = hand->imageHand->GetNode().AddChild(UI_TutHand::ItemPreviewName);
    engine::ui::RectTransform::Of(previewNode);
    // The preview node was added after the hand was built, so the held reference is cleared to
    // make ResolveItemPreview look for it again.
    hand->itemPreview.Reset();
    ASSERT_NE(hand->ResolveItemPreview(), nullptr);
    hand->ConfigureItemPreviewDragAnimation(true);
    hand->SetPosition();
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::PauseAtStart);
    EXPECT_FLOAT_EQ(previewNode.LocalScale().x, 0.3f);
    RunFrames(15); // a quarter second of the half-second wait
    // The growth from 0.3 to 1 is out-quad as well: half of the wait gives 0.3 + 0.7 * 0.75 =
    // 0.825.
    EXPECT_NEAR(previewNode.LocalScale().x, 0.3f + 0.7f * 0.75f, 0.05f);
    RunFrames(16);
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::Moving);
    EXPECT_FLOAT_EQ(previewNode.LocalScale().x, 1);
    RunFrames(61);
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::PauseAtEnd);
    RunFrames(19); // past the 0.3 s shrink
    EXPECT_NEAR(previewNode.LocalScale().x, 0.3f, 0.01f);
}

// The fallback end is 300 units above the start. A glide of zero length must still reach its end
// and enter the wait on the next frame.
TEST_F(UiTutHandTest, WithoutAnEndTheHandGoesStraightUpAndAZeroGlideTakesOneFrame) {
    hand->EndArchorID.clear();
    hand->moveDuration = 0;
    hand->SetPosition();
    Frame();
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::PauseAtEnd);
    ExpectNear(HandAt(), At(*start) + glm::vec2(0, 300));
}

TEST_F(UiTutHandTest, ItFollowsALootAnchorThatMovesDuringTheGlide) {
    RunFrames(30);
    engine::ui::RectTransform::Of(*start).SetAnchoredPosition({200, 700});
    RunFrames(31);
    RunFrames(31); // the next glide starts from where the offer now is
    // The new path is 600 units on each axis, so one frame into the glide the hand is about 20
    // units from the start, within the 30.
    ExpectNear(HandAt(), {200, 700}, 30);
}

TEST_F(UiTutHandTest, HiddenDuringADragItComesBackFromTheStart) {
    RunFrames(40);
    hand->SetPointerVisible(false);
    EXPECT_FALSE(hand->imageHand->GetNode().ActiveSelf());
    EXPECT_FALSE(hand->LoopActive());
    RunFrames(10);
    hand->SetPointerVisible(true);
    EXPECT_TRUE(hand->imageHand->GetNode().ActiveSelf());
    EXPECT_EQ(hand->Phase(), marlow::DragHandPhase::Moving);
    ExpectNear(HandAt(), At(*start));
    RunFrames(20);
    const glm::vec2 midway = HandAt();
    hand->SetPointerVisible(true); // already running: only shown, not restarted
    // After 20 frames the hand is more than half way, so a restart would put it hundreds of units
    // outside the tolerance of 2.
    ExpectNear(HandAt(), midway);
}

TEST_F(UiTutHandTest, AMissingStartHidesTheHandUntilItsAnchorIsBack) {
    start->SetActive(false); // its anchor leaves the registry
    hand->SetPosition();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[TutManager] Tutorial anchor missing: TUT_Test_Start"));
    EXPECT_FALSE(hand->imageHand->GetNode().ActiveSelf()) << "rather than glide from the corner of the screen";
    RunFrames(5);
    start->SetActive(true);
    // SetPosition is not called again here: the waiting hand has to notice the returned anchor by
    // itself.
    Frame();
    EXPECT_TRUE(hand->imageHand->GetNode().ActiveSelf());
    ExpectNear(HandAt(), At(*start), 25);
}

TEST_F(UiTutHandTest, OnlyTheBagLessonsRebuiltAnchorsGoUnreported) {
    // The lesson open at this point is TUT_LootBagAI, so even a merge anchor is reported when
    // missing.
    EXPECT_FALSE(UI_TutHand::ShouldSuppressMissingAnchorError("TUT_MergeItem_Source"));
    // With the drag lesson switched off it counts as done, and the merge lesson may open.
    (*marlow::ConfigManager::TutorialFlagsConfig()->Enabled)["TUT_DragItem"] = false;
    AddLesson(TutorialId::TUT_MergeItem, Lesson({TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_MergeItem));
    EXPECT_TRUE(UI_TutHand::ShouldSuppressMissingAnchorError("TUT_MergeItem_Source"));
    EXPECT_TRUE(UI_TutHand::ShouldSuppressMissingAnchorError("TUT_MergeItem_Target"));
    // With the merge lesson open, anchors that belong to other lessons are still reported.
    EXPECT_FALSE(UI_TutHand::ShouldSuppressMissingAnchorError("TUT_FullBag_RecycleBin"));
    EXPECT_FALSE(UI_TutHand::ShouldSuppressMissingAnchorError("TUT_DragItem_Pick"));
}

} // namespace
} // namespace tuttest
