// The hero of an AI rival: its main stats are rolled around the player's own profile stats, so a rival is always
// about as strong as the player.
#pragma once

#include "combat/units/agent.h"

namespace marlow {

class PlayerAI : public Agent {
public:
    static constexpr float DefaultRateMin = 0.9f;
    static constexpr float DefaultRateMax = 1.1f;

    PlayerAI() { UnitType = marlow::UnitType::PlayerOther; }

    void Init(float multipleStat) override;
};

// A room enemy: an agent with no behaviour of its own.
class Enemy : public Agent {};

// The boss.
class Boss : public Agent {
public:
    Boss() { UnitType = marlow::UnitType::Boss; }
};

} // namespace marlow
