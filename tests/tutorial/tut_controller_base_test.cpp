// The lesson base: steps one frame after their request, taps that move on, the click mask that lets taps through
// only in its hole, missing anchors, direct step control and the dialogue's pop-in.
#include <gtest/gtest.h>

#include "engine/anim/tween.h"
#include "map/interactable.h"
#include "support/expect_log.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_dialouge.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::TutControllerBase;

// A lesson that counts what the base does, and can refuse, suppress or defer.
class CountingController : public TutControllerBase {
public:
    // These are static because the template's factory creates the controller while the lesson
    // opens. A test can therefore set a switch before any instance exists, and can still read a
    // count after the lesson has closed.
    inline static int opens = 0;
    inline static int closings = 0;
    inline static bool suppressTaps = false;
    inline static bool refuseAdvance = false;
    inline static bool deferClose = false;
    inline static int deferrals = 0;

    bool SuppressAutoNextStepOnTap() const override { return suppressTaps; }
    bool CanAdvanceToNextStep() override { return !refuseAdvance; }
    // The count goes up for every call, so it covers a reposition of a shown step as well as the
    // opening of a new one. The tests compare it with an earlier reading for that reason.
    void OpenStep(int index) override {
        ++opens;
        lastOpened = index;
        TutControllerBase::OpenStep(index);
    }
    // Returning true tells the base that the lesson takes over its own close and stays open until
    // FinishCloseTutorial. Only calls that do defer are counted, so a second start of the same
    // close would show as 2.
    bool TryBeginDeferredClose() override {
        deferrals += deferClose ? 1 : 0;
        return deferClose;
    }
    void OnTutorialClosing() override { ++closings; }

    // Starts at -1 so that "nothing opened yet" differs from step 0.
    int lastOpened = -1;
};

constexpr const char* CountingTemplate = "Test/Tutorial/Counting";

class TutControllerBaseTest : public TutorialFixture {
protected:
    TutControllerBaseTest() {
        // Static values outlive a test, while gtest builds a new fixture for each one. Resetting
        // here, before the test body runs, keeps a switch left on by one test out of the next and
        // still lets a body set its own before it opens the lesson.
        CountingController::opens = CountingController::closings = CountingController::deferrals = 0;
        CountingController::suppressTaps = CountingController::refuseAdvance = CountingController::deferClose = false;
    }

    // Opens a counting lesson of that many tap steps, and shows its first step.
    CountingController& OpenCounting(int steps, TutorialId id = TutorialId::TUT_LootBagAI) {
        std::vector<marlow::TutStepRecord> records;
        for (int i = 0; i < steps; ++i)
            records.push_back(TapStep());
        auto lesson = Lesson(records);
        // The lesson and id are captured by copy, because the factory outlives this call and its
        // locals. The copy supplies the steps; the template name set below is needed only by the
        // catalogue entry.
        engine::World::RegisterTemplate(CountingTemplate, [lesson, id](engine::Node& root) {
            auto& controller = root.Add<CountingController>();
            marlow::BuildTutorialSteps(root, controller, id, lesson);
        });
        lesson.Template = CountingTemplate;
        AddLesson(id, lesson);
        // A function that returns a value cannot use the ASSERT macros, so these checks are
        // EXPECT.
        EXPECT_TRUE(Manager().CheckOpenTut(id));
        auto* controller = dynamic_cast<CountingController*>(Live());
        EXPECT_NE(controller, nullptr);
        // Opening only requests step 0. This frame shows it, so callers start with the first step
        // on screen.
        Frame();
        return *controller;
    }
    static bool Shown(const TutControllerBase& controller, int index) {
        return controller.steps.at(size_t(index))->ActiveSelf();
    }
};

TEST_F(TutControllerBaseTest, StepsShowAFrameAfterTheirRequestAndATapAnywhereMovesOn) {
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep("one"), TapStep("two")}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    TutControllerBase& controller = *Live();
    EXPECT_EQ(controller.CurrentStepIndex(), 0);
    EXPECT_FALSE(Shown(controller, 0)) << "the first step waits for its frame";
    Frame();
    EXPECT_TRUE(Shown(controller, 0));
    Frame(); // the views start
    Tap({100, 100});
    Frame();
    EXPECT_FALSE(Shown(controller, 0));
    EXPECT_TRUE(Shown(controller, 1));
    Frame();
    // A different corner from the first tap, since a plain tap step has no hole and takes a tap
    // anywhere.
    Tap({900, 1700});
    // The manager has let go of the lesson with no Frame() in between. The controller is looked
    // for only after the next frame, once its overlay has been removed.
    EXPECT_FALSE(Manager().IsInTut()) << "the last tap completes the lesson";
    Frame();
    EXPECT_EQ(Live(), nullptr);
}

TEST_F(TutControllerBaseTest, TwoRequestsInOneFrameCloseTheShownStepAndOpenOnlyTheLast) {
    CountingController& controller = OpenCounting(3);
    ASSERT_TRUE(Shown(controller, 0));
    int changes = 0;
    controller.OnNextStep.Add([&] { ++changes; });
    // OpenCounting has already opened step 0, so the test measures the difference from here and
    // not the total.
    const int opensBefore = CountingController::opens;
    // The index goes 0, 1, 2 right away, but the opening waits for the frame. Step 1 is passed
    // over without ever being shown.
    controller.NextStep();
    controller.NextStep();
    EXPECT_EQ(controller.CurrentStepIndex(), 2) << "both requests move the index at once";
    Frame();
    EXPECT_EQ(CountingController::opens - opensBefore, 1);
    EXPECT_EQ(controller.lastOpened, 2);
    EXPECT_EQ(changes, 1);
    // The step to close is the one last shown, not the one before the new index. Closing index 2 -
    // 1 = 1 would leave step 0 on screen beneath step 2.
    EXPECT_FALSE(Shown(controller, 0)) << "the step that was on screen is closed";
    EXPECT_FALSE(Shown(controller, 1));
    EXPECT_TRUE(Shown(controller, 2));
}

TEST_F(TutControllerBaseTest, ARepositionWhileTheStepWaitsForItsFrameOpensItOnce) {
    CountingController& controller = OpenCounting(3);
    const int opensBefore = CountingController::opens;
    controller.NextStep();
    // Step 1 is still waiting here, so the reposition must leave the work to the pending opening.
    // If it opened the step itself, the frame would open it again and the count would rise by 2.
    controller.RepositionCurrentStep(); // its target moved in the same frame
    EXPECT_EQ(CountingController::opens, opensBefore);
    Frame();
    EXPECT_EQ(CountingController::opens - opensBefore, 1);
    EXPECT_TRUE(Shown(controller, 1));
    controller.RepositionCurrentStep();
    EXPECT_EQ(CountingController::opens - opensBefore, 2) << "a shown step follows its target at once";
}

TEST_F(TutControllerBaseTest, ADeferredCloseNeverOpensAStepPastTheList) {
    CountingController::deferClose = true;
    CountingController& controller = OpenCounting(2);
    // Both requests fall in one frame. The list holds indexes 0 and 1, so the second request
    // reaches 2 while the opening of step 1 is still pending, and the deferred close has to drop
    // that opening too.
    controller.NextStep(); // to step 1
    controller.NextStep(); // past the list: the lesson takes over the close
    const int opensBefore = CountingController::opens;
    // Two frames, so that an opening left waiting by either request would have had time to happen.
    Frame();
    Frame();
    EXPECT_EQ(CountingController::opens, opensBefore) << "no step is opened at or past the end";
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_LootBagAI));
    // Further taps and closes while the lesson finishes do not start its close again.
    controller.NextStep();
    controller.CloseTutorial();
    Frame();
    EXPECT_EQ(CountingController::deferrals, 1);
    // This ends the close that TryBeginDeferredClose put off. The closing hook has then run
    // exactly once, in spite of the extra NextStep and CloseTutorial calls above.
    controller.FinishCloseTutorial();
    EXPECT_EQ(CountingController::closings, 1);
    EXPECT_FALSE(Manager().IsInTut());
}

TEST_F(TutControllerBaseTest, ALessonMayHoldTapsOrRefuseToMoveOn) {
    CountingController& controller = OpenCounting(2);
    // The step was shown in the last frame; its views need one more to start before they can take
    // a tap.
    Frame();
    CountingController::suppressTaps = true;
    Tap({540, 960});
    Frame();
    EXPECT_EQ(controller.CurrentStepIndex(), 0) << "a suppressed tap does not advance";
    CountingController::suppressTaps = false;
    CountingController::refuseAdvance = true;
    // Called directly and not through a tap, so the refusal is shown to sit in the request itself
    // and to hold for code that advances the lesson as well as for the player.
    controller.NextStep();
    Frame();
    EXPECT_EQ(controller.CurrentStepIndex(), 0) << "a refused request is ignored altogether";
    CountingController::refuseAdvance = false;
    // With both switches off the same tap advances by exactly one. Had the held tap or the refused
    // request been kept for later, the index would have run past 1 and ended this two-step lesson.
    Tap({540, 960});
    Frame();
    EXPECT_EQ(controller.CurrentStepIndex(), 1);
}

TEST_F(TutControllerBaseTest, ATemplateWithoutStepsCompletesInsideItsOpening) {
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({}));
    // True means that the lesson was opened, not that it is still open: with no step to show it
    // has already completed when the call returns. A caller must not count on a live controller
    // after a true result.
    EXPECT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    EXPECT_FALSE(Manager().IsInTut());
}

TEST_F(TutControllerBaseTest, TheClickMaskLetsATapThroughOnlyInItsHole) {
    int presses = 0;
    engine::ui::Button& button = GameButton("TUT_Test_Button", {300, 500}, &presses);
    // The second step keeps the lesson open after the press, so that the index can be read.
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({ClickStep("TUT_Test_Button"), TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    // The first frame shows the step and places the mask; the second starts its views, so that
    // taps are handled.
    Frame();
    auto* click = Live()->TryGetUITut<marlow::UI_TutClick>();
    ASSERT_NE(click, nullptr);
    const glm::vec2 centre = CentreOf(button.GetNode());
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).x, centre.x, 1);
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).y, centre.y, 1);
    // The focus is the game's own node, not a copy in the overlay, so the press reaches the real
    // button.
    EXPECT_EQ(Live()->FocusTarget(), &button.GetNode());

    Tap({900, 1600});
    Frame();
    EXPECT_EQ(presses, 0) << "away from the hole the tap is swallowed";
    EXPECT_EQ(Live()->CurrentStepIndex(), 0);

    // The hole does two things with one tap: it passes the press to the button and it counts as
    // the tap that finishes the step.
    Tap(centre);
    EXPECT_EQ(presses, 1) << "the game's button under the hole gets the tap";
    Frame();
    EXPECT_EQ(Live()->CurrentStepIndex(), 1) << "and the lesson moves on";
}

// Something the game can point a lesson at and tap, as a room is: counts the taps that reach it.
class TappableThing : public engine::Component, public marlow::IInteractable {
public:
    void OnInteract() override { ++taps; }
    int taps = 0;
};

// The game's controls draw their pictures on children (a card's background, a room's selection sprite): the tap
// lands on the picture, and what takes it stands above.
TEST_F(TutControllerBaseTest, TheHoleReachesTheControlAboveThePictureItLandsOn) {
    engine::Node& screen = world.ActiveScene().CreateNode("GameScreen");
    screen.Add<engine::ui::Canvas>().SetSortOrder(5);
    screen.Add<engine::ui::CanvasScaler>();
    engine::Node& card = screen.AddChild("Card");
    engine::ui::RectTransform::Of(card).Place({0, 0}, {300, 500}, {200, 120});
    int presses = 0;
    // The button and the interactable both sit on the card, while the anchor and the image sit on
    // its child. The tap hits the child, so each receiver has to be found by going up through the
    // parents.
    card.Add<engine::ui::Button>().OnClick.Bind([&presses] { ++presses; });
    auto& thing = card.Add<TappableThing>();
    engine::Node& picture = card.AddChild("Picture");
    // The picture fills the card, so a tap on its centre is also inside the card.
    engine::ui::RectTransform::Of(picture).Stretch();
    picture.Add<engine::ui::Image>();
    marlow::TutorialAnchor::Ensure(picture, "TUT_Test_Picture");
    Frame();

    AddLesson(TutorialId::TUT_LootBagAI, Lesson({ClickStep("TUT_Test_Picture"), TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    Frame();
    Tap(CentreOf(picture));
    Frame();
    EXPECT_EQ(presses, 1) << "the button above the picture that was hit gets the tap";
    EXPECT_EQ(thing.taps, 1) << "and so does what takes taps above the lesson's target";
    EXPECT_EQ(Live()->CurrentStepIndex(), 1) << "and the lesson moves on";
}

TEST_F(TutControllerBaseTest, AMissingAnchorSkipsItsStepAndAnEmptyOneKeepsIt) {
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({ClickStep("TUT_Test_Nowhere"), TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[TutManager] ObjectToFocus is null: TUT_LootBagAI - step: 0"));
    // The first frame opened step 0, found no target and logged it. The skip is a step request
    // like any other, so step 1 appears one frame later.
    Frame();
    EXPECT_EQ(Live()->CurrentStepIndex(), 1);
    EXPECT_TRUE(Live()->steps[1]->ActiveSelf());
    // Completing the lesson clears the way for the second case; otherwise the next opening would
    // have to close this one first.
    Manager().CompleteTut(TutorialId::TUT_LootBagAI);
    Frame();

    // A single step makes the difference plain: if an empty id were skipped like a missing one,
    // this lesson would be over after the same two frames.
    AddLesson(TutorialId::TUT_BossAppear, Lesson({ClickStep("")}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_BossAppear));
    Frame();
    Frame();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error,
                                    "[TutManager] ArchorID is null or empty: TUT_BossAppear - step: 0"));
    EXPECT_EQ(Live()->CurrentStepIndex(), 0);
    EXPECT_TRUE(Live()->steps[0]->ActiveSelf());
}

TEST_F(TutControllerBaseTest, DirectStepControlJumpsWithoutAStepChange) {
    int presses = 0;
    GameButton("TUT_Test_First", {100, 300}, &presses);
    GameButton("TUT_Test_Second", {600, 1200}, &presses);
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep(), ClickStep("TUT_Test_First")}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    TutControllerBase& controller = *Live();
    int changes = 0;
    controller.OnNextStep.Add([&] { ++changes; });
    // A jump opens its step inside the call, so the checks below need no frame. It also raises no
    // OnNextStep, which listeners get only for ordinary advances.
    controller.GoToStep(1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Shown(controller, 0));
    EXPECT_TRUE(Shown(controller, 1));
    controller.GoToStep(5); // outside the list: ignored
    EXPECT_EQ(controller.CurrentStepIndex(), 1);

    // An ordinary change is announced at the frame, so the count is read again after one to catch
    // a late event.
    Frame();
    EXPECT_EQ(changes, 0) << "no step change follows a jump";

    // A jump in the frame the lesson opens: the waiting first step is not opened over it.
    Manager().CompleteTut(TutorialId::TUT_LootBagAI);
    Frame();
    AddLesson(TutorialId::TUT_BossAppear, Lesson({TapStep(), TapStep(), TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_BossAppear));
    TutControllerBase& jumped = *Live();
    int jumpedChanges = 0;
    jumped.OnNextStep.Add([&] { ++jumpedChanges; });
    // No frame has passed since the opening, so step 0 is still waiting. The jump must cancel that
    // request, or the next frame would show step 0 together with step 2.
    jumped.GoToStep(2);
    Frame();
    Frame();
    EXPECT_EQ(jumpedChanges, 0);
    EXPECT_EQ(jumped.CurrentStepIndex(), 2);
    EXPECT_FALSE(Shown(jumped, 0));
    EXPECT_TRUE(Shown(jumped, 2));
    Manager().CompleteTut(TutorialId::TUT_BossAppear);
    Frame();
}

TEST_F(TutControllerBaseTest, ACurrentStepIsRepointedAtAnotherAnchor) {
    int presses = 0;
    GameButton("TUT_Test_First", {100, 300}, &presses);
    engine::ui::Button& second = GameButton("TUT_Test_Second", {600, 1200}, &presses);
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep(), ClickStep("TUT_Test_First")}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    TutControllerBase& controller = *Live();
    controller.GoToStep(1);
    // The last two arguments become the size of the hole, as the SizeDelta check below shows.
    controller.RefreshCurrentStepAnchor("TUT_Test_Second", {}, 300, 180);
    auto* click = controller.TryGetUITut<marlow::UI_TutClick>();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->ArchorID, "TUT_Test_Second");
    EXPECT_EQ(click->MaskArea->SizeDelta(), glm::vec2(300, 180));
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).x, CentreOf(second.GetNode()).x, 1);

    // The new anchor is looked up before anything is changed. A failed lookup logs an error and
    // leaves the step with its old target, so the player still has a hole to tap.
    controller.RefreshCurrentStepAnchor("TUT_Test_Gone");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error,
                                    "RefreshCurrentStepAnchor failed: TUT_LootBagAI anchor=TUT_Test_Gone"));
    EXPECT_EQ(click->ArchorID, "TUT_Test_Second") << "the step is unchanged";

    // A UI anchor is aimed at the middle of its rectangle whatever its pivot: the layouts place buttons by an edge,
    // and a hole on that edge would leave half of it under the mask.
    engine::ui::Button& corner = GameButton("TUT_Test_Corner", {300, 700}, &presses);
    // With its pivot in the corner, the node's world position is that corner and no longer the
    // middle of the rectangle.
    engine::ui::RectTransform::Of(corner.GetNode()).SetPivot({0, 0});
    Frame();
    controller.RefreshCurrentStepAnchor("TUT_Test_Corner");
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).x, CentreOf(corner.GetNode()).x, 1);
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).y, CentreOf(corner.GetNode()).y, 1);
    const glm::vec3 pivot = corner.GetNode().WorldPosition();
    // Guards the test itself: if pivot and centre coincided, the two checks above would pass even
    // for a hole aimed at the pivot.
    EXPECT_GT(glm::distance(glm::vec2(pivot), CentreOf(corner.GetNode())), 10) << "the case tells the two apart";
}

TEST_F(TutControllerBaseTest, AStepRepointedWhileHiddenShowsItsHoleOverTheTarget) {
    int presses = 0;
    engine::ui::Button& target = GameButton("TUT_Test_Late", {700, 500}, &presses);
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep(), ClickStep("TUT_Test_First")}));
    // The button may come after the lesson is registered, since its anchor is looked up only when
    // the step that names it opens.
    GameButton("TUT_Test_First", {100, 300}, &presses);
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    TutControllerBase& controller = *Live();
    controller.GoToStep(1);
    // The overlay is hidden first, so the refresh has to bring the step back and also put the hole
    // over the new target, not over the place it had before hiding.
    controller.SetStepOverlayVisible(false);
    controller.RefreshCurrentStepAnchor("TUT_Test_Late");
    ASSERT_TRUE(controller.steps.at(1)->ActiveSelf()) << "the refresh shows the step";
    auto* click = controller.TryGetUITut<marlow::UI_TutClick>();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->ArchorID, "TUT_Test_Late");
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).x, CentreOf(target.GetNode()).x, 1);
    EXPECT_NEAR(CentreOf(click->MaskArea->GetNode()).y, CentreOf(target.GetNode()).y, 1);
}

TEST_F(TutControllerBaseTest, TheBubblePopsInEachTimeItsStepShows) {
    AddLesson(TutorialId::TUT_LootBagAI, Lesson({TapStep()}));
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
    Frame();
    auto* dialogue = Live()->TryGetUITut<marlow::UI_TutDialouge>();
    ASSERT_NE(dialogue, nullptr);
    engine::Node& bubble = dialogue->TextTransform->GetNode();
    // The pop-in begins in the frame that shows the step, so the bubble is still small here. After
    // 0.3 seconds it must rest at exactly full size.
    EXPECT_LT(bubble.LocalScale().x, 0.5f);
    Run(0.3);
    EXPECT_FLOAT_EQ(bubble.LocalScale().x, 1);
    // It plays on real time, so also while the game is frozen.
    world.GetClock().SetTimeScale(0);
    // The bubble stands at full size by now, so a scale below 0.5 after hiding and showing proves
    // that the animation started over.
    Live()->SetStepOverlayVisible(false);
    Live()->SetStepOverlayVisible(true);
    EXPECT_LT(bubble.LocalScale().x, 0.5f);
    Run(0.3);
    EXPECT_FLOAT_EQ(bubble.LocalScale().x, 1);
}

} // namespace
} // namespace tuttest
