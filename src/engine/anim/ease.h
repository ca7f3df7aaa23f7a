// Easing curves: how a tween's progress (0 at its start, 1 at its end) bends over time.
#pragma once

#include <cstdint>

namespace engine::tween {

// In: slow start; Out: slow end; InOut: both. Back overshoots, Elastic springs, Bounce bounces; all start at 0
// and end at 1 exactly.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t in [0, 1] (values outside are clamped).
float Evaluate(Ease ease, float t);

// The name used in documents ("OutBack"), and back; unknown names give false.
const char* EaseName(Ease ease);
bool ParseEase(const char* name, Ease& out);

} // namespace engine::tween
