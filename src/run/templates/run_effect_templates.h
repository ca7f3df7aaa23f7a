// The pooled pieces a run shows beside its squads: the escape helicopter that lands on the roof when a run is won.
#pragma once

#include <string_view>

namespace marlow {

struct RunEffectTemplates {
    // A Helicopter with its landing clip; its cut-out figure, rotors turning, under "Visual".
    static constexpr std::string_view Helicopter = "Prefab/Effects/Helicopter";
    static constexpr std::string_view HelicopterRig = "rigs/helicopter.json";
    // Registers every template once.
    static void Register();
};

} // namespace marlow
