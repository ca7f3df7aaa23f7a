// How the loot pick popup lays out its one row of offers: the gap between rows, shrinking the rows so that they
// fit the viewport, or letting the row scroll sideways when they cannot; and whether it aligns left or centred.
#pragma once

#include <functional>

namespace marlow {

struct PickListLayoutSettings {
    float defaultSpacing = 10;        // the preferred gap
    float minSpacing = 0;             // the smallest gap
    float minHiddenItemsToScroll = 1; // rows' worth of overflow before the row scrolls (at least 0.5)
    float minItemSizeScale = 0.8f;    // the smallest scale shrinking may use (held within 0.5..1)
};

struct PickListLayoutResult {
    float spacing = 0;
    float scale = 1;
    bool scroll = false;
    // Middle left when scrolling or overflowing, else middle centre.
    bool alignLeft = false;
};

class PickListLayout {
public:
    // Pixels by which content may exceed the viewport and still count as fitting.
    static constexpr float FitTolerance = 2;

    // Sets the rows to a scale and measures them: how many count and their summed width.
    using Measure = std::function<void(float scale, int& count, float& childrenWidth)>;

    static PickListLayoutResult Plan(const PickListLayoutSettings& settings, float padding, float viewportWidth,
                                     const Measure& measure);
    static float ContentWidth(float padding, float childrenWidth, int count, float spacing);
    // The gap that fills the viewport, held between minSpacing and maxSpacing; maxSpacing for one row or none.
    static float NeededSpacing(float pad, float childrenW, int count, float viewportW, float minSpacing,
                               float maxSpacing);
    static bool IsOverflowLargeEnoughToScroll(int count, float childrenW, float spacing, float contentW,
                                              float viewportW, float minHiddenItemsToScroll);
    // Shrinks the rows to fit at the gap; the scale it left them at in `scale` (also when it fails).
    static bool TryShrinkToFit(float pad, float spacing, int count, float childrenW, float viewportW, float fitEpsilon,
                               float minItemSizeScale, const Measure& measure, float& scale);
    static float ClampScale(float scale);
};

} // namespace marlow
