// Fits a screen's content panel to the part of the device's screen that no notch or rounded corner covers.
#pragma once

namespace engine::ui {
class Canvas;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class ScreenUIExtensions {
public:
    // Sets the rectangle's anchors to the safe area as fractions of the canvas's pixel size; offsets stay. Nothing
    // when either is missing.
    static void ApplySafeArea(engine::ui::RectTransform* rect, const engine::ui::Canvas* canvas);
};

} // namespace marlow
