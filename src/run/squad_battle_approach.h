// The glide of two squads to their battle line before a fight: how long it takes and how far along each squad is.
#pragma once

#include <glm/vec3.hpp>

namespace marlow {

struct SquadBattleApproach {
    static constexpr float MinSeconds = 0.0001f;
    static constexpr float MinSpeed = 0.05f;

    // At least `shortestSeconds`, and never faster than `minSpeed` for the squad that has farther to go.
    static float Duration(float shortestSeconds, float minSpeed, float distanceA, float distanceB);
    // Share of the way covered after `elapsed` of `duration` seconds: slow start, slow end.
    static float Progress(float elapsed, float duration);
    static glm::vec3 Along(glm::vec3 origin, glm::vec3 target, float progress) {
        return origin + (target - origin) * progress;
    }
};

} // namespace marlow
