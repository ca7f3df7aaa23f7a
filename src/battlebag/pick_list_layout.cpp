/*
 * Tries the gentlest change first: the preferred gap, then a tighter one, then smaller rows at the
 * smallest gap, and last scrolling or plain overflow. Plan takes these steps in order and the
 * other functions supply the arithmetic. The measure callback also sets the scale of the rows, so
 * its last call decides how they are left; Plan ends every path with the rows at the scale it
 * returns.
 */
#include "battlebag/pick_list_layout.h"

#include <algorithm>

namespace marlow {

float PickListLayout::ClampScale(float scale) { return std::clamp(scale, 0.01f, 1.0f); }

// Gaps lie only between rows, so n rows have n - 1 of them, and no rows have none rather than -1.
float PickListLayout::ContentWidth(float padding, float childrenWidth, int count, float spacing) {
    return padding + childrenWidth + spacing * float(std::max(count - 1, 0));
}

float PickListLayout::NeededSpacing(float pad, float childrenW, int count, float viewportW, float minSpacing,
                                    float maxSpacing) {
    if (count <= 1) return maxSpacing;
    const float spacing = (viewportW - pad - childrenW) / float(count - 1);
    // The upper bound is applied last, so maxSpacing wins should the two bounds ever cross.
    return std::min(std::max(spacing, minSpacing), maxSpacing);
}

bool PickListLayout::IsOverflowLargeEnoughToScroll(int count, float childrenW, float spacing, float contentW,
                                                   float viewportW, float minHiddenItemsToScroll) {
    // The overflow is counted in average rows, gap included. Four rows of 120 with no gap and 100
    // of overflow hide 100 / 120 = 0.83 rows, which is below a threshold of 1 and does not scroll.
    const float overflow = contentW - viewportW;
    if (overflow <= FitTolerance) return false;
    // A single row scrolls on any overflow beyond the tolerance, whatever the threshold.
    if (count == 1) return true;
    const float oneRow = childrenW / float(std::max(count, 1)) + spacing;
    // Keeps the division below away from a row width near zero.
    if (oneRow < 1) return true;
    return overflow / oneRow >= std::max(minHiddenItemsToScroll, 0.5f);
}

// Expects childrenW as measured at scale 1. Count and width are copies, so the caller has to
// measure again to get the shrunken values.
bool PickListLayout::TryShrinkToFit(float pad, float spacing, int count, float childrenW, float viewportW,
                                    float fitEpsilon, float minItemSizeScale, const Measure& measure, float& scale) {
    if (childrenW < 0.01f) return false;
    const float room = viewportW - pad - spacing * float(std::max(count - 1, 0));
    if (room < 1) return false;
    const float minScale = std::clamp(minItemSizeScale, 0.5f, 1.0f);
    // Giving up here happens before any measuring, so the rows and `scale` are still unchanged.
    if (room / childrenW < minScale) return false;
    scale = ClampScale(room / childrenW);
    measure(scale, count, childrenW);
    if (ContentWidth(pad, childrenW, count, spacing) <= viewportW + fitEpsilon) return true;
    // Rows do not shrink exactly in proportion (text, borders): correct once from the new measure.
    if (childrenW < 0.01f) return false;
    // The new width was measured at `scale`, so the ratio is multiplied by it. With room for 480
    // and 540 of rows the first scale is 0.889; if they then measure 500, the second is 480 / 500
    // x 0.889 = 0.853.
    const float second = (viewportW - pad - spacing * float(std::max(count - 1, 0))) / childrenW * scale;
    if (second < minScale) return false;
    scale = ClampScale(second);
    measure(scale, count, childrenW);
    return ContentWidth(pad, childrenW, count, spacing) <= viewportW + fitEpsilon;
}

PickListLayoutResult PickListLayout::Plan(const PickListLayoutSettings& settings, float padding, float viewportWidth,
                                          const Measure& measure) {
    const float preferred = std::max(settings.defaultSpacing, 0.0f);
    const float smallest = std::max(settings.minSpacing, 0.0f);
    PickListLayoutResult result;
    int count = 0;
    float childrenW = 0;
    measure(1, count, childrenW);
    if (count == 0 || ContentWidth(padding, childrenW, count, preferred) <= viewportWidth + FitTolerance) {
        result.spacing = preferred;
    } else if (ContentWidth(padding, childrenW, count, smallest) <= viewportWidth + FitTolerance) {
        // With a viewport of 500, padding 20 and four rows totalling 460, a gap of 10 needs 510
        // and a gap of 0 needs 480, so the gap becomes (500 - 20 - 460) / 3 = 6.67.
        result.spacing = NeededSpacing(padding, childrenW, count, viewportWidth, smallest, preferred);
    } else {
        float scale = 1;
        if (TryShrinkToFit(padding, smallest, count, childrenW, viewportWidth, FitTolerance, settings.minItemSizeScale,
                           measure, scale)) {
            result.scale = scale;
            measure(scale, count, childrenW);
        } else {
            // A failed attempt may have left the rows shrunken; this puts them back to full size
            // before the overflow is judged.
            measure(1, count, childrenW);
            result.scroll = IsOverflowLargeEnoughToScroll(count, childrenW, smallest,
                                                          ContentWidth(padding, childrenW, count, smallest),
                                                          viewportWidth, settings.minHiddenItemsToScroll);
        }
        result.spacing = smallest;
    }
    // An overflow too small to scroll still aligns left, so the test repeats the width check with
    // the gap finally chosen.
    result.alignLeft =
        result.scroll || ContentWidth(padding, childrenW, count, result.spacing) > viewportWidth + FitTolerance;
    return result;
}

} // namespace marlow
