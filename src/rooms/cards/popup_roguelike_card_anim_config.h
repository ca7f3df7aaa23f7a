// The timing of the level-up cards: how they drop in one after the other and how a picked card pops out. A data
// asset of the resource store; without it the card popup uses its own defaults.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/ease.h"
#include "engine/json/record.h"

namespace marlow {

struct PopupRoguelikeCardAnimConfig {
    static constexpr const char* AssetName = "PopupRoguelikeCardAnimConfig";

    float fromOffsetY = 120;
    float duration = 0.25f;
    // Ease names as documents write them ("OutBack").
    std::string appearEase = "OutBack";
    float stagger = 0.15f;
    bool enableOutro = true;
    float outroShrinkScale = 0.85f;
    float outroShrinkDuration = 0.12f;
    std::string outroShrinkEase = "InQuad";
    float outroExpandScale = 1.45f;
    float outroExpandDuration = 0.22f;
    std::string outroExpandEase = "OutQuad";
    std::string outroFadeEase = "InQuad";
    RECORD(fromOffsetY, duration, appearEase, stagger, enableOutro, outroShrinkScale, outroShrinkDuration,
           outroShrinkEase, outroExpandScale, outroExpandDuration, outroExpandEase, outroFadeEase)

    engine::tween::Ease AppearEase() const;
    engine::tween::Ease OutroShrinkEase() const;
    engine::tween::Ease OutroExpandEase() const;
    engine::tween::Ease OutroFadeEase() const;

    // The cached asset, loaded on first success; none while the store has none (every call tries again).
    static std::shared_ptr<const PopupRoguelikeCardAnimConfig> Load();
};

} // namespace marlow
