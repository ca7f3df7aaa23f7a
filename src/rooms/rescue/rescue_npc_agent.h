// A survivor shown as a member of a squad: a combat agent in its own skin that never takes a turn, carries no
// visible weapon, shows no health bar and plays no battle visuals.
#pragma once

#include <string>

#include "combat/units/agent.h"

namespace marlow {

class RescueNpcAgent : public Agent {
public:
    static constexpr const char* DefaultSkinName = "H_02";

    std::string skinName = DefaultSkinName;

    void Init(float multipleStat) override;
    // A survivor is never removed from a battle board.
    void OnRemove() override {}
    // What a survivor always is, whatever the template set.
    void ValidateAsSurvivor();

protected:
    void Awake() override;
};

} // namespace marlow
