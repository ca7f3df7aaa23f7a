/*
 * Turns linear progress from 0 to 1 into eased progress, and converts curves to and from their
 * names. Evaluate settles both ends first and then picks a formula, with helpers for the power and
 * bounce families. EaseName and ParseEase share one table indexed by the enum's value, so its
 * order must follow Ease. Nothing here keeps state.
 */
#include "engine/anim/ease.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// The overshoot of the Back curves: about 10% past the end.
constexpr float BackOvershoot = 1.70158f;
// InOutBack draws each half at half height, so it needs a larger factor, about 2.595, to overshoot
// by the same 10% of the whole range.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 after the first.
// They join without a gap because n equals d * d. For t = 0.5 the second applies: 7.5625 *
// 0.04545² + 0.75 is about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int power) {
    float result = 1;
    for (int i = 0; i < power; ++i)
        result *= t;
    return result;
}

float InPower(float t, int power) { return Power(t, power); }
// The In curve turned around: t = 0.25 with power 2 gives 1 - 0.75² = 0.4375.
float OutPower(float t, int power) { return 1 - Power(1 - t, power); }
// Two half-size curves that meet at 0.5; t = 0.75 with power 2 gives 1 - 0.5² / 2 = 0.875.
float InOutPower(float t, int power) { return t < 0.5f ? Power(2 * t, power) / 2 : 1 - Power(2 - 2 * t, power) / 2; }

constexpr const char* Names[] = {
    "Linear",    "InQuad",     "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",  "InQuart",
    "OutQuart",  "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InSine",    "OutSine",     "InOutSine",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(Names) == size_t(Ease::InOutBounce) + 1);

} // namespace

// The ends are exactly 0 and 1 for every curve; in between, the Back and Elastic curves leave that
// range.
float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0; // also NaN
    // Besides clamping, this keeps the square roots of the Circ curves real and hides the small
    // gap of the exponential ones: OutExpo's formula gives only about 0.999 at 1.
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * Pi)) / 2;
    case Ease::InExpo:
        return std::exp2(10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    // Negative until t is about 0.63; at 0.5 it is about -0.088. OutBack mirrors it and gives
    // about 1.088 there.
    case Ease::InBack:
        return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = BackOvershootInOut;
        if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    // A sine wave with a period of 0.3 in t, whose height doubles every 0.1. The offset 10.75 puts
    // a peak at t = 1, so the curve arrives at 1.
    case Ease::InElastic:
        return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * Pi / 3));
    case Ease::OutElastic:
        return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
    // The offset 11.125 makes both halves equal 0.5 at the middle, so they join without a jump.
    case Ease::InOutElastic: {
        constexpr float period = 2 * Pi / 4.5f;
        return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * period)) / 2
                        : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * period)) / 2 + 1;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear, just as EaseName names
    // it.
    return t;
}

const char* EaseName(Ease ease) {
    auto index = size_t(ease);
    return index < std::size(Names) ? Names[index] : "Linear";
}

// The match is exact, including case. On false, out keeps its old value.
bool ParseEase(const char* name, Ease& out) {
    if (!name) return false;
    for (size_t i = 0; i < std::size(Names); ++i)
        if (std::strcmp(Names[i], name) == 0) {
            out = Ease(i);
            return true;
        }
    return false;
}

} // namespace engine::tween
