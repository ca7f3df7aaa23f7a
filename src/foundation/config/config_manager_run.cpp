// The tuning documents of the campaign, the squad, the run and its rooms, read first.
#include "foundation/config/config_manager.h"

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/weapon_inventory_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent_config.h"
#include "offers/chests/chest_config.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_rank_config.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/building_clock.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"

namespace marlow {

void ConfigManager::ReadRunConfigs() {
    // 1. The global tuning; null when missing.
    gameConfig_ = ConfigHelpers<marlow::GameConfig>::ReadConfig("GameConfig");
    // 2-3. The lifetime missions and the rank missions' pools; null when missing.
    missionConfigs_ = ConfigHelpers<ConfigDict<MissionConfig>>::ReadConfig("MissionConfigs");
    missionRankConfig_ = ConfigHelpers<marlow::MissionRankConfig>::ReadConfig("MissionRankConfig");
    // 4. The chest table; null when missing.
    SetChestConfigs(ConfigHelpers<ChestConfigTable>::ReadConfig("ChestConfigs"));
    // 5. The talent trees; null when missing.
    statTalentsConfigs_ = ConfigHelpers<TalentsStatConfigs>::ReadConfig("StatTalentsConfigs");
    // 6. The campaign; a member the document sets to null reads back as its default, and reading completes and
    // normalises it. Null when missing.
    SetCampaignConfig(ConfigHelpers<marlow::CampaignConfig>::ReadConfig("CampaignConfig"));
    // 7. The weapon inventory, or a default one.
    auto weapons = ConfigHelpers<marlow::WeaponInventoryConfig>::ReadConfig("WeaponInventoryConfig");
    SetWeaponInventoryConfig(weapons ? weapons : std::make_shared<marlow::WeaponInventoryConfig>());
    agnetConfigs_ = ConfigHelpers<AgentConfig>::ReadDictFolderMergeFiles<AgentConfig>("AgentConfig");
    // 9. The older per-level documents.
    levelConfigs_ = ConfigHelpers<LevelConfig>::ReadDictFolderConfig("LevelConfig");
    // 10. The in-run level table; null when missing.
    levelInBattleConfig_ = ConfigHelpers<marlow::LevelInBattleConfig>::ReadConfig("LevelInBattleConfig");
    // 11. The power-up catalogue; null when missing.
    SetPowerUpConfig(ConfigHelpers<ConfigDict<marlow::PowerUpConfig>>::ReadConfig("PowerUpConfig"));
    // 12. The offer rarity weights.
    roguelikeTierConfig_ = ConfigHelpers<marlow::RoguelikeTierConfig>::ReadConfig("RoguelikeTierConfig");
    if (!roguelikeTierConfig_) roguelikeTierConfig_ = marlow::RoguelikeTierConfig::CreateDefault();
    // 13. The bag's expansion tiers.
    battleBagUpgradeConfig_ = ConfigHelpers<marlow::BattleBagUpgradeConfig>::ReadConfig("BattleBagUpgradeConfig");
    if (!battleBagUpgradeConfig_) battleBagUpgradeConfig_ = marlow::BattleBagUpgradeConfig::CreateDefault();
    // 14. The building clock.
    buildingTimeConfig_ = ConfigHelpers<marlow::BuildingTimeConfig>::ReadConfig("BuildingTimeConfig");
    if (!buildingTimeConfig_) buildingTimeConfig_ = marlow::BuildingTimeConfig::CreateDefault();
    // 15-16. The two side modes.
    sideModeFarmBPConfig_ = ConfigHelpers<marlow::SideModeFarmBPConfig>::ReadConfig("SideModeFarmBPConfig");
    if (!sideModeFarmBPConfig_) sideModeFarmBPConfig_ = std::make_shared<marlow::SideModeFarmBPConfig>();
    sideModeFarmGoldConfig_ = ConfigHelpers<marlow::SideModeFarmGoldConfig>::ReadConfig("SideModeFarmGoldConfig");
    if (!sideModeFarmGoldConfig_) sideModeFarmGoldConfig_ = std::make_shared<marlow::SideModeFarmGoldConfig>();
    // 17. The bag's craft costs.
    battleBagCraftConfig_ = ConfigHelpers<marlow::BattleBagCraftConfig>::ReadConfig("BattleBagCraftConfig");
    if (!battleBagCraftConfig_) battleBagCraftConfig_ = marlow::BattleBagCraftConfig::CreateDefault();
    // 18-19. The weapons' combat profiles (empty when missing) and skills (the skill reader applies its own remote
    // patch), handed to the weapon skill registry.
    weaponCombatProfiles_ = ConfigHelpers<ConfigDict<WeaponCombatProfile>>::ReadConfig("WeaponCombatProfile");
    if (!weaponCombatProfiles_) weaponCombatProfiles_ = std::make_shared<ConfigDict<WeaponCombatProfile>>();
    weaponSkillConfigs_ = std::make_shared<ConfigDict<SkillBaseConfig>>(
        WeaponSkillConfigDeserializer::ReadFromResources("WeaponSkillConfig"));
    WeaponSkillConfigRegistry::Load(weaponCombatProfiles_, weaponSkillConfigs_);
}

} // namespace marlow
