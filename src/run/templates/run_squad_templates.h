// The squads a run spawns from the pool: the main player's, for now. The run controller names it in the scene.
#pragma once

#include <string_view>

namespace marlow {

struct RunSquadTemplates {
    // A squad object carrying a PlayerInstance; its members are spawned under it.
    static constexpr std::string_view MainPlayer = "Prefab/Squads/MainPlayer";
    // Registers every squad template once.
    static void Register();
};

} // namespace marlow
