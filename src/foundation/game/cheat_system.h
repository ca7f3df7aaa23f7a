// Inert developer hooks: the game never has a cheat system, and nothing loads the cheat gear list.
#pragma once

#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/scene/component.h"
#include "items/rarity.h"

namespace marlow {

class CheatSystem : public engine::Component {
public:
    static CheatSystem* Instance() { return nullptr; }
    static constexpr bool IsAvailable = false;
};

struct CheatTierGearEntry {
    std::string CodeName;
    // None (-1) means no tier.
    marlow::Rarity Tier = Rarity::None;
    RECORD(CodeName, Tier)
};

struct CheatGearConfig {
    std::vector<std::string> GearCodeNames;
    std::vector<CheatTierGearEntry> CheatGearX3;
    RECORD(GearCodeNames, CheatGearX3)
};

} // namespace marlow
