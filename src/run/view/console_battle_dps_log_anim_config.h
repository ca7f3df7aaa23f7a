// How the battle damage meter animates: its rows' values and their reordering. A data asset of the resource store;
// without it nothing animates and values and order change at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/ease.h"
#include "engine/json/record.h"

namespace marlow {

struct ConsoleBattleDpsLogAnimConfig {
    static constexpr std::string_view ResourcePath = "ConsoleBattleDpsLogAnimConfig";

    bool tweenChanges = true;
    float valueDuration = 0.3f;
    // Ease names as documents write them ("OutQuad").
    std::string valueEase = "OutQuad";
    float rankDuration = 0.3f;
    std::string rankEase = "OutQuad";
    RECORD(tweenChanges, valueDuration, valueEase, rankDuration, rankEase)

    bool TweenChanges() const { return tweenChanges; }
    float ValueDuration() const { return valueDuration; }
    float RankDuration() const { return rankDuration; }
    engine::tween::Ease ValueEase() const;
    engine::tween::Ease RankEase() const;
    bool ShouldTweenValues() const { return tweenChanges && valueDuration > 0; }
    bool ShouldTweenRank() const { return tweenChanges && rankDuration > 0; }

    // The shared asset; none while the store has none.
    static std::shared_ptr<const ConsoleBattleDpsLogAnimConfig> Load();
};

} // namespace marlow
