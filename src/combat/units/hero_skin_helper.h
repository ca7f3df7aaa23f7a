// The hero's look on its skeleton: the skin of the chosen gender with a weapon skin merged over it. Combined skins
// are built once for each (skeleton, skin, weapon skin) and kept for the life of the game.
#pragma once

#include <string>
#include <string_view>

#include "combat/units/hero_gender.h"

namespace engine {
class RigDefinition;
class RigPlayer;
class RigSkin;
} // namespace engine

namespace marlow {

class HeroSkinHelper {
public:
    static constexpr const char* SkinMale = "H_01";
    static constexpr const char* SkinFemale = "H_02";

    static std::string GetSkinName(HeroGender gender) { return gender == HeroGender::Female ? SkinFemale : SkinMale; }
    // The equipment screen's gender picker: index 1 is Female, every other Male.
    static HeroGender GenderFromDropdownIndex(int index) { return index == 1 ? HeroGender::Female : HeroGender::Male; }
    static int DropdownIndexFromGender(HeroGender gender) { return gender == HeroGender::Female ? 1 : 0; }

    // Puts the skin on the figure (world or interface alike) and shows the set-up pose; nothing for a missing
    // figure, rig or skin name.
    static void ApplySkin(engine::RigPlayer* target, std::string_view skinName, std::string_view weaponSkin);
    // The skin alone for an empty weapon skin; the cached combination otherwise; the plain skin (with a warning)
    // when the weapon skin is missing; null (with a warning) when the skin is missing.
    static const engine::RigSkin* GetSkin(const engine::RigDefinition& data, std::string_view skinName,
                                          std::string_view weaponSkin);
};

} // namespace marlow
