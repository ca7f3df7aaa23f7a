// The battle screen's event log: lines type one at a time in the order posted, and hiding the log for a battle
// finishes the line being typed and lets the queue go on, in order, when it shows again.
#include <gtest/gtest.h>

#include "../run_fixture.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "run/view/console_log_ui.h"

namespace marlow {
namespace {

// Holds one log on the scene's canvas, with its templates registered before the component is
// added. Time moves only through Seconds, so checks made right after a post see the state before
// any frame has run.
class ConsoleLog : public testing::RunFixture {
protected:
    ConsoleLog() {
        RegisterConsoleLogTemplates();
        engine::Node& node = world.FindFirst<engine::ui::Canvas>()->GetNode().AddChild("ConsoleLog");
        log = &node.Add<ConsoleLogUI>();
    }
    // What each line shows now, oldest first.
    std::vector<std::string> Shown() const {
        // A negative visible count means the whole text shows; otherwise the text is cut to that
        // many characters. The cut counts bytes, so the tests' lines keep to plain ASCII.
        std::vector<std::string> shown;
        for (const auto& line : log->Lines()) {
            const engine::ui::Label* label = line ? line->textLog.Get() : nullptr;
            if (!label) continue;
            const int visible = label->VisibleCharacters();
            shown.push_back(visible < 0 ? label->Text() : label->Text().substr(0, visible));
        }
        return shown;
    }
    void Seconds(double seconds) {
        // Steps at 60 frames a second, with a part of a frame dropped: 0.2 seconds is 12 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            world.Frame(1.0 / 60, false);
    }

    ConsoleLogUI* log = nullptr;
};

TEST_F(ConsoleLog, LinesTypeOneAfterAnotherInTheOrderPosted) {
    log->AddLogUI("Alpha one");
    log->AddLogUI("Bravo");
    log->AddLogUI("Charlie");
    // The first line leaves the queue within its own post and starts typing, so one line stands
    // and two wait.
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(log->Lines()[0]->GetNode().LocalPosition(), glm::vec3(0)) << "made at the container's origin";
    EXPECT_EQ(log->QueuedCount(), 2u);
    log->AddLogUI("Delta");
    EXPECT_EQ(log->QueuedCount(), 3u) << "a fourth line waits behind the other two";
    Seconds(0.2);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_LT(Shown()[0].size(), std::string("Alpha one").size()) << "typed letter by letter";
    Seconds(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Alpha one", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(log->QueuedCount(), 0u);
    // The typing line is null again once the queue has run dry.
    EXPECT_EQ(log->CurrentTypingLine(), nullptr);
}

TEST_F(ConsoleLog, HidingForABattleFinishesTheLineAndTheQueueGoesOnWhenShownAgain) {
    log->AddLogUI("A rival entered the building");
    log->AddLogUI("Room unlocked");
    Seconds(0.1);
    // The line is completed inside this call: no frame runs before the check, and six frames alone
    // would have left it cut off.
    log->GetNode().SetActive(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A rival entered the building"})) << "never left cut off";
    // A line posted while hidden joins the queue behind "Room unlocked", which fixes the order
    // checked at the end.
    log->AddLogUI("Survivor rescued");
    Seconds(2);
    EXPECT_EQ(Shown().size(), 1u) << "nothing types while the log is hidden";

    log->GetNode().SetActive(true);
    Seconds(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A rival entered the building", "Room unlocked", "Survivor rescued"}));
    EXPECT_EQ(log->QueuedCount(), 0u);

    log->AddLogUI("Gone");
    // Clearing removes the finished lines as well as the one just posted.
    log->ClearLog();
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(log->QueuedCount(), 0u);
}

TEST(ConsoleLogText, ExperienceIsWrittenAsAWholeNumberOrWithOneDecimalATieRoundedAwayFromZero) {
    // 7.25 and 11.25 are exact in binary, so they are true ties: rounding half to even would give
    // 7.2 and 11.2. A whole value such as 12.0 drops its decimal.
    EXPECT_EQ(ConsoleLogUI::FormatExperience(12.0f), "12");
    EXPECT_EQ(ConsoleLogUI::FormatExperience(12.5f), "12.5");
    EXPECT_EQ(ConsoleLogUI::FormatExperience(7.25f), "7.3");
    EXPECT_EQ(ConsoleLogUI::FormatExperience(11.25f), "11.3");
    EXPECT_EQ(ConsoleLogUI::FormatExperience(7.2f), "7.2");
}

TEST_F(ConsoleLog, AnExperienceLineWithoutALevelUpEndsWithALineBreak) {
    // An empty cause selects the text without one. The label holds its full text from the start of
    // typing, so no frames are needed before reading it.
    log->AddLogAddExp("", 12);
    ASSERT_EQ(log->Lines().size(), 1u);
    const engine::ui::Label* label = log->Lines()[0]->textLog.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), Loc::F("log_exp_gain_no_cause", "12") + "\n");
}

} // namespace
} // namespace marlow
