/*
 * Keeps a number within a range and places a fill and a handle to match it. Pointer positions
 * become a 0..1 fraction of the track, then a value, and end in Set, as do the public setters. Set
 * clamps, rounds, stores, redraws and then notifies. The visuals are derived from the value and
 * never read back.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // The old value is fitted into the new range, and listeners hear of it if it moves: 0.5 under
    // a new range of 2..10 becomes 2.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// Also works for a range that runs downward: from 10 to 0, the value 7.5 gives 0.25. An empty
// range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * value); }

void Slider::Set(float value, bool notify) {
    float clamped = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    if (whole_) clamped = std::round(clamped);
    if (clamped == value_) {
        // The same value can sit elsewhere after a range change, so the parts are placed even
        // without a notification.
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    // Raised last, so a listener that reads Value() gets the new number, and one that sets the
    // same value again stops at the equality check.
    if (notify) OnValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float at = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        // The fill spans the whole cross axis, while the handle below keeps its own cross anchors.
        // At 0.25 the fill covers 0..0.25, or 0.75..1 when reversed, with the handle at 0.75.
        glm::vec2 min(0), max(1);
        if (Reversed())
            min[axis] = 1 - at;
        else
            max[axis] = at;
        if (fill->AnchorMin() != min || fill->AnchorMax() != max) fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = HandleRect.Get()) {
        glm::vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - at : at;
        if (handle->AnchorMin() != min || handle->AnchorMax() != max) handle->SetAnchors(min, max);
    }
}

RectTransform& Slider::TrackRect() const {
    if (RectTransform* track = Track.Get()) return *track;
    for (const Ref<RectTransform>* part : {&HandleRect, &FillRect})
        if (RectTransform* rect = part->Get())
            if (Node* parent = rect->GetNode().Parent())
                if (RectTransform* parentRect = parent->Get<RectTransform>()) return *parentRect;
    return RectTransform::Of(GetNode());
}

void Slider::SetFromPointer(const input::PointerEvent& event) {
    const RectTransform& track = TrackRect();
    const auto point = ScreenToLocalPoint(track.GetNode(), event.Position);
    if (!point) return;
    const glm::vec2 local = *point;
    const Rect rect = track.LocalRect();
    const int axis = Axis();
    if (rect.Size[axis] <= 0) return;
    // With the track starting at -100 and 200 long, a local -50 gives 0.25, and 0.75 when
    // reversed. Points past the ends stick to them.
    float at = std::clamp((local[axis] - rect.Min[axis]) / rect.Size[axis], 0.0f, 1.0f);
    if (Reversed()) at = 1 - at;
    SetNormalizedValue(at);
}

void Slider::OnPointerDown(input::PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The base call returns quietly when interaction is off, so the check is repeated before the
    // value moves.
    if (!IsInteractable()) return;
    SetFromPointer(event);
}

void Slider::OnInitializePotentialDrag(input::PointerEvent& event) {
    // The handle follows the finger from the first move.
    event.UseDragThreshold = false;
}

void Slider::OnDrag(input::PointerEvent& event) {
    if (!IsInteractable()) return;
    SetFromPointer(event);
}

} // namespace engine::ui
