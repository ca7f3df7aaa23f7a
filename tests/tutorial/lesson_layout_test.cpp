// Where a lesson's pointer and bubble stand: beside the hole and off the game's texts; and what playtest reports
// when a lesson would mislead a player (a hole whose tap another control takes).
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "playtest/lesson_check.h"
#include "tutorial/view/tut_screen_layout.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_dialouge.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::tutlayout::ScreenRect;
using marlow::tutlayout::UiRect;

class LessonLayoutTest : public TutorialFixture {
protected:
    // A text of the game's own, on the canvas of the game's button.
    engine::ui::Label& GameText(engine::ui::Button& beside, std::string text, glm::vec2 at, glm::vec2 size) {
        engine::Node& canvas = *beside.GetNode().Parent();
        engine::Node& node = canvas.AddChild("GameText");
        engine::ui::RectTransform::Of(node).Place({0, 0}, at, size);
        auto& label = node.Add<engine::ui::Label>();
        label.SetText(std::move(text));
        Frame();
        return label;
    }
    void OpenLesson(marlow::TutStepRecord step) {
        AddLesson(TutorialId::TUT_LootBagAI, Lesson({std::move(step)}));
        ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_LootBagAI));
        Run(0.6);
    }
    ScreenRect FingerOnScreen() {
        auto* click = Live() ? Live()->TryGetUITut<marlow::UI_TutClick>() : nullptr;
        engine::Node* finger = click && click->pointer ? click->pointer->FindDeep("Finger") : nullptr;
        return finger ? UiRect(engine::ui::RectTransform::Of(*finger)) : ScreenRect{};
    }
    static ScreenRect On(const engine::ui::Label& label) {
        return UiRect(engine::ui::RectTransform::Of(const_cast<engine::Node&>(label.GetNode())));
    }
};

// A caption right above the button: the finger points from beside the hole instead of from over the caption.
TEST_F(LessonLayoutTest, ThePointerStandsOnASideOfItsHoleWhereItCoversNoText) {
    int presses = 0;
    auto& button = GameButton("TUT_Test_Button", {540, 600}, &presses);
    const auto& caption = GameText(button, "Pick one for this run", {540, 800}, {500, 60});
    auto step = ClickStep("TUT_Test_Button");
    step.Click->Width = 220;
    step.Click->Height = 140;
    OpenLesson(step);
    const ScreenRect finger = FingerOnScreen();
    ASSERT_FALSE(finger.Empty());
    EXPECT_EQ(finger.OverlapArea(On(caption)), 0) << "finger " << finger.Min.y << ".." << finger.Max.y;
    EXPECT_TRUE(playtest::LessonProblems(world).empty());
    // The tap in the hole still reaches the button.
    Tap({540, 600});
    Frame();
    EXPECT_EQ(presses, 1);
}

// On a wide window the lesson's shade reaches the window's sides, past the portrait column, and its hole still
// lets the tap through to the button.
TEST_F(LessonLayoutTest, TheShadeCoversTheSidesOfAWideWindowAndItsHoleStillReachesTheButton) {
    engine::ui::Screen::SetSize({1280, 720});
    int presses = 0;
    auto& button = GameButton("TUT_Test_Button", {540, 600}, &presses);
    OpenLesson(ClickStep("TUT_Test_Button"));
    const auto* shade = world.FindFirst<engine::ui::DimLayer>(false);
    ASSERT_NE(shade, nullptr);
    const ScreenRect covered = UiRect(engine::ui::RectTransform::Of(const_cast<engine::Node&>(shade->GetNode())));
    EXPECT_NEAR(covered.Min.x, 0, 0.5f);
    EXPECT_NEAR(covered.Max.x, 1280, 0.5f);
    Tap(CentreOf(button.GetNode()));
    Frame();
    EXPECT_EQ(presses, 1);
    engine::ui::Screen::SetSize({1080, 1920});
}

// A title where the bubble would stand: the bubble moves off it, and playtest finds nothing to report.
TEST_F(LessonLayoutTest, TheBubbleMovesOffATextItWouldCover) {
    int presses = 0;
    auto& button = GameButton("TUT_Test_Button", {540, 300}, &presses);
    const auto& title = GameText(button, "Level Up!", {540, 1500}, {900, 120});
    auto step = TapStep("tut_dragitem");
    step.Dialogue->Place = marlow::TutScreenPlace::Top;
    step.Dialogue->Offset = glm::vec3(0, 300, 0);
    step.Dialogue->Height = 260;
    OpenLesson(step);
    auto* dialogue = Live()->TryGetUITut<marlow::UI_TutDialouge>();
    ASSERT_TRUE(dialogue && dialogue->TextTransform);
    const ScreenRect bubble = UiRect(*dialogue->TextTransform);
    ASSERT_FALSE(bubble.Empty());
    // The title's letters, where the lesson reads them.
    std::vector<const engine::ui::Label*> labels;
    const auto texts = marlow::tutlayout::ShownTexts(dialogue->GetNode(), &labels);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], &title);
    EXPECT_GT(texts[0].OverlapArea(On(title)), 0);
    EXPECT_EQ(bubble.OverlapArea(texts[0]), 0) << "bubble " << bubble.Min.y << ".." << bubble.Max.y;
    EXPECT_TRUE(playtest::LessonProblems(world).empty());
}

// Another control over the lesson's button takes a tap in the hole: playtest says so.
TEST_F(LessonLayoutTest, PlaytestReportsAHoleWhoseTapAnotherControlTakes) {
    int presses = 0, coverPresses = 0;
    GameButton("TUT_Test_Button", {540, 600}, &presses);
    auto& cover = GameButton("TUT_Test_Cover", {540, 600}, &coverPresses);
    cover.GetNode().Parent()->Get<engine::ui::Canvas>()->SetSortOrder(6);
    OpenLesson(ClickStep("TUT_Test_Button"));
    const std::vector<std::string> problems = playtest::LessonProblems(world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("reaches GameScreen/GameButton instead of GameScreen/GameButton"), std::string::npos)
        << problems[0];
}

} // namespace
} // namespace tuttest
