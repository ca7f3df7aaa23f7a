// The unit templates of the game: the hero, the rival's hero, the room enemies of every theme, the bosses and the
// weapons that the battle bag hands its heroes. Each is registered under "Units/<id>" (weapons under
// "Units/Weapons/<id>"), and the unit registry document names them by id.
#pragma once

#include <glm/vec2.hpp>

#include <span>
#include <string>
#include <string_view>

namespace marlow {

// How a room enemy fights: walks up and strikes, or shoots from where it stands.
enum class EnemyAttack { Melee, Ranged };

struct EnemyTemplate {
    std::string_view id;  // unit id, definition key and template name
    std::string_view rig; // the figure's rig document
    float scale;          // of the figure, so that its size tells how tough it is
    EnemyAttack attack;
    bool boss = false;
};

struct WeaponTemplate {
    std::string_view id;      // the weapon's inventory id
    std::string_view picture; // the pictures' common stem: "<stem>_<level>.svg"
    glm::vec2 pictureSize;    // of every level's picture, in its own units
    bool shoots;              // a muzzle at its front end
};

std::span<const EnemyTemplate> EnemyTemplates();
std::span<const WeaponTemplate> WeaponTemplates();

// The template paths by unit id.
std::string UnitTemplatePath(std::string_view unitId);
std::string WeaponTemplatePath(std::string_view weaponId);

// Registers every template once; later calls do nothing.
void RegisterUnitTemplates();

} // namespace marlow
