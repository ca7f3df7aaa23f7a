// The squads a run spawns from the pool: the main player's, the rival bot's and the boss's. The run controller names it
// in the scene.
#pragma once

#include <string_view>

namespace marlow {

struct RunSquadTemplates {
    // A squad object carrying a PlayerInstance; its members are spawned under it.
    static constexpr std::string_view MainPlayer = "Prefab/Squads/MainPlayer";
    // The rival bot's squad: an AIController with its notice icon.
    static constexpr std::string_view Rival = "Prefab/Squads/Rival";
    // The boss's squad on the map: a BossController with its notice icon.
    static constexpr std::string_view Boss = "Prefab/Squads/Boss";
    // Registers every squad template once.
    static void Register();
};

} // namespace marlow
