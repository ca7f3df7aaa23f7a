// Every document the game ships: it reads into its record without an error, a warning or a member the record does
// not know, it passes its record's own checks, and every folder of tuning documents is listed here. A later
// feature that ships a document adds a row to ShippedDocuments() (and its ids, codes, pictures and text keys are
// checked by a test of its own below).
#include <gtest/gtest.h>

#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_settings.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "campaign/home/ui_campaign_boss_preview.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_inventory_config.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "combat/anim/weapon_attack_animation_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent_config.h"
#include "combat/units/unit_loader_so.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/profile_documents.h"
#include "foundation/settings/setting_config.h"
#include "foundation/sound/sound_data_asset.h"
#include "foundation/startup/app_version_checker.h"
#include "items/config/item_config.h"
#include "items/energy/energy_config.h"
#include "items/game_resource_type.h"
#include "items/reward_data.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "layoutgen/roles/room_visual_category_resolver.h"
#include "map/battle_camera_config.h"
#include "map/environment_building_config.h"
#include "map/level_map.h"
#include "map/level_map_templates.h"
#include "map/realtime_map_ai_config.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_type.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/shop_free_daily_config.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/starterpack/starter_pack_config.h"
#include "platform/resource_store.h"
#include "progression/afk/afk_config.h"
#include "progression/collection/collection_config.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_data.h"
#include "progression/missions/mission_manager.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/premium/premium_card_config.h"
#include "progression/talents/talent_buff_stat_catalog.h"
#include "progression/talents/talents_stat_config.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/building_clock.h"
#include "run/view/hp_bar_delayed_fill_config.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"
#include "ui/sprites/sprite_store_config.h"

#include "content_checks.h"

namespace {

using testsupport::FindUnknownMembers;
using testsupport::HasText;
using testsupport::Lower;
using testsupport::ReadProblems;

// An attack animation asset of its kind, with every member known.
std::function<std::vector<std::string>(const std::string&)>
WeaponAnimationProblems(marlow::WeaponAttackAnimationType kind) {
    return [kind](const std::string& file) {
        return ReadProblems<marlow::WeaponActionAnimationSO>(
            file, [kind, file](const marlow::WeaponActionAnimationSO& asset, std::vector<std::string>& problems) {
                if (asset.AnimationType() != kind) problems.push_back(file + ": the wrong animation kind");
            });
    };
}

// The weapon inventory ids that the bag, the campaign and the shop name: each has a combat profile.
const std::vector<std::string> WeaponInventoryIds = {"Handgun", "Revolver", "Rifle", "Shotgun",
                                                     "Knife",   "Machete",  "Bat",   "SMG"};

// Each skill entry reads into the class its SkillType picks, with nothing skipped and no unknown member.
std::vector<std::string> WeaponSkillProblems(const std::string& file) {
    std::vector<std::string> problems;
    auto text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return {file + ": missing"};
    engine::json::Value document;
    if (auto status = engine::json::Parse(*text, document, file); !status) return status.Errors();
    const marlow::WeaponSkillConfigs skills = marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(*text);
    if (skills.size() != document.Read().Size()) problems.push_back(file + ": an entry did not read");
    for (const auto& [id, skill] : skills) {
        engine::json::Value written;
        if (auto* burst = dynamic_cast<const marlow::BurstRandomSkillConfig*>(skill.get()))
            written = engine::json::ToValue(*burst);
        else if (auto* splash = dynamic_cast<const marlow::SplashAdjacentSkillConfig*>(skill.get()))
            written = engine::json::ToValue(*splash);
        else
            written = engine::json::ToValue(*dynamic_cast<const marlow::SingleTargetSkillConfig*>(skill.get()));
        std::vector<std::string> unknown;
        FindUnknownMembers(document.Read().Find(id), written.Read(), id + ".", unknown);
        for (const auto& member : unknown)
            problems.push_back(file + ": " + member + ": not a member of the skill");
    }
    return problems;
}

struct ShippedDocument {
    std::string File; // resource path with its extension
    std::function<std::vector<std::string>(const std::string&)> Problems;
};

// Every picture the sprite store names is shipped.
void ValidateSpriteStore(const marlow::SpriteStoreConfig& store, std::vector<std::string>& problems) {
    auto check = [&](const std::string& where, const std::string& picture) {
        if (!picture.empty() && !platform::ResourceStore::Main().Exists(picture))
            problems.push_back("SpriteStoreConfig: " + where + ": no picture " + picture);
    };
    auto checkTable = [&](const std::string& name, const auto& table) {
        if (table)
            for (const auto& [key, entry] : *table)
                check(name + "." + engine::json::ToText(key, engine::json::Style::Compact), entry.Sprite);
    };
    checkTable("ItemIcons", store.ItemIcons);
    checkTable("InlineSprites", store.InlineSprites);
    checkTable("equipmentTypeIcons", store.equipmentTypeIcons);
    checkTable("chapterTowerIcons", store.chapterTowerIcons);
    // Every boss the home screen is told to show has its template.
    marlow::RegisterBossPreviewTemplates();
    if (store.chapterTowerIcons)
        for (const auto& [id, entry] : *store.chapterTowerIcons)
            if (!entry.BossPreview.empty() && !engine::World::HasTemplate(entry.BossPreview))
                problems.push_back("SpriteStoreConfig: chapterTowerIcons." + id + ": no template " + entry.BossPreview);
    // Every chapter of the campaign has its tower.
    if (auto campaign = platform::ResourceStore::Main().ReadText("Configs/CampaignConfig.json"); campaign) {
        marlow::CampaignConfig config;
        if (engine::json::Populate(config, *campaign))
            for (const auto& [id, chapter] : config.Chapters)
                if (!store.chapterTowerIcons || !store.chapterTowerIcons->contains(id))
                    problems.push_back("SpriteStoreConfig: no tower for " + id);
    }
    if (store.RarityInfo)
        for (const auto& [rarity, info] : *store.RarityInfo)
            for (const std::string* picture :
                 {&info.Frame, &info.BGPowerUp, &info.InventoryBox, &info.LevelFrame, &info.TypeFrame})
                check("RarityInfo", *picture);
    if (store.generalTierFrames)
        for (const std::string* picture :
             {&store.generalTierFrames->Gray, &store.generalTierFrames->Green, &store.generalTierFrames->Blue,
              &store.generalTierFrames->Purple, &store.generalTierFrames->Yellow})
            check("generalTierFrames", *picture);
    check("inventoryEmptySlotBox", store.inventoryEmptySlotBox);
    // Every rank tier has its badge and a name in the text table.
    for (int tier = 0; tier <= 11; ++tier) {
        const auto rank = static_cast<marlow::RankingType>(tier);
        const marlow::RankInfo* info =
            store.RankVisualInfo ? (store.RankVisualInfo->contains(rank) ? &store.RankVisualInfo->at(rank) : nullptr)
                                 : nullptr;
        if (!info) {
            problems.push_back("SpriteStoreConfig: no RankVisualInfo for " + engine::EnumName(rank));
            continue;
        }
        check("RankVisualInfo", info->RankIcon);
        if (!HasText(info->RankName)) problems.push_back("SpriteStoreConfig: no text " + info->RankName);
    }
}

void ValidateGameConfig(const marlow::GameConfig& config, std::vector<std::string>& problems) {
    if (config.CoinDefault < 0 || config.GemDefault < 0) problems.push_back("GameConfig: negative starting resources");
    if (config.BuildingGridWidth < 1 || config.BuildingGridHeight < 1) problems.push_back("GameConfig: empty grid");
    if (config.ExitRoomCount < 1) problems.push_back("GameConfig: a building needs an exit");
    if (config.AttackMissChance < 0 || config.AttackMissChance > 1)
        problems.push_back("GameConfig: miss chance outside 0..1");
    if (config.weightSpan2Room < 0 || config.weightSpan3Room < 0 || config.weightSpan4Room < 0)
        problems.push_back("GameConfig: negative room weight");
    for (const std::string* hex :
         {&config.TextDamage.BloodNormalColorHex, &config.TextDamage.CritColorHex, &config.TextDamage.NormalColorHex,
          &config.TextDamage.MissColorHex, &config.TextDamage.ShieldColorHex})
        if (hex->size() != 6 || hex->find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            problems.push_back("GameConfig: TextDamage colour '" + *hex + "' is not RRGGBB");
    // The run-end bag tells what becomes of its loot, after a win and after a defeat.
    if (config.TooltipCollectItemBagWhenWin.empty() || config.TooltipCollectItemBagWhenLose.empty())
        problems.push_back("GameConfig: a TooltipCollectItemBag list is empty");
}

// Every item names its picture: the art of items lives under "items/" by icon id.
void ValidateItemPictures(const std::string& document, const std::string& code, const std::string& icon,
                          std::vector<std::string>& problems) {
    if (icon.empty())
        problems.push_back(document + ": " + code + " has no IconId");
    else if (!platform::ResourceStore::Main().Exists("items/" + icon + ".svg"))
        problems.push_back(document + ": " + code + " names the missing picture items/" + icon + ".svg");
}

void ValidateResourceItems(const marlow::ResourceItemsConfig& items, std::vector<std::string>& problems) {
    for (const auto& [code, config] : items) {
        if (!config) continue;
        ValidateItemPictures("ResourceItems", code, config->IconId, problems);
    }
}

void ValidateEquipmentItems(const marlow::GearItemsFileConfig& document, std::vector<std::string>& problems) {
    for (const auto& [code, config] : document.Items) {
        if (!config) continue;
        ValidateItemPictures("EquipmentItems", code, config->IconId.empty() ? code : config->IconId, problems);
    }
    for (const auto& [slot, costs] : document.SlotUpgrade) {
        if (!engine::ParseEnum<marlow::EquipmentType>(slot) || std::isdigit(static_cast<unsigned char>(slot[0])))
            problems.push_back("EquipmentItems: SlotUpgrade." + slot + " is not an equipment type");
        for (int cost : costs.CostCoinUpgrade)
            if (cost < 0) problems.push_back("EquipmentItems: SlotUpgrade." + slot + " has a negative coin cost");
        for (int cost : costs.CostBlueprintUpgrade)
            if (cost < 0) problems.push_back("EquipmentItems: SlotUpgrade." + slot + " has a negative blueprint cost");
    }
}

bool ClipExists(const std::string& clip) {
    return !clip.empty() && platform::ResourceStore::Main().Exists(clip, {".wav"});
}

void ValidateSoundData(const marlow::SoundDataAsset& asset, std::vector<std::string>& problems) {
    for (const auto& item : asset.SoundFXItems) {
        const std::string id = engine::EnumName(item.SoundFXID);
        if (item.SoundFXID == marlow::SoundFXID::NONE) problems.push_back("SoundDataAsset: an entry for NONE");
        if (!item.IsMultipleSound && !ClipExists(item.AudioClip))
            problems.push_back("SoundDataAsset: " + id + ": no clip '" + item.AudioClip + "'");
        if (item.IsMultipleSound && item.AudioClips.empty()) problems.push_back("SoundDataAsset: " + id + ": no clips");
        if (item.IsMultipleSound)
            for (const auto& clip : item.AudioClips)
                if (!ClipExists(clip)) problems.push_back("SoundDataAsset: " + id + ": no clip '" + clip + "'");
    }
    for (const auto& item : asset.SoundMusicItems)
        if (!ClipExists(item.AudioClip))
            problems.push_back("SoundDataAsset: " + engine::EnumName(item.SoundMusicID) + ": no clip '" +
                               item.AudioClip + "'");
}

void ValidateSettingConfig(const marlow::SettingConfig& config, std::vector<std::string>& problems) {
    if (config.defaultMusicVolume < 0 || config.defaultMusicVolume > 1 || config.defaultSfxVolume < 0 ||
        config.defaultSfxVolume > 1)
        problems.push_back("SettingConfig: a default volume outside 0..1");
    if (config.sfxPreviewInterval <= 0) problems.push_back("SettingConfig: sfxPreviewInterval must be positive");
    const auto sounds = marlow::SoundDataAsset::Load();
    for (auto sound : {config.clickSound, config.sfxPreviewSound})
        if (!sounds || !sounds->HasSoundFX(sound))
            problems.push_back("SettingConfig: the sound data has no " + engine::EnumName(sound));
    // Every language of the table has a name to show in the language list.
    auto& localization = marlow::LocalizationManager::Instance();
    localization.Load();
    const marlow::LanguageCodeLess less;
    for (const auto& code : localization.Languages()) {
        const bool named =
            std::any_of(config.languageNames.begin(), config.languageNames.end(), [&](const auto& entry) {
                return !less(entry.code, code) && !less(code, entry.code) && !entry.displayName.empty();
            });
        if (!named) problems.push_back("SettingConfig: no display name for the language '" + code + "'");
    }
}

bool IsChestType(const std::string& id) {
    for (const auto& entry : engine::EnumEntries<marlow::ChestType>())
        if (entry.Name == id) return true;
    return false;
}

// The bag's weapon base ids: the weapon inventory may name no other.
const std::set<std::string> BagWeaponIds = {"Handgun", "Rifle",   "Shotgun", "Revolver",
                                            "Knife",   "Machete", "Bat",     "SMG"};

// The features that the game can unlock; an id outside this list would stay shut for ever.
const std::set<std::string> FeatureIds = {
    "Main",        "Shop",          "Equipment",          "TalentTree",        "LeaderBoard",    "ChapterReward",
    "AFK",         "IAA_RogueLike", "IAA_EndGameClaimX2", "IAA_ExpandBag",     "IAA_MysteryBox", "RewardBluePrint",
    "DailyReward", "DailyMission",  "GrowthFund",         "SevenDayChallenge", "Collection",     "SideMode",
    "StarterPack", "PremiumCard"};

const std::string RewardPoolFolder = "Configs/RoomGenerator/GenRewards/";
const std::string EnemyPoolFolder = "Configs/RoomGenerator/GenEnemys/";

// The five chapters of ten levels in their order, the features they open, the tutorial's first run, every room
// mechanic unlocked somewhere, and the ids and texts the chapters name.
void ValidateCampaign(const marlow::CampaignConfig& config, std::vector<std::string>& problems) {
    using marlow::CampaignConfig;
    const std::vector<std::string> themes = {"Apartment", "Hospital", "Office", "PoliceStation", "School"};
    const auto chapters = config.GetChaptersOrdered();
    std::set<int> orders;
    if (chapters.size() != themes.size()) problems.push_back("CampaignConfig: not five chapters");
    for (size_t c = 0; c < chapters.size() && c < themes.size(); ++c) {
        const marlow::CampaignChapter& chapter = *chapters[c];
        const std::string where = "CampaignConfig: " + chapter.ChapterId;
        if (chapter.ChapterId != "Chapter_" + themes[c]) problems.push_back(where + ": out of order");
        if (!orders.insert(chapter.SortOrder).second) problems.push_back(where + ": shares its SortOrder");
        if (chapter.GenerateRewardID != "GenRewards_" + themes[c]) problems.push_back(where + ": GenerateRewardID");
        if (!HasText("chapter_name_" + Lower(chapter.ChapterId))) problems.push_back(where + ": no chapter name");
        if (!HasText(chapter.Description)) problems.push_back(where + ": no text " + chapter.Description);
        if (chapter.GetOrderedMissionCodes().size() < 3) problems.push_back(where + ": fewer than three missions");
        for (const auto& [code, mission] : chapter.Missions) {
            if (!HasText(mission.MissionName)) problems.push_back(where + ": mission " + code + " has no text");
            if (mission.RequireValue < 1 || mission.Rewards.empty())
                problems.push_back(where + ": mission " + code + " has no target or reward");
        }
        for (const auto* chests : {&chapter.ChestRewardOneMilestone, &chapter.ChestRewardTwoMilestone}) {
            if (chests->empty()) problems.push_back(where + ": no milestone chests");
            for (const auto& [chest, weight] : *chests)
                if (!IsChestType(chest) || weight <= 0) problems.push_back(where + ": chest " + chest);
        }
        // An unlock item names a bag item by its base id (its first tier is the id with "_1"); the cell shows the
        // item's own name unless a title is given.
        for (const auto& item : chapter.UnlockItems)
            if (!marlow::BattleBagItemSO::GetFromID(item.ItemId + "_1"))
                problems.push_back(where + ": no bag item " + item.ItemId + "_1");
        std::vector<const std::vector<marlow::RewardData>*> rewardLists{&chapter.ChapterMilestoneRewards};
        for (const auto& [number, level] : chapter.Levels)
            rewardLists.push_back(&level.LevelMilestoneRewards);
        for (const auto& [code, mission] : chapter.Missions)
            rewardLists.push_back(&mission.Rewards);
        for (const auto* rewards : rewardLists)
            for (const marlow::RewardData& reward : *rewards)
                if (reward.RewardType == marlow::RewardType::Pickable &&
                    !marlow::BattleBagItemData::ConvertBattleBagItem(&reward))
                    problems.push_back(where + ": no bag item for the reward " + reward.CodeReward);
        if (!platform::ResourceStore::Main().Exists(RewardPoolFolder + chapter.GenerateRewardID + ".json"))
            problems.push_back(where + ": no reward pool " + chapter.GenerateRewardID);
        // Levels are keyed from "1" without gaps; a chapter may hold more or fewer than the shipped ten.
        for (int n = 1; n <= chapter.GetLevelCount(); ++n) {
            const marlow::CampaignLevel* level = chapter.GetLevel(n);
            const std::string at = where + " level " + std::to_string(n);
            if (!level) {
                problems.push_back(at + ": missing");
                continue;
            }
            if (level->GenerateEnemyID != "GenEnemys_" + themes[c] + "_" + std::to_string(n))
                problems.push_back(at + ": GenerateEnemyID " + level->GenerateEnemyID);
            if (!level->MapPreset || level->MapPreset->RequiredTurnsBeforeRescue.empty())
                problems.push_back(at + ": no rescue turns");
            if (level->BagWidth < 1 || level->BagHeight < 1) problems.push_back(at + ": no bag");
            if (n >= 3 && !level->OtherPlayer) problems.push_back(at + ": no rival");
            for (const std::string& feature : level->UnlockFeatures)
                if (!FeatureIds.contains(feature)) problems.push_back(at + ": unknown feature " + feature);
            for (const std::string& weapon : level->WeaponHighlight)
                if (!BagWeaponIds.contains(weapon)) problems.push_back(at + ": unknown weapon " + weapon);
            if (!platform::ResourceStore::Main().Exists(EnemyPoolFolder + level->GenerateEnemyID + ".json"))
                problems.push_back(at + ": no enemy pool " + level->GenerateEnemyID);
        }
    }
    const auto& first = chapters.empty() ? std::vector<std::string>{} : chapters.front()->UnlockFeatures;
    if (std::find(first.begin(), first.end(), "Main") == first.end())
        problems.push_back("CampaignConfig: the first chapter does not open Main");
    // The seed places survivors and the key and its lock wherever the table opens them; event and heal rooms stand
    // only in the authored buildings that list them, which switch them on.
    for (const char* mechanic : {"Rescue", "KeyLockRoom"})
        if (!config.IsSpecialRoomMechanicUnlocked(mechanic, config.GetTotalLevelCount()))
            problems.push_back(std::string("CampaignConfig: ") + mechanic + " never unlocks");
    const auto& tutorial = config.TutorialMapInfo;
    if (!tutorial || tutorial->SizeBagWidth < 1 || tutorial->SizeBagHeight < 1 || tutorial->GenerateRewardID.empty() ||
        tutorial->GenerateEnemyID.empty() || tutorial->TutorialWeaponIds.empty())
        problems.push_back("CampaignConfig: the tutorial's map settings are incomplete");
    else
        for (const std::string& weapon : tutorial->TutorialWeaponIds)
            if (!BagWeaponIds.contains(weapon)) problems.push_back("CampaignConfig: tutorial weapon " + weapon);
}

void ValidateWeaponInventory(const marlow::WeaponInventoryConfig& config, std::vector<std::string>& problems) {
    for (const char* weapon : {"Rifle", "Shotgun", "SMG"})
        if (!config.Weapons.contains(weapon)) problems.push_back(std::string("WeaponInventoryConfig: no ") + weapon);
    for (const auto& [id, entry] : config.Weapons)
        if (!BagWeaponIds.contains(id)) problems.push_back("WeaponInventoryConfig: " + id + " is no bag weapon");
    for (const auto& [id, entry] : config.Weapons)
        if (!marlow::BattleBagItemSO::GetFromID(id + "_1"))
            problems.push_back("WeaponInventoryConfig: no bag item " + id + "_1");
    if (config.DefaultUsedWeaponIds.size() < 3) problems.push_back("WeaponInventoryConfig: fewer than three starters");
    for (const std::string& id : config.DefaultUsedWeaponIds) {
        auto found = config.Weapons.find(id);
        if (found == config.Weapons.end() || found->second.UnlockLevel > 1)
            problems.push_back("WeaponInventoryConfig: starter " + id + " is not open from level 1");
    }
}

// The talent tree "Default": the base entry, primary levels 1..N without gaps in groups from 1, one buff each on a
// stat listed for its target, coin prices for the primary column and hammers for the secondary, and at most p - 1
// secondary entries (listed in ascending level order) per group of p primary levels, since the list shows no more.
void ValidateTalentTrees(const marlow::TalentsStatConfigs& trees, std::vector<std::string>& problems) {
    using marlow::TalentBuffStatCatalog;
    using marlow::TalentBuffTarget;
    auto found = trees.find("Default");
    if (found == trees.end() || !found->second) {
        problems.push_back("StatTalentsConfigs: no tree Default");
        return;
    }
    const marlow::TalentsStatConfig& tree = *found->second;
    const auto& primary = tree.PrimaryStatIncreasePerLevelConfig;
    if (primary.empty() || primary.front().LevelConfig != 0 || primary.front().statIncreases.empty())
        problems.push_back("StatTalentsConfigs: the first primary entry must hold the base stats at level 0");
    // The base stats are checked against the player's list when they are applied; one outside it warns every start.
    if (!primary.empty())
        for (const auto& [stat, value] : primary.front().statIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::Player))
                problems.push_back("StatTalentsConfigs: base stat " + engine::EnumName(stat) + " is no player stat");
    std::map<int, int> primaryPerGroup;
    std::map<int, std::vector<int>> secondaryPerGroup;
    auto checkEntry = [&](const marlow::StatIncreasePerLevel& entry, const char* column, const char* currency) {
        const std::string where =
            std::string("StatTalentsConfigs: ") + column + " level " + std::to_string(entry.LevelConfig);
        if (entry.MilestoneGroup < 1) problems.push_back(where + ": groups start at 1");
        if (entry.statIncreases.size() + entry.weaponStatIncreases.size() != 1)
            problems.push_back(where + ": one buff per level");
        for (const auto& [stat, value] : entry.statIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::Player))
                problems.push_back(where + ": " + engine::EnumName(stat) + " is no player buff");
        for (const auto& [stat, value] : entry.weaponStatIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::WeaponInPlayerInventory))
                problems.push_back(where + ": " + engine::EnumName(stat) + " is no weapon buff");
        if (entry.ValueRequiredConfig.size() != 1 || !entry.ValueRequiredConfig.contains(currency) ||
            entry.ValueRequiredConfig.at(currency) < 1)
            problems.push_back(where + ": the price is one positive amount of " + currency);
        const std::string icon = marlow::TalentUpgradeIconCatalog::GetIcon(&entry);
        if (icon.empty() || !platform::ResourceStore::Main().Exists(icon))
            problems.push_back(where + ": no talent icon (" + (icon.empty() ? "none registered" : icon) + ")");
    };
    for (size_t i = 1; i < primary.size(); ++i) {
        if (primary[i].LevelConfig != static_cast<int>(i))
            problems.push_back("StatTalentsConfigs: primary levels must run 1..N without gaps");
        if (primary[i].MilestoneGroup < primary[i - 1].MilestoneGroup)
            problems.push_back("StatTalentsConfigs: primary groups must not go down");
        checkEntry(primary[i], "primary", "Coin");
        ++primaryPerGroup[primary[i].MilestoneGroup];
    }
    // The tree opens early in the first chapter: its first level must be within the starting coins.
    if (primary.size() > 1 && primary[1].ValueRequiredConfig.contains("Coin")) {
        auto game = std::make_shared<marlow::GameConfig>();
        if (auto text = platform::ResourceStore::Main().ReadText("Configs/GameConfig.json"))
            (void)engine::json::Populate(*game, *text, "Configs/GameConfig.json");
        if (primary[1].ValueRequiredConfig.at("Coin") > game->CoinDefault)
            problems.push_back("StatTalentsConfigs: level 1 costs more than the starting coins");
    }
    for (const auto& entry : tree.SecondaryStatIncreasePerLevelConfig) {
        checkEntry(entry, "secondary", "Hammer");
        secondaryPerGroup[entry.MilestoneGroup].push_back(entry.LevelConfig);
    }
    for (const auto& [group, levels] : secondaryPerGroup) {
        if (static_cast<int>(levels.size()) > primaryPerGroup[group] - 1)
            problems.push_back("StatTalentsConfigs: group " + std::to_string(group) + " has more secondary entries " +
                               "than its primary levels less one");
        if (!std::is_sorted(levels.begin(), levels.end()))
            problems.push_back("StatTalentsConfigs: group " + std::to_string(group) + " secondary not ascending");
    }
}

// The search has names to pretend to find, a dozen avatars to choose from, and its texts.
void ValidateMatching(const marlow::MatchingPlayerConfig& config, std::vector<std::string>& problems) {
    if (!config.HasOpponentNames()) problems.push_back("MatchingPlayerConfig: no opponent names");
    if (config.OpponentAvatars().size() < 12) problems.push_back("MatchingPlayerConfig: fewer than twelve avatars");
    const std::set<std::string> distinct(config.OpponentAvatars().begin(), config.OpponentAvatars().end());
    if (distinct.size() != config.OpponentAvatars().size())
        problems.push_back("MatchingPlayerConfig: a repeated avatar");
    for (const std::string& avatar : config.OpponentAvatars())
        if (!platform::ResourceStore::Main().Exists(avatar))
            problems.push_back("MatchingPlayerConfig: no picture " + avatar);
    if (config.InitialAvatarIndex() < 0 || config.InitialAvatarIndex() >= int(config.OpponentAvatars().size()))
        problems.push_back("MatchingPlayerConfig: the initial avatar is not in the list");
    if (config.SearchDelayMax() < config.SearchDelayMin())
        problems.push_back("MatchingPlayerConfig: search bounds swapped");
    for (const char* key : {"matching_searching", "matching_found", "matching_go_battle", "profile_title",
                            "profile_save", "profile_cancel", "profile_name_invalid"})
        if (!HasText(key)) problems.push_back(std::string("MatchingPlayerConfig: no text ") + key);
}

std::vector<std::string> AgentDefinitionProblems(const std::string& file) {
    return ReadProblems<tsl::ordered_map<std::string, marlow::AgentConfig>>(file);
}

// An authored building: it validates, converts, and has its spawn on an exit, a spare exit for the rival and one boss
// room that is neither the spawn nor an exit. The roles are read from the document itself.
void ValidateAuthoredBuilding(const std::string& where, const marlow::NamedBuildingLayout& entry,
                              engine::json::View document, std::vector<std::string>& problems) {
    for (const std::string& message : entry.Layout.ValidateLayout(false))
        problems.push_back(where + ": " + message);
    const auto layout = entry.Layout.ToRuntime();
    if (!layout) {
        problems.push_back(where + ": cannot be played");
        return;
    }
    const std::vector<int32_t> exits = layout->GetExitRoomIds();
    if (exits.size() < 2) problems.push_back(where + ": needs an exit for the player and a spare one for the rival");
    engine::json::View spawn = document.Find("PlayerSpawnRooms");
    const bool spawnOnExit =
        spawn.IsArray() && spawn.Size() == 1 &&
        std::ranges::find(exits, static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1))) != exits.end();
    if (!spawnOnExit) problems.push_back(where + ": the spawn room must be one exit");
    // The boss waits in a deepest room that is no exit and holds no key, lock or survivor.
    std::set<int32_t> taken(exits.begin(), exits.end());
    for (const char* list : {"KeyRooms", "LockRooms", "RescueRooms"}) {
        engine::json::View rooms = document.Find(list);
        for (size_t i = 0; rooms.IsArray() && i < rooms.Size(); ++i)
            taken.insert(static_cast<int32_t>(rooms.At(i).Find("RoomId").Int().value_or(-1)));
    }
    std::map<int32_t, int> depth;
    if (spawnOnExit) {
        const marlow::RoomAdjacency graph = layout->BuildRoomAdjacencyForRoomGraphDepth();
        const auto start = static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1));
        std::vector<int32_t> open{start};
        depth[start] = 0;
        for (size_t next = 0; next < open.size(); ++next)
            for (int32_t room : graph.at(open[next]))
                if (depth.emplace(room, depth[open[next]] + 1).second) open.push_back(room);
    }
    int deepestFree = 0;
    for (const auto& [room, d] : depth)
        if (!taken.contains(room)) deepestFree = std::max(deepestFree, d);
    int bosses = 0;
    engine::json::View enemies = document.Find("EnemyConfigs");
    for (size_t i = 0; enemies.IsArray() && i < enemies.Size(); ++i) {
        engine::json::View boss = enemies.At(i).Find("IsBossRoom");
        if (!boss.Present() || !boss.Bool()) continue;
        ++bosses;
        const auto room = static_cast<int32_t>(enemies.At(i).Find("RoomId").Int().value_or(-1));
        if (taken.contains(room))
            problems.push_back(where + ": the boss room is an exit or a key, lock or rescue room");
        if (depth.contains(room) && depth.at(room) < deepestFree)
            problems.push_back(where + ": the boss room is not a deepest free room");
    }
    if (bosses != 1) problems.push_back(where + ": needs exactly one boss room");
}

// A side mode's building: it validates and converts; the blueprint farm's have a way out that is not the spawn, the
// gold farm's rooms at depth 1 and 2 and a deeper one for its boss.
void ValidateSideModeBuilding(const std::string& where, const marlow::NamedBuildingLayout& entry,
                              engine::json::View document, std::vector<std::string>& problems) {
    for (const std::string& message : entry.Layout.ValidateLayout(false))
        problems.push_back(where + ": " + message);
    const auto layout = entry.Layout.ToRuntime();
    if (!layout) {
        problems.push_back(where + ": cannot be played");
        return;
    }
    engine::json::View spawn = document.Find("PlayerSpawnRooms");
    if (!spawn.IsArray() || spawn.Size() != 1) {
        problems.push_back(where + ": needs one spawn room");
        return;
    }
    const auto start = static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1));
    const marlow::RoomAdjacency graph = layout->BuildRoomAdjacencyForRoomGraphDepth();
    std::map<int32_t, int> depth{{start, 0}};
    std::vector<int32_t> open{start};
    for (size_t next = 0; next < open.size(); ++next)
        for (int32_t room : graph.at(open[next]))
            if (depth.emplace(room, depth[open[next]] + 1).second) open.push_back(room);
    if (depth.size() != layout->Rooms().size()) problems.push_back(where + ": a room cannot be reached");
    if (entry.Layout.LayoutId == "SideMode_FarmGold") {
        std::set<int> depths;
        for (const auto& [room, d] : depth)
            depths.insert(d);
        if (!depths.contains(1) || !depths.contains(2) || *depths.rbegin() < 3)
            problems.push_back(where + ": needs rooms at depth 1 and 2 and a deeper one");
        return;
    }
    const std::vector<int32_t> exits = layout->GetExitRoomIds();
    if (exits.empty() || exits.front() == start) problems.push_back(where + ": needs a way out that is not the spawn");
}

std::vector<std::string> AuthoredBuildingProblems(const std::string& file) {
    std::vector<std::string> problems = ReadProblems<marlow::BuildingLayoutCatalogSO>(file);
    marlow::BuildingLayoutCatalogSO catalog;
    engine::json::Value document;
    const auto text = platform::ResourceStore::Main().ReadText(file);
    if (!text || !engine::json::Parse(*text, document, file) || !engine::json::Populate(catalog, document.Read(), file))
        return problems;
    engine::json::View layouts = document.Read().Find("layouts");
    std::map<std::string, engine::json::View> ids;
    for (size_t i = 0; i < catalog.layouts.size(); ++i) {
        if (!catalog.layouts[i]) continue;
        ids.emplace(catalog.layouts[i]->Layout.LayoutId, layouts.At(i).Find("Layout"));
        if (catalog.layouts[i]->Layout.LayoutId.starts_with("SideMode_"))
            ValidateSideModeBuilding(catalog.layouts[i]->Name, *catalog.layouts[i], layouts.At(i).Find("Layout"),
                                     problems);
        else
            ValidateAuthoredBuilding(catalog.layouts[i]->Name, *catalog.layouts[i], layouts.At(i).Find("Layout"),
                                     problems);
    }
    // Every level that names an authored building finds it, and each chapter plays at least three.
    marlow::CampaignConfig campaign;
    const auto campaignText = platform::ResourceStore::Main().ReadText("Configs/CampaignConfig.json");
    if (!campaignText || !engine::json::Populate(campaign, *campaignText, "Configs/CampaignConfig.json"))
        return problems;
    // Event and heal rooms exist only where an authored building lists them: each chapter's hold every kind.
    const std::vector<std::string> kinds = {"HealRooms",        "RescueRooms",     "KeyRooms",     "LockRooms",
                                            "NoEncounterRooms", "LootConfigs",     "MerchantRoom", "FreeSkillRoom",
                                            "TradeOffRoom",     "WeaponStoreRoom", "GiftRoom"};
    for (const auto& [chapterId, chapter] : campaign.Chapters) {
        int authored = 0;
        std::set<std::string> held;
        for (const auto& [key, level] : chapter.Levels) {
            if (!level.UsesFixedBuildingLayout()) continue;
            ++authored;
            auto found = ids.find(level.BuildingLayoutId);
            if (found == ids.end()) {
                problems.push_back(chapterId + " level " + key + ": no authored building " + level.BuildingLayoutId);
                continue;
            }
            for (const std::string& kind : kinds)
                if (found->second.Find(kind).IsArray() && found->second.Find(kind).Size() > 0) held.insert(kind);
            engine::json::View events = found->second.Find("EventRooms");
            for (size_t i = 0; events.IsArray() && i < events.Size(); ++i)
                held.insert(std::string(events.At(i).Find("Type").String()));
        }
        if (authored < 3) problems.push_back(chapterId + ": fewer than three authored buildings");
        for (const std::string& kind : kinds)
            if (!held.contains(kind)) problems.push_back(chapterId + ": no authored building holds " + kind);
    }
    // An unlocked mechanic is on in every level the player plays from then on, earlier ones replayed included, so
    // the table may open an event room only if every level's building holds one.
    for (const char* kind : {"MerchantRoom", "FreeSkillRoom", "TradeOffRoom", "WeaponStoreRoom", "GiftRoom"}) {
        if (!campaign.IsSpecialRoomMechanicUnlocked(kind, campaign.GetTotalLevelCount())) continue;
        for (const auto& [chapterId, chapter] : campaign.Chapters)
            for (const auto& [key, level] : chapter.Levels) {
                auto found = level.UsesFixedBuildingLayout() ? ids.find(level.BuildingLayoutId) : ids.end();
                engine::json::View events =
                    found == ids.end() ? engine::json::View() : found->second.Find("EventRooms");
                bool holds = false;
                for (size_t i = 0; events.IsArray() && i < events.Size(); ++i)
                    holds = holds || events.At(i).Find("Type").String() == kind;
                if (!holds)
                    problems.push_back(chapterId + " level " + key + ": " + kind +
                                       " is unlocked but its building holds none");
            }
    }
    if (campaign.TutorialLevel && campaign.TutorialLevel->UsesFixedBuildingLayout()) {
        std::shared_ptr<const marlow::NamedBuildingLayout> tutorial;
        marlow::BuildingLayoutCatalogSO::ResetCache();
        if (!marlow::BuildingLayoutCatalogSO::TryGetLayout(campaign.TutorialLevel->BuildingLayoutId, tutorial))
            problems.push_back("the tutorial level's building " + campaign.TutorialLevel->BuildingLayoutId +
                               " is not shipped");
    }
    return problems;
}

std::vector<ShippedDocument> ShippedDocumentFiles();

// The deepest room a shipped building can have; every depth up to it must find loot and enemies.
constexpr int DeepestRoomDepth = 40;

void ValidateRoomRewards(const std::string& file, const marlow::RoomRewardMergedConfig& config,
                         std::vector<std::string>& problems) {
    if (config.countBands.empty()) problems.push_back(file + ": no countBands");
    if (config.battleExpByHpLoss.empty()) problems.push_back(file + ": no battleExpByHpLoss");
    for (const auto& entry : config.pool) {
        const std::string code = entry.codeReward.value_or("");
        auto type = engine::ParseEnum<marlow::RewardType>(entry.rewardType.value_or(""));
        if (!type) problems.push_back(file + ": pool entry '" + code + "' has no reward type");
        if (entry.minDistance > entry.maxDistance)
            problems.push_back(file + ": pool entry '" + code + "' has an empty depth window");
        if (type == marlow::RewardType::Resource && !engine::ParseEnum<marlow::GameResourceType>(code))
            problems.push_back(file + ": '" + code + "' is not a resource");
        // A run pays out only the collectables in its bag: a room's coins or gems would count on the battle screen
        // and never reach the player.
        if (type == marlow::RewardType::Resource && (code == "Coin" || code == "Gem"))
            problems.push_back(file + ": '" + code + "' in a room is never paid; use a collectable bag item");
        // A pickable is a bag item base id (its tier is the reward's level) or a slot of the run's weapons. The check
        // starts once the bag's definitions ship.
        marlow::BattleBagItemSO::EnsureCache();
        const bool bagShips = marlow::BattleBagItemSO::GetFromID("RoomKey") != nullptr;
        const bool weaponSlot = code == "Weapon_1" || code == "Weapon_2" || code == "Weapon_3";
        if (bagShips && type == marlow::RewardType::Pickable && !weaponSlot &&
            !marlow::BattleBagItemSO::GetFromID(code + "_1"))
            problems.push_back(file + ": '" + code + "' is not a bag item");
        if (!entry.weightlevel ||
            std::none_of(entry.weightlevel->begin(), entry.weightlevel->end(), [](float weight) { return weight > 0; }))
            problems.push_back(file + ": pool entry '" + code + "' has no positive level weight");
    }
    for (int depth = 1; depth <= DeepestRoomDepth; ++depth)
        if (std::none_of(config.pool.begin(), config.pool.end(),
                         [&](const auto& entry) { return entry.IsEligibleAt(depth); }))
            problems.push_back(file + ": no loot at depth " + std::to_string(depth));
}

// The enemy unit ids the pools may name: three kinds per theme and the boss (docs/content.md).
const std::set<std::string>& EnemyUnitIds() {
    static const std::set<std::string> ids = [] {
        std::set<std::string> names{"Enemy_Boss"};
        const std::vector<std::pair<std::string, std::vector<std::string>>> themes{
            {"Apartment", {"Rat", "Roach", "Blob"}},
            {"Hospital", {"Germ", "Mummy", "Skeleton"}},
            {"Office", {"Gremlin", "Ghost", "Shredder"}},
            {"PoliceStation", {"Thug", "Drone", "Brute"}},
            {"School", {"Slime", "Goblin", "Bully"}}};
        for (const auto& [theme, kinds] : themes)
            for (const auto& kind : kinds)
                names.insert("Enemy_" + theme + "_" + kind);
        return names;
    }();
    return ids;
}

void ValidateEnemyPool(const std::string& file, const marlow::PoolGenEnemyConfig& config,
                       std::vector<std::string>& problems) {
    if (marlow::ConfigManager::AgnetConfigs().empty()) marlow::ConfigManager::Instance().ReadLocalConfigs();
    // A generated building's spawn room keeps its rolled enemies, so none may stand there.
    if (config.RateSpawnEnemy.empty() || config.RateSpawnEnemy.front() != 0)
        problems.push_back(file + ": RateSpawnEnemy must start with 0");
    for (const auto& group : config.listGenEnemy)
        for (const auto& enemy : group.listEnemy)
            if (!EnemyUnitIds().contains(enemy.nameID))
                problems.push_back(file + ": unknown enemy unit '" + enemy.nameID + "'");
            else if (!marlow::AgentConfigExtension::GetAgentConfig(enemy.nameID))
                problems.push_back(file + ": no agent configuration for '" + enemy.nameID + "'");
    for (int depth = 0; depth <= DeepestRoomDepth; ++depth)
        if (std::none_of(config.listGenEnemy.begin(), config.listGenEnemy.end(),
                         [&](const auto& group) { return group.weight > 0 && group.HoldsDepth(depth); }))
            problems.push_back(file + ": no enemy group at depth " + std::to_string(depth));
}

// One row for each document of a folder of tuning documents.
template <class T>
void AddFolderRows(std::vector<ShippedDocument>& rows, const std::string& folder,
                   void (*validate)(const std::string&, const T&, std::vector<std::string>&)) {
    const auto files = platform::ResourceStore::Main().List(folder, {".json"});
    if (files.empty()) rows.push_back({folder, [](const std::string& file) { return std::vector{file + ": empty"}; }});
    for (const std::string& file : files)
        rows.push_back({file, [validate](const std::string& path) {
                            return ReadProblems<T>(path, [&](const T& record, std::vector<std::string>& problems) {
                                validate(path, record, problems);
                            });
                        }});
}

// Every theme has its rooms in all three palettes and spans, its furniture and doorways, and every template it names
// is registered; heal-room visuals come in four (none, left, right and both sides with an elevator).
void ValidateThemes(const marlow::DictEnvironmentBuildingTheme& themes, bool aboveGround,
                    std::vector<std::string>& problems) {
    marlow::RegisterMapTemplates();
    for (const auto& entry : engine::EnumEntries<marlow::ThemeType>()) {
        auto it = themes.find(entry.Value);
        if (it == themes.end() || !it->second) {
            problems.push_back("no theme " + std::string(entry.Name));
            continue;
        }
        const marlow::EnvironmentBuildingThemeData& theme = *it->second;
        const std::pair<const char*, const std::vector<std::string>*> lists[] = {
            {"RoomPrefabsSpan2", &theme.RoomPrefabsSpan2},
            {"RoomPrefabsSpan3", &theme.RoomPrefabsSpan3},
            {"RoomPrefabsSpan4", &theme.RoomPrefabsSpan4},
            {"DecorationPrefabs1x", &theme.DecorationPrefabs1x},
            {"DecorationPrefabs2x", &theme.DecorationPrefabs2x},
            {"GateHorizontalLeftPrefabs", &theme.GateHorizontalLeftPrefabs},
            {"GateHorizontalRightPrefabs", &theme.GateHorizontalRightPrefabs},
            {"ExistDoorLeftPrefabs", &theme.ExistDoorLeftPrefabs},
            {"ExistDoorRightPrefabs", &theme.ExistDoorRightPrefabs},
            {"HealRoomVisualVariants", &theme.HealRoomVisualVariants}};
        for (auto [name, list] : lists) {
            const bool heal = std::string_view(name) == "HealRoomVisualVariants";
            const size_t want = heal ? (aboveGround ? 4 : 0) : std::string_view(name).starts_with("Decoration") ? 1 : 3;
            if (heal ? list->size() != want : list->size() < want)
                problems.push_back(std::string(entry.Name) + "." + name + " has " + std::to_string(list->size()));
            for (const std::string& path : *list)
                if (!engine::World::HasTemplate(path)) problems.push_back(std::string(entry.Name) + ": no " + path);
        }
        if (!engine::World::HasTemplate(theme.ElevatorPrefab))
            problems.push_back(std::string(entry.Name) + ": no elevator " + theme.ElevatorPrefab);
    }
}

std::vector<ShippedDocument> ShippedDocuments() {
    std::vector<ShippedDocument> rows = ShippedDocumentFiles();
    AddFolderRows<marlow::RoomRewardMergedConfig>(rows, "Configs/RoomGenerator/GenRewards", ValidateRoomRewards);
    AddFolderRows<marlow::PoolGenEnemyConfig>(rows, "Configs/RoomGenerator/GenEnemys", ValidateEnemyPool);
    return rows;
}

std::vector<ShippedDocument> ShippedDocumentFiles() {
    return {
        {"Configs/GameConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::GameConfig>(file, ValidateGameConfig); }},
        {"SpriteStoreConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::SpriteStoreConfig>(file, ValidateSpriteStore); }},
        {"RemoteConfigVersionConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::RemoteConfigVersionConfig>(
                 file, [](const marlow::RemoteConfigVersionConfig& config, std::vector<std::string>& problems) {
                     if (config.version < 1) problems.push_back("RemoteConfigVersionConfig: version below 1");
                 });
         }},
        {"Configs/ItemConfig/ResourceItems.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ResourceItemsConfig>(file, ValidateResourceItems);
         }},
        {"Configs/ItemConfig/EquipmentItems.json",
         [](const std::string& file) {
             return ReadProblems<marlow::GearItemsFileConfig>(file, ValidateEquipmentItems);
         }},
        {"Configs/EnergyConfig.json", [](const std::string& file) { return ReadProblems<marlow::EnergyConfig>(file); }},
        {"Configs/MissionConfigs.json",
         [](const std::string& file) {
             return ReadProblems<tsl::ordered_map<std::string, marlow::MissionConfig>>(
                 file, [](const auto& missions, std::vector<std::string>& problems) {
                     for (const auto& [id, mission] : missions) {
                         if (mission.MissionID != id)
                             problems.push_back("MissionConfigs: " + id + ": MissionID differs");
                         if (mission.MissionInfors.empty()) problems.push_back("MissionConfigs: " + id + ": no tiers");
                         std::string item;
                         if (marlow::MissionConfig::TryGetEarnItemBaseId(mission.TriggerID, item) &&
                             !marlow::BattleBagItemSO::GetFromID(item + "_1"))
                             problems.push_back("MissionConfigs: " + id + ": no bag item " + item);
                     }
                 });
         }},
        {"Configs/MissionRankConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::MissionRankConfig>(
                 file, [](const marlow::MissionRankConfig& config, std::vector<std::string>& problems) {
                     auto missions =
                         marlow::ConfigHelpers<marlow::ConfigDict<marlow::MissionConfig>>::ReadConfig("MissionConfigs");
                     std::vector<std::string> below;
                     for (const auto& [tier, codes] : config.PoolMissionRanks) {
                         for (const std::string& code : codes) {
                             marlow::MissionData data;
                             const bool parsed = marlow::MissionManager::CreatMissionData(code, data);
                             const auto found = missions ? missions->find(data.MissionID) : decltype(missions->end()){};
                             if (!parsed || !missions || found == missions->end() || data.CurrentLevel < 0 ||
                                 data.CurrentLevel >= static_cast<int>(found->second->MissionInfors.size()))
                                 problems.push_back("MissionRankConfig: " + code + " names no mission tier");
                         }
                         for (const std::string& code : below)
                             if (std::ranges::find(codes, code) == codes.end())
                                 problems.push_back("MissionRankConfig: " + engine::EnumName(tier) + " drops " + code);
                         below = codes;
                     }
                 });
         }},
        {"Configs/LeaderBoardConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::LeaderBoardConfig>(
                 file, [](const marlow::LeaderBoardConfig& config, std::vector<std::string>& problems) {
                     if (config.DefaultUsers.size() < 100)
                         problems.push_back("LeaderBoardConfig: fewer than 100 users");
                     for (const auto& user : config.DefaultUsers)
                         if (user.Name.empty() || user.RankPoint < 0 || user.AvatarId < 0 ||
                             user.AvatarId >= marlow::MatchingPlayerModule::GetOpponentAvatarCount())
                             problems.push_back("LeaderBoardConfig: a user without name, points or avatar");
                 });
         }},
        {"Configs/CollectionConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::CollectionConfig>(
                 file, [](const marlow::CollectionConfig& config, std::vector<std::string>& problems) {
                     for (const auto* list : {&config.Weapons, &config.Valuables, &config.PassiveGears})
                         for (const auto& entry : *list) {
                             for (int tier = 1; tier <= marlow::CollectionConfig::TierCount; ++tier)
                                 if (!marlow::BattleBagItemSO::GetFromID(entry.CodeName + "_" + std::to_string(tier)))
                                     problems.push_back("CollectionConfig: no bag item " + entry.CodeName + "_" +
                                                        std::to_string(tier));
                             if (!platform::ResourceStore::Main().ReadText("ui/collection/footprints/" +
                                                                           entry.CodeName + ".svg"))
                                 problems.push_back("CollectionConfig: no footprint picture for " + entry.CodeName);
                         }
                 });
         }},
        // A quick patrol channel is paid the way its type says, whatever its key.
        {"Configs/AfkConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::AfkConfig>(
                 file, [&file](const marlow::AfkConfig& config, std::vector<std::string>& problems) {
                     for (const auto& [key, type] : {std::pair{"Ads", marlow::AfkQuickClaimType::Ads},
                                                     std::pair{"Energy", marlow::AfkQuickClaimType::Energy}}) {
                         auto found = config.QuickChannels.find(key);
                         if (found == config.QuickChannels.end() || found->second.ClaimType != type)
                             problems.push_back(file + ": the quick channel " + key + " is missing or paid otherwise");
                     }
                     for (const marlow::AfkFixedResource& row : config.Resources)
                         if (!row.IsConfigured()) problems.push_back(file + ": a rate row that pays nothing");
                 });
         }},
        // Both cards, written as the game reads them: normalising changes nothing.
        {"Configs/PremiumCardConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::PremiumCardConfig>(
                 file, [&file](const marlow::PremiumCardConfig& config, std::vector<std::string>& problems) {
                     for (marlow::PremiumCardType type : marlow::AllPremiumCards)
                         if (!config.Get(type)) problems.push_back(file + ": no " + engine::EnumName(type) + " card");
                     marlow::PremiumCardConfig normal = config;
                     normal.NormalizeAfterLoad();
                     if (!(engine::json::ToValue(normal) == engine::json::ToValue(config)))
                         problems.push_back(file + ": a card of less than one day");
                 });
         }},
        {"Configs/RealtimeMapAIConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::RealtimeMapAIConfig>(
                 file, [](const marlow::RealtimeMapAIConfig& c, std::vector<std::string>& problems) {
                     for (auto [low, high] : {std::pair{c.playerThinkingTimeMin, c.playerThinkingTimeMax},
                                              {c.bossThinkingTimeMin, c.bossThinkingTimeMax},
                                              {c.battleTimeMin, c.battleTimeMax},
                                              {c.bossBattleTimeMin, c.bossBattleTimeMax}})
                         if (!(low > 0 && low <= high))
                             problems.push_back("RealtimeMapAIConfig: a time range is empty or not positive");
                 });
         }},
        {"Configs/CampaignConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::CampaignConfig>(file, ValidateCampaign); }},
        {"Configs/WeaponInventoryConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::WeaponInventoryConfig>(file, ValidateWeaponInventory);
         }},
        {"Configs/BuildingLayoutCatalog.json", AuthoredBuildingProblems},
        {"Configs/TutorialFirstPlayBuildingConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::TutorialFirstPlayBuildingConfig>(
                 file, [](const marlow::TutorialFirstPlayBuildingConfig& config, std::vector<std::string>& problems) {
                     if (!config.FixedLayout) problems.push_back("TutorialFirstPlayBuildingConfig: no fixed layout");
                 });
         }},
        {"Configs/StatTalentsConfigs.json",
         [](const std::string& file) { return ReadProblems<marlow::TalentsStatConfigs>(file, ValidateTalentTrees); }},
        {"SoundDataAsset.json",
         [](const std::string& file) { return ReadProblems<marlow::SoundDataAsset>(file, ValidateSoundData); }},
        {"SettingConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::SettingConfig>(file, ValidateSettingConfig); }},
        {"Configs/WeaponCombatProfile.json",
         [](const std::string& file) {
             return ReadProblems<marlow::WeaponCombatProfiles>(
                 file, [](const marlow::WeaponCombatProfiles& profiles, std::vector<std::string>& problems) {
                     for (const std::string& id : WeaponInventoryIds)
                         if (!profiles.contains(id)) problems.push_back("WeaponCombatProfile: no profile for " + id);
                 });
         }},
        {"Configs/WeaponSkillConfig.json", WeaponSkillProblems},
        {"Configs/WeaponActionAnimation/Shoot.json", WeaponAnimationProblems(marlow::WeaponAttackAnimationType::Shoot)},
        {"Configs/WeaponActionAnimation/MeleeThrust.json",
         WeaponAnimationProblems(marlow::WeaponAttackAnimationType::MeleeThrust)},
        {"Configs/WeaponActionAnimation/MeleeOverheadSwing.json",
         WeaponAnimationProblems(marlow::WeaponAttackAnimationType::MeleeOverheadSwing)},
        {"Configs/WeaponActionAnimation/MeleeOverheadSwingExtended.json",
         WeaponAnimationProblems(marlow::WeaponAttackAnimationType::MeleeOverheadSwingExtended)},
        {"Localization/LocalizationSettings.json",
         [](const std::string& file) { return ReadProblems<marlow::LocalizationSettingsSO>(file); }},
        // The units' ids, pictures and figures are checked by the shipped-units test.
        {"UnitLoaderSO.json", [](const std::string& file) { return ReadProblems<marlow::UnitLoaderSO>(file); }},
        {"Configs/AgentConfig/Heroes.json", AgentDefinitionProblems},
        {"Configs/AgentConfig/Enemies.json", AgentDefinitionProblems},
        {"Configs/AgentConfig/Bosses.json", AgentDefinitionProblems},
        {"Configs/BattleBagUpgradeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::BattleBagUpgradeConfig>(
                 file, [](const marlow::BattleBagUpgradeConfig& config, std::vector<std::string>& problems) {
                     if (config.Upgrades.empty()) problems.push_back("BattleBagUpgradeConfig: no tiers");
                     for (const auto& tier : config.Upgrades)
                         if (tier.SlotsToUnlock < 1)
                             problems.push_back("BattleBagUpgradeConfig: a tier unlocks nothing");
                 });
         }},
        {"Configs/BattleBagCraftConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::BattleBagCraftConfig>(
                 file, [](const marlow::BattleBagCraftConfig& config, std::vector<std::string>& problems) {
                     if (config.RecycleCosts.empty()) problems.push_back("BattleBagCraftConfig: no costs");
                 });
         }},
        {"BattleBag/BattleBagDragFeel.json",
         [](const std::string& file) {
             return ReadProblems<marlow::BattleBagDragFeelSO>(
                 file, [](const marlow::BattleBagDragFeelSO& feel, std::vector<std::string>& problems) {
                     engine::tween::Ease ease;
                     for (const std::string* name : {&feel.dragFollowEase, &feel.dragReturnEase})
                         if (!engine::tween::ParseEase(name->c_str(), ease))
                             problems.push_back("BattleBagDragFeel: unknown ease " + *name);
                 });
         }},
        {"Configs/MatchingPlayerConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::MatchingPlayerConfig>(file, ValidateMatching); }},
        {"BattleBag/RunEndBagPresentation.json",
         [](const std::string& file) { return ReadProblems<marlow::RunEndBagPresentationSO>(file); }},
        {"BattleCameraConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::BattleCameraConfig>(file); }},
        {"HpBarDelayedFillConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::HpBarDelayedFillConfig>(file); }},
        {"Configs/BuildingTimeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::BuildingTimeConfig>(file, [](const marlow::BuildingTimeConfig& config,
                                                                      std::vector<std::string>& problems) {
                 // The clock reads a time of day: a run starts on a real hour and each room moves it forward.
                 if (config.EntryHour < 0 || config.EntryHour > 23 || config.EntryMinute < 0 || config.EntryMinute > 59)
                     problems.push_back("BuildingTimeConfig: the entry time is not a time of day");
                 if (config.MinutesPerTimeUnit <= 0)
                     problems.push_back("BuildingTimeConfig: a room must move the clock forward");
             });
         }},
        {"EnvironmentBuildingConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::EnvironmentBuildingConfig>(
                 file, [](const marlow::EnvironmentBuildingConfig& config, std::vector<std::string>& problems) {
                     ValidateThemes(config.themes, true, problems);
                 });
         }},
        {"EnvironmentParkingThemeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::EnvironmentParkingThemeConfig>(
                 file, [](const marlow::EnvironmentParkingThemeConfig& config, std::vector<std::string>& problems) {
                     ValidateThemes(config.themes, false, problems);
                 });
         }},
        {"Configs/BuildingTimeConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::BuildingTimeConfig>(file); }},
        // The power-ups have their own content test beside the roguelike tests.
        {"Configs/PowerUpConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::ConfigDict<marlow::PowerUpConfig>>(file); }},
        {"Configs/LevelInBattleConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::LevelInBattleConfig>(file); }},
        {"Configs/RoguelikeTierConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::RoguelikeTierConfig>(file); }},
        // Its ranges are written as the game reads them: normalising changes nothing.
        {"Configs/MysteryBoxConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::MysteryBoxConfig>(
                 file, [&file](const marlow::MysteryBoxConfig& config, std::vector<std::string>& problems) {
                     marlow::MysteryBoxConfig normal = config;
                     normal.NormalizeAfterLoad();
                     if (!(engine::json::ToValue(normal) == engine::json::ToValue(config)))
                         problems.push_back(file + ": a range out of order or a chance outside 0..1");
                 });
         }},
        // Its authoring rules are checked in chest_content_test.cpp.
        {"Configs/ChestConfigs.json",
         [](const std::string& file) { return ReadProblems<marlow::ChestConfigTable>(file); }},
        // The shop: its chest offers, its prices and the pairing of its limited packs with their reset ids.
        {"Configs/ShopConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ShopConfig>(
                 file, [&file](const marlow::ShopConfig& shop, std::vector<std::string>& problems) {
                     for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
                              {"ChestSilvel", 1}, {"ChestGold", 1}, {"ChestBaner_1_x1", 1}, {"ChestBaner_1_x10", 10}}) {
                         const auto entry = shop.Find(name);
                         const marlow::RewardData* first = entry ? entry->FirstReward() : nullptr;
                         if (!first || first->RewardType != marlow::RewardType::Chest || first->RewardValue != value)
                             problems.push_back(file + ": " + name + " needs a Chest reward first, " +
                                                std::to_string(value) + " of it");
                     }
                     for (const auto* list : {&shop.listPacksSale, &shop.listItemGem, &shop.listItemGold})
                         for (const auto& entry : *list)
                             if (!entry || entry->PriceType == marlow::DataShopItem::PriceTypeEnum::Direct)
                                 problems.push_back(file + ": " + (entry ? entry->ItemName : std::string("null")) +
                                                    " is given away: price it in gems or ads");
                     marlow::ShopResetConfig resets;
                     if (auto text = platform::ResourceStore::Main().ReadText("Configs/ShopResetConfig.json"))
                         (void)engine::json::Populate(resets, *text);
                     const auto ids = [&resets](std::string_view prefix) {
                         std::vector<std::string> found;
                         for (const auto& [id, pack] : resets.ResetPacks)
                             if (id.starts_with(prefix)) found.push_back(id);
                         return found;
                     };
                     for (const auto& [list, prefix] :
                          {std::pair{&shop.listPacksDaily, "Daily"}, std::pair{&shop.listPacksWeekly, "Weekly"},
                           std::pair{&shop.listPacksMonthly, "Monthly"}}) {
                         const std::vector<std::string> packs = ids(prefix);
                         for (size_t n = 0; n < list->size(); ++n) {
                             const auto& entry = (*list)[n];
                             const bool paired = entry && n < packs.size() &&
                                                 std::ranges::any_of(
                                                     entry->Rewards,
                                                     [&](const auto& reward) {
                                                         return reward &&
                                                                reward->RewardType == marlow::RewardType::ShopDaily &&
                                                                reward->CodeReward == packs[n];
                                                     });
                             if (!paired)
                                 problems.push_back(file + ": " + prefix + " entry " + std::to_string(n) +
                                                    " does not sell the pack of the same place");
                         }
                     }
                 });
         }},
        {"Configs/ShopResetConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ShopResetConfig>(file, [&file](const marlow::ShopResetConfig& config,
                                                                        std::vector<std::string>& problems) {
                 for (const auto& [id, pack] : config.ResetPacks)
                     if (!pack || !(id.starts_with("Daily") || id.starts_with("Weekly") || id.starts_with("Monthly")) ||
                         pack->numberPackMax < 1)
                         problems.push_back(file + ": " + id + " never resets or can never be bought");
             });
         }},
        {"Configs/ShopFreeDailyConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ShopFreeDailyConfig>(
                 file, [&file](const marlow::ShopFreeDailyConfig& config, std::vector<std::string>& problems) {
                     marlow::ShopFreeDailyConfig normal = config;
                     normal.NormalizeAfterLoad();
                     if (!(engine::json::ToValue(normal) == engine::json::ToValue(config)))
                         problems.push_back(file + ": a negative amount or count");
                 });
         }},
        // The offers' authoring rules are checked in offers_content_test.cpp.
        {"Configs/ChapterRewardConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::ChapterRewardConfig>(file); }},
        {"Configs/ChapterPackConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::ChapterPackConfig>(file); }},
        {"Configs/StarterPackConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::StarterPackConfig>(file); }},
        // The lessons' authoring rules are checked in tutorial_content_test.cpp.
        {"Configs/TutorialFlagsConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::TutorialFlagsConfig>(file); }},
        {"Configs/TutorialControllersConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::TutorialControllersConfigSO>(file); }},
        // The side modes: both modes with stages and texts, a ticket with its item for each, and every blueprint
        // farm stage on a building of the catalogue.
        {"Configs/SideModeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ConfigDict<marlow::SideModeConfig>>(
                 file,
                 [&file](const marlow::ConfigDict<marlow::SideModeConfig>& modes, std::vector<std::string>& problems) {
                     marlow::LocalizationManager::Instance().Load();
                     for (const char* code : {"VedidazuvUvuvi", "DivuRavi"}) {
                         auto found = modes.find(code);
                         if (found == modes.end() || !found->second) {
                             problems.push_back(file + ": no mode " + code);
                             continue;
                         }
                         marlow::SideModeConfig mode = *found->second;
                         mode.NormalizeAfterLoad();
                         if (mode.StageCount() < 1) problems.push_back(file + ": " + code + " has no stage");
                         if (!mode.GetIgnoredStageKeys().empty())
                             problems.push_back(file + ": " + code + " has stage keys no lookup reaches");
                         for (const std::string& key : {mode.Description, mode.StartDescription})
                             if (!HasText(key)) problems.push_back(file + ": no text " + key);
                     }
                 });
         }},
        {"Configs/SideModeTicketConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ConfigDict<marlow::SideModeTicketConfig>>(
                 file, [&file](const marlow::ConfigDict<marlow::SideModeTicketConfig>& tickets,
                               std::vector<std::string>& problems) {
                     for (const auto& [code, ticket] : tickets)
                         if (!ticket || ticket->DailyAmount < 1)
                             problems.push_back(file + ": " + code + " refills nothing a day");
                     const auto items = ReadProblems<marlow::ConfigDict<marlow::ItemConfig>>(
                         "Configs/ItemConfig/ResourceItems.json",
                         [&](const marlow::ConfigDict<marlow::ItemConfig>& registry, std::vector<std::string>&) {
                             for (const auto& [code, ticket] : tickets)
                                 if (!registry.contains(code)) problems.push_back(file + ": " + code + " is no item");
                         });
                     (void)items;
                 });
         }},
        {"Configs/SideModeFarmBPConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::SideModeFarmBPConfig>(
                 file, [&file](const marlow::SideModeFarmBPConfig& config, std::vector<std::string>& problems) {
                     if (config.Stages.size() < 10) problems.push_back(file + ": fewer than ten stages");
                     marlow::BuildingLayoutCatalogSO::ResetCache();
                     for (const auto& stage : config.Stages) {
                         std::shared_ptr<const marlow::NamedBuildingLayout> layout;
                         if (!stage || !marlow::BuildingLayoutCatalogSO::TryGetLayout(stage->LayoutId, layout))
                             problems.push_back(file + ": a stage's building is not in the catalogue");
                         else if (stage->Dangers.empty())
                             problems.push_back(file + ": " + stage->LayoutId + " stage without a danger");
                     }
                 });
         }},
        {"Configs/SideModeFarmGoldConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::SideModeFarmGoldConfig>(file); }},
    };
}

TEST(Content, EveryShippedDocumentReadsCleanly) {
    for (const ShippedDocument& document : ShippedDocuments()) {
        for (const std::string& problem : document.Problems(document.File))
            ADD_FAILURE() << problem;
    }
}

TEST(Content, EveryTuningDocumentIsChecked) {
    std::set<std::string> checked;
    for (const ShippedDocument& document : ShippedDocuments())
        checked.insert(document.File);
    for (const std::string& file : platform::ResourceStore::Main().List("Configs", {".json"}))
        EXPECT_TRUE(checked.contains(file)) << file << " ships without a row in the content test";
}

TEST(Content, TheGameLoadsItsDocumentsWithoutAWarning) {
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    for (const auto& entry : engine::Log::History())
        EXPECT_EQ(entry.Level, engine::LogLevel::Info) << entry.Message;
    EXPECT_NE(marlow::ConfigManager::GameConfig(), nullptr);
}

} // namespace
