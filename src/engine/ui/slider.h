// A value between a minimum and a maximum, shown by a fill and a handle and set by pressing or dragging along the
// track. With interaction off it is a progress bar.
#pragma once

#include "engine/ui/selectable.h"

namespace engine::ui {

class Slider : public Selectable, public input::InitializePotentialDragHandler, public input::DragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // ---- parts and style
    // Stretched from the start of the track to the value (its anchors are set).
    Ref<RectTransform> FillRect;
    // Placed at the value along the track.
    Ref<RectTransform> HandleRect;
    // The track that pointer positions are measured along: the handle's parent, else the fill's parent, else the
    // slider itself.
    Ref<RectTransform> Track;
    Direction Dir = Direction::LeftToRight;
    ControlEvent<float> OnValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(input::PointerEvent& event) override;
    void OnInitializePotentialDrag(input::PointerEvent& event) override;
    void OnDrag(input::PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const input::PointerEvent& event);
    RectTransform& TrackRect() const;
    int Axis() const { return Dir == Direction::LeftToRight || Dir == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return Dir == Direction::RightToLeft || Dir == Direction::TopToBottom; }

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

} // namespace engine::ui
