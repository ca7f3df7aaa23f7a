// Shared settings of the HP bars' trailing fill: how long it waits after a hit, how fast it catches up, and the
// colours of health, trail and shield for the two sides. Colours are red, green, blue, alpha in 0..1.
#pragma once

#include <glm/vec4.hpp>

#include <memory>
#include <string_view>

#include "engine/anim/ease.h"
#include "engine/json/record.h"

namespace marlow {

struct HpBarColor {
    float r = 1, g = 1, b = 1, a = 1;
    RECORD(r, g, b, a)
    glm::vec4 ToVector4() const { return {r, g, b, a}; }
};

struct HpBarDelayedFillConfig {
    static constexpr std::string_view ResourcePath = "HpBarDelayedFillConfig";

    // Seconds.
    float delay = 0.12f;
    float duration = 0.45f;
    engine::tween::Ease ease = engine::tween::Ease::OutCubic;
    // A heal also trails instead of jumping.
    bool tweenOnIncrease = false;
    HpBarColor playerHpColor{0.19339623f, 0.7735849f, 0.19339623f, 1};
    HpBarColor playerDelayColor{1, 0.82f, 0.28f, 1};
    HpBarColor enemyHpColor{1, 0, 0, 1};
    HpBarColor enemyDelayColor{1, 0.6666667f, 0.6666667f, 1};
    HpBarColor shieldFillColor{0.45f, 0.82f, 1, 0.9f};
    HpBarColor shieldDelayColor{0.88f, 0.96f, 1, 0.9f};
    RECORD(delay, duration, ease, tweenOnIncrease, playerHpColor, playerDelayColor, enemyHpColor, enemyDelayColor,
           shieldFillColor, shieldDelayColor)

    // The shared settings; while the document is missing every call looks again and answers null.
    static std::shared_ptr<const HpBarDelayedFillConfig> Load();
    static void ResetCache();

    float Delay() const { return delay; }
    float Duration() const { return duration; }
    engine::tween::Ease Ease() const { return ease; }
    bool TweenOnIncrease() const { return tweenOnIncrease; }
    glm::vec4 GetHpColor(bool isEnemy) const { return (isEnemy ? enemyHpColor : playerHpColor).ToVector4(); }
    glm::vec4 GetDelayColor(bool isEnemy) const { return (isEnemy ? enemyDelayColor : playerDelayColor).ToVector4(); }
    glm::vec4 ShieldFillColor() const { return shieldFillColor.ToVector4(); }
    glm::vec4 ShieldDelayColor() const { return shieldDelayColor.ToVector4(); }
};

} // namespace marlow
