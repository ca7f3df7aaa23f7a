// The continue-your-run dialog: its entrance, its one action per tap and the saved run's chapter line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "run/view/popup_resume_run.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/hud/hud_fixture.h"

namespace {

using namespace marlow;

// Both actions only write down their name, so the list shows which one ran, in what order and how
// often, across several openings. The continue action is the first argument and the abandon action
// the second.
class ResumePrompt : public hudtest::HudFixture {
protected:
    ResumePrompt() { RegisterResumeRunViews(); }
    PopupResumeRun* Open() {
        HudArgs args{HudCallback([this] { calls.push_back("continue"); }),
                     HudCallback([this] { calls.push_back("abandon"); })};
        return dynamic_cast<PopupResumeRun*>(
            PopupManagerHUD::Instance()->ShowHUD(PopupResumeRun::HudName, false, true, {}, args));
    }
    std::vector<std::string> calls;
};

TEST_F(ResumePrompt, ItSlidesInWithItsWordsAndEachOpeningTakesOneTapForOneAction) {
    // The second round shows that an opening starts afresh: the panel is below again and a tap
    // counts again, although the first round had moved the one and used up the other.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        PopupResumeRun* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->continueBattleTitleText->Text(), Loc::Get("resume_run_continue_battle"));
        EXPECT_EQ(popup->continueButtonText->Text(), "Continue");
        EXPECT_EQ(popup->abandonButtonText->Text(), Loc::Get("resume_run_no"));
        auto& panel = *popup->Content;
        // Read before a frame has run, so the start position has to be set while the popup is
        // being shown.
        EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, -400) << "every opening starts from below";
        Run(0.5);
        EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, 0);
        EXPECT_FLOAT_EQ(panel.GetNode().LocalScale().x, 1);
        Tap(CentreOf(popup->btnContinue->GetNode()));
        // The second tap lands before the popup has had time to close and must add nothing: four
        // taps in two openings leave two entries.
        Tap(CentreOf(popup->btnContinue->GetNode()));
        Run(0.5);
        EXPECT_FALSE(popup->IsShowing());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"continue", "continue"}));
}

TEST_F(ResumePrompt, BackAbandonsAndWithoutASlideThePanelStandsInPlace) {
    PopupResumeRun* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnButtonBack();
    // No frame runs in between: the action is called within the back key's own handler.
    EXPECT_EQ(calls, (std::vector<std::string>{"abandon"}));

    // Set on the instance from the first opening, which the next one shows again; the checks below
    // read it through the same pointer.
    popup->contentSlideDuration = 0;
    Open();
    Frame();
    EXPECT_FLOAT_EQ(popup->Content->AnchoredPosition().y, 0) << "not left 400 below its place";
    EXPECT_FLOAT_EQ(popup->Content->GetNode().LocalScale().x, 1);
    ASSERT_NE(popup->backGlow.Get(), nullptr);
    EXPECT_GT(popup->backGlow->Color.a, 0) << "the glow shows too, not left faded out";
}

TEST_F(ResumePrompt, WithoutASavedRunTheChapterLineIsEmpty) {
    EXPECT_EQ(PopupResumeRun::BuildSavedRunChapterLabel(), "");
    EXPECT_EQ(Loc::F("common_level", 1), "Level 1");
}

} // namespace
