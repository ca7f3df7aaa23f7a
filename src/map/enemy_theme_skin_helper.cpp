/*
 * Looks up the enemy skin name for the active map's theme and dresses a figure in a named skin
 * once its rig is known to have it. The lookup and the dressing share no state, so the caller
 * carries the name from one to the other.
 */
#include "map/enemy_theme_skin_helper.h"

#include "combat/units/hero_skin_helper.h"
#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "map/environment_building_config.h"
#include "map/map_manager.h"

namespace marlow {

namespace {

// The result is a view into the caller's text, so it must not outlive that text; " elite\n" gives
// "elite" and all-blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

bool EnemyThemeSkinHelper::TryGetActiveEnemySpineSkinName(std::string& skinName) {
    // Cleared before the early return, so a failed lookup without a map cannot leave an earlier
    // name behind.
    skinName.clear();
    MapManager* map = MapManager::Instance();
    if (!map) return false;
    std::shared_ptr<const EnvironmentBuildingConfig> config = EnvironmentBuildingConfig::Load();
    return config && config->TryGetEnemySpineSkinName(map->ActiveEnvironmentTheme(), skinName);
}

bool EnemyThemeSkinHelper::SkeletonHasSkin(const engine::RigDefinition* data, std::string_view skinName) {
    const std::string_view name = Trimmed(skinName);
    return data && !name.empty() && data->FindSkin(name) != nullptr;
}

bool EnemyThemeSkinHelper::TryApplySkinByName(engine::RigPlayer* animation, std::string_view skinName) {
    const std::string_view name = Trimmed(skinName);
    if (!animation || name.empty()) return false;
    // A figure's rig is loaded when it is set: one without a rig has nothing to dress.
    if (!SkeletonHasSkin(animation->Rig(), name)) return false;
    HeroSkinHelper::ApplySkin(animation, name, {});
    return true;
}

} // namespace marlow
