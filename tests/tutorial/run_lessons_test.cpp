// The lessons inside a run: the room types told over the building overview, the building clock whose card flies
// into the battle screen's clock, and the first level-up's card.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lesson_run_fixture.h"
#include "run/building_clock.h"
#include "run/view/hud_battle.h"
#include "support/offscreen_shots.h"
#include "tutorial/controllers/tut_controller_room_type_introduce.h"
#include "tutorial/controllers/tut_controller_time_line.h"

namespace marlow::testing {
namespace {

using Phase = EnterGameTutorialMapPhase;

using RoomTypeLessonTest = LessonRunFixture;

TEST_F(RoomTypeLessonTest, TheOverviewWaitsForThePlayingRunAndTapsLeadThroughTheRoomTypes) {
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_RoomTypeIntroduce));
    auto* lesson = Live<TutController_RoomTypeIntroduce>();
    ASSERT_NE(lesson, nullptr);
    Frames(5);
    // No run on the map yet: the first step stays hidden, room taps are held and taps do not move it on.
    EXPECT_FALSE(lesson->IsOverviewComplete());
    EXPECT_FALSE(Shown(*lesson, 0));
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::RoomTypeIntroduceBuildingOverview);
    lesson->NextStep();
    EXPECT_EQ(lesson->CurrentStepIndex(), 0);

    StartRun();
    Frames(2);
    EXPECT_TRUE(lesson->IsOverviewComplete());
    EXPECT_TRUE(Shown(*lesson, 0));
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::None);
    EXPECT_TRUE(run->CanMainPlayerTapRoom());

    Tap({540, 900});
    Frames(1);
    ASSERT_EQ(lesson->CurrentStepIndex(), 1);
    EXPECT_TRUE(Shown(*lesson, 1));
    // A camera completion that arrives after the first step was left changes nothing.
    lesson->OnBuildingOverviewCameraComplete();
    EXPECT_TRUE(Shown(*lesson, 1));
    EXPECT_FALSE(Shown(*lesson, 0));

    Frames(2); // the step's views start
    Tap({540, 900});
    Frames(1);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_RoomTypeIntroduce));
    EXPECT_EQ(EnterGameTutorialMapService::Phase(), Phase::None);
}

// The building clock's lesson over the real battle screen.
class TimeLineLessonTest : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterHudBattleViews(); }
    void SetUp() override {
        OffscreenShots::SetUp();
        auto flags = std::make_shared<TutorialFlagsConfig>();
        (*flags->Enabled)["TUT_TimeLine"] = true;
        ConfigManager::SetTutorialFlagsConfig(flags);
        AddTutorialObjects(world.ActiveScene());
        hud = ScreenManagerHUD::Instance()->ShowHUD<HUDBattle>();
        ASSERT_NE(hud, nullptr);
        BuildingTimeRunState::InitForRun();
        hud->UpdateBuildingTimeText();
        Frames(20);
    }
    void TearDown() override {
        BuildingTimeRunState::Clear();
        ConfigManager::SetTutorialFlagsConfig(nullptr);
        OffscreenShots::TearDown();
    }
    TutManager& Manager() { return *TutManager::Instance(); }
    static glm::vec2 Centre(const engine::ui::RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    HUDBattle* hud = nullptr;
};

TEST_F(TimeLineLessonTest, TheCardShowsTheClockAndFliesIntoItBeforeTheLessonCompletes) {
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_TimeLine));
    auto* lesson = dynamic_cast<TutController_TimeLine*>(Manager().CurrentTutController());
    ASSERT_NE(lesson, nullptr);
    Frames(2);
    ASSERT_TRUE(lesson->itemPreviewRoot);
    ASSERT_TRUE(lesson->textTime);
    EXPECT_FALSE(hud->GetBuildingTimeDisplayText().empty());
    EXPECT_EQ(lesson->textTime->Text(), hud->GetBuildingTimeDisplayText());
    Shot("tutorial_time_line");

    engine::ui::RectTransform* card = lesson->itemPreviewRoot.Get();
    engine::Ref<engine::Node> cardNode(card->GetNode());
    const glm::vec2 start = Centre(*card);
    lesson->NextStep();
    Frames(2);
    // Past the last step the overlay hides and the card is on its way; the lesson waits for it.
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TimeLine));
    EXPECT_FALSE(lesson->steps.front()->ActiveInHierarchy());
    Frames(30);
    const glm::vec2 clock = Centre(*hud->ContainerTimeRect());
    EXPECT_LT(glm::distance(Centre(*card), clock), glm::distance(start, clock));
    Frames(60);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_FALSE(cardNode && cardNode->ActiveInHierarchy() && !cardNode->IsDestroying());
}

TEST_F(TimeLineLessonTest, WithoutABattleScreenTheLessonCompletesRightAfterItsLastStep) {
    ScreenManagerHUD::Instance()->HideHUD<HUDBattle>(true, {});
    hud->GetNode().Destroy();
    Frames(2);
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_TimeLine));
    auto* lesson = dynamic_cast<TutController_TimeLine*>(Manager().CurrentTutController());
    ASSERT_NE(lesson, nullptr);
    Frames(2);
    // The card reads the clock itself.
    EXPECT_EQ(lesson->textTime->Text(), BuildingTimeRunState::FormatDisplayTime());
    lesson->NextStep();
    EXPECT_FALSE(Manager().IsInTut());
}

// The first run cannot be left: its Exit is shown disabled from the first screen, and a run after it has it back.
using FirstRunExitTest = LessonRunFixture;

TEST_F(FirstRunExitTest, TheTutorialRunShowsExitDisabled) {
    StartRun();
    auto* hud = ScreenManagerHUD::Instance()->GetHUD<HUDBattle>();
    ASSERT_TRUE(hud && hud->btnExtract);
    EXPECT_TRUE(hud->btnExtract->IsInteractable());
    for (const bool tutorialRun : {true, false}) {
        SCOPED_TRACE(tutorialRun ? "the tutorial run" : "a run after it");
        run->SetIsTutorialRun(tutorialRun);
        hud->Show(true, {});
        Frames(1);
        EXPECT_EQ(hud->btnExtract->IsInteractable(), !tutorialRun);
    }
}

} // namespace
} // namespace marlow::testing
