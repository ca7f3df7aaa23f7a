// The row of offers: the gap, shrinking to fit, and scrolling when rows cannot fit.
#include <gtest/gtest.h>

#include <cmath>

#include "battlebag/pick_list_layout.h"

using namespace marlow;

namespace {

// Rows of one width that scale exactly; remembers the last scale the rows were set to.
struct Rows {
    int count = 0;
    float width = 100;
    float lastScale = 1;
    PickListLayout::Measure Measure() {
        return [this](float scale, int& n, float& total) {
            lastScale = scale;
            n = count;
            total = float(count) * width * scale;
        };
    }
};

TEST(PickListLayoutTest, GapScaleAndScrollFollowHowMuchTheRowsOverflow) {
    struct Case {
        int rows;
        float viewport;
        float spacing, scale;
        bool scroll, alignLeft;
    };
    const Case cases[] = {
        {0, 400, 10, 1, false, false},        // nothing to lay out
        {3, 400, 10, 1, false, false},        // 320 fits at the preferred gap, centred
        {4, 425, 25.0f / 3, 1, false, false}, // fits with a smaller gap that fills the viewport
        {5, 450, 0, 0.9f, false, false},      // 500 at gap 0; shrinks to 450 / 500
        {10, 450, 0, 1, true, true},          // would need 0.45: stays full size and scrolls
        {1, 90, 0, 0.9f, false, false},       // one row too wide shrinks when it may
        {1, 50, 0, 1, true, true},            // ... and scrolls when it may not
    };
    for (const Case& c : cases) {
        Rows rows{c.rows};
        PickListLayoutResult result = PickListLayout::Plan({}, 0, c.viewport, rows.Measure());
        EXPECT_NEAR(result.spacing, c.spacing, 1e-4) << c.rows << " rows in " << c.viewport;
        EXPECT_NEAR(result.scale, c.scale, 1e-4) << c.rows << " rows in " << c.viewport;
        EXPECT_NEAR(rows.lastScale, c.scale, 1e-4) << "rows left at the chosen scale";
        EXPECT_EQ(result.scroll, c.scroll) << c.rows << " rows in " << c.viewport;
        EXPECT_EQ(result.alignLeft, c.alignLeft) << c.rows << " rows in " << c.viewport;
    }
}

TEST(PickListLayoutTest, SmallOverflowsNeverScroll) {
    // 4 rows of 100 minus one row's worth: with at least one hidden row needed, 51 pixels do not scroll...
    EXPECT_FALSE(PickListLayout::IsOverflowLargeEnoughToScroll(4, 400, 0, 451, 400, 1));
    // ... half a row does when the threshold is below a half (it counts as 0.5).
    EXPECT_TRUE(PickListLayout::IsOverflowLargeEnoughToScroll(4, 400, 0, 451, 400, 0.2f));
    EXPECT_FALSE(PickListLayout::IsOverflowLargeEnoughToScroll(4, 400, 0, 402, 400, 0.2f));
    EXPECT_TRUE(PickListLayout::IsOverflowLargeEnoughToScroll(1, 300, 0, 303, 300, 1));
}

TEST(PickListLayoutTest, RowsThatShrinkLessThanAskedAreCorrectedOnce) {
    // Each row keeps 10 fixed pixels (a border) whatever its scale.
    int calls = 0;
    PickListLayout::Measure measure = [&](float scale, int& n, float& total) {
        ++calls;
        n = 5;
        total = 5 * (10 + 90 * scale);
    };
    PickListLayoutResult result = PickListLayout::Plan({}, 0, 450, measure);
    EXPECT_FALSE(result.scroll);
    // 0.9 gives 455, too wide; the correction 450 / 455 x 0.9 gives 450.5, which fits.
    EXPECT_NEAR(result.scale, 0.9f * 450 / 455, 1e-4);
    EXPECT_EQ(calls, 4);

    // When the one correction is not enough, the rows go back to full size and only overflow (no scroll here:
    // 50 pixels are half a row).
    measure = [&](float scale, int& n, float& total) {
        n = 5;
        total = 5 * (20 + 80 * scale);
    };
    result = PickListLayout::Plan({}, 0, 450, measure);
    EXPECT_FLOAT_EQ(result.scale, 1);
    EXPECT_FALSE(result.scroll);
    EXPECT_TRUE(result.alignLeft);
}

TEST(PickListLayoutTest, NeededSpacingStaysWithinItsBounds) {
    EXPECT_FLOAT_EQ(PickListLayout::NeededSpacing(0, 300, 1, 400, 0, 10), 10);
    EXPECT_FLOAT_EQ(PickListLayout::NeededSpacing(0, 300, 3, 400, 0, 10), 10);
    EXPECT_FLOAT_EQ(PickListLayout::NeededSpacing(0, 390, 3, 400, 0, 10), 5);
    EXPECT_FLOAT_EQ(PickListLayout::NeededSpacing(0, 420, 3, 400, 2, 10), 2);
    EXPECT_FLOAT_EQ(PickListLayout::ContentWidth(12, 300, 3, 10), 332);
}

} // namespace
