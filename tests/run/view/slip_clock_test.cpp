/*
 * Steps a four-digit clock through 1/60 s frames and checks which digits slide, what they show in
 * the end and when a night tint takes effect. Times go in as minutes of the day, first a starting
 * time and then the one to slide to, since the first time after a clear never slides. The fixture
 * builds the node tree by hand, and two readers turn the four digits into strings, in the order
 * hour tens, hour ones, minute tens, minute ones, so that a whole clock state compares as one
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/view/slip_clock_module_ui.h"

namespace {

using namespace marlow;
using engine::ui::RectTransform;

// A clock of four 60 x 90 windows, built the way the run screen's layout names its parts.
class SlipClock : public testing::Test {
protected:
    SlipClock() {
        engine::Node& canvas = world.ActiveScene().CreateNode("Canvas");
        canvas.Add<engine::ui::Canvas>();
        world.BuildTogether([&] {
            engine::Node& root = canvas.AddChild("Clock");
            RectTransform::Of(root).Place({0.5f, 0.5f}, {0, 0}, {300, 100});
            // The tests never assign the clock's digit handles, they only read them, so these
            // names have to stay as the clock expects them.
            for (const char* name : {"HourFirstNum", "HourSecondNum", "MinuteFirstNum", "MinuteSecondNum"}) {
                engine::Node& window = root.AddChild(name);
                RectTransform::Of(window).Place({0.5f, 0.5f}, {0, 0}, {60, 90});
                engine::Node& num = window.AddChild("Num");
                RectTransform::Of(num).Stretch();
                num.Add<engine::ui::Label>();
            }
            root.AddChild("Center").Add<engine::ui::Label>().SetText(":");
            // Added last, when the windows and the separator are already in the tree.
            clock = &root.Add<SlipClockModuleUI>();
        });
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60, false); }
    std::string Shown() const {
        std::string digits;
        for (auto* handle :
             {clock->hourTens.Get(), clock->hourOnes.Get(), clock->minuteTens.Get(), clock->minuteOnes.Get()})
            digits += handle->CurrentDigit();
        return digits;
    }
    // One character per digit, 1 while it slides: "0010" means that only the minute tens are
    // moving.
    std::string Sliding() const {
        std::string which;
        for (auto* handle :
             {clock->hourTens.Get(), clock->hourOnes.Get(), clock->minuteTens.Get(), clock->minuteOnes.Get()})
            which += handle->IsSliding() ? '1' : '0';
        return which;
    }
    engine::World world;
    SlipClockModuleUI* clock = nullptr;
};

TEST_F(SlipClock, OnlyTheChangedDigitsSlide) {
    struct Case {
        int from, to;
        bool hideFrom, hideTo;
        const char* sliding; // at once: a minute-ones change waits for its stagger when both minutes change
        const char* shown;
    };
    // From 06:50 to 07:00 the hour ones and minute tens change, so "0110". From 06:15 to 06:28
    // both minute digits change, but the ones are still waiting, so "0010". Hiding or showing the
    // time changes all four, which gives "1110" for the same reason.
    const Case cases[] = {
        {6 * 60 + 50, 7 * 60, false, false, "0110", "0700"},
        {6 * 60 + 15, 6 * 60 + 28, false, false, "0010", "0628"},
        {6 * 60, 6 * 60, false, true, "1110", "----"},
        {6 * 60, 4 * 60 + 10, true, false, "1110", "0410"},
    };
    for (const Case& c : cases) {
        // Without this the digits left by the previous case would be something to slide from, and
        // the starting time would slide too.
        clock->ClearDisplay();
        clock->SetTime(c.from, true, c.hideFrom);
        EXPECT_EQ(Sliding(), "0000") << "the first time after a clear never slides";
        clock->SetTime(c.to, true, c.hideTo);
        EXPECT_EQ(Sliding(), c.sliding) << c.from << " -> " << c.to;
        // 40 frames are about 0.67 s, enough for the stagger and the slide after it.
        for (int i = 0; i < 40; ++i)
            Frame();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Sliding(), "0000");
    }
}

TEST_F(SlipClock, MinuteOnesStartsAfterMinuteTensWhenBothChange) {
    clock->SetTime(6 * 60 + 15, false, false);
    clock->SetTime(6 * 60 + 28, true, false);
    for (int i = 0; i < 3; ++i) // 0.05 s
        Frame();
    auto* tens = clock->minuteTens->digitLabel.Get();
    auto* ones = clock->minuteOnes->digitLabel.Get();
    // The tens have already moved down from their place while the ones, still waiting, have not
    // moved at all.
    EXPECT_LT(RectTransform::Of(tens->GetNode()).AnchoredPosition().y, -1);
    EXPECT_FLOAT_EQ(RectTransform::Of(ones->GetNode()).AnchoredPosition().y, 0);
}

// A rest refreshes the clock twice with its last time in a row; the minute-ones slide still waiting must land.
TEST_F(SlipClock, TheSameTimeAgainKeepsTheWaitingStagger) {
    clock->SetTime(7 * 60 + 5, false, false);
    clock->SetTime(7 * 60 + 10, true, false);
    clock->SetTime(7 * 60 + 10, true, false);
    for (int i = 0; i < 40; ++i)
        Frame();
    // If the repeated time dropped the waiting slide, the ones would keep their old 5 and the
    // clock would read "0715".
    EXPECT_EQ(Shown(), "0710");
}

TEST_F(SlipClock, ANightTintGivenDuringTheDangerBlinkWaitsForItsEnd) {
    clock->SetTime(60, false, false);
    clock->BeginMilestoneDangerAlert(0);
    clock->SetNightTint(true);
    auto* label = clock->hourOnes->digitLabel.Get();
    // Compares red, green and blue only, so a difference in alpha alone cannot pass for a
    // held-back tint.
    EXPECT_NE(glm::vec3(label->Color), glm::vec3(clock->nightDigitColor));
    clock->EndMilestoneDangerAlert();
    // No frame runs after the blink's end, so ending it must itself put the waiting tint on the
    // digits and the separator.
    EXPECT_EQ(label->Color, clock->nightDigitColor);
    EXPECT_EQ(clock->timeSeparatorLabel->Color, clock->nightDigitColor);
}

} // namespace
