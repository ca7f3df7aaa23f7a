// Every document the game ships: it reads into its record without an error, a warning or a member the record does
// not know, it passes its record's own checks, and every folder of tuning documents is listed here or, for the
// campaign's documents, in campaign_documents.cpp. A later feature that ships a document adds a row to
// ShippedDocumentFiles() or CampaignDocuments() (and its ids, codes, pictures and text keys are checked by a test of
// its own).
#include <gtest/gtest.h>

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
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "combat/anim/weapon_attack_animation_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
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
#include "items/reward_data.h"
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
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/building_clock.h"
#include "run/view/hp_bar_delayed_fill_config.h"
#include "tutorial/tutorial_controllers_config.h"
#include "tutorial/tutorial_flags_config.h"
#include "ui/sprites/sprite_store_config.h"

#include "content_checks.h"

namespace {

using testsupport::FindUnknownMembers;
using testsupport::HasText;
using testsupport::Lower;
using testsupport::ReadProblems;
using testsupport::ShippedDocument;

// An attack animation asset of its kind, with every member known.
std::function<std::vector<std::string>(const std::string&)>
WeaponAnimationProblems(marlow::WeaponAttackAnimationType kind) {
    // The kind is captured by value because the returned function is stored in a row of the table
    // and runs long after this function's parameter has gone.
    return [kind](const std::string& file) {
        // The four animation documents share this one record type, so reading without a problem
        // does not show that a file holds the right motion; the check passed in here does.
        return ReadProblems<marlow::WeaponActionAnimationSO>(
            file, [kind, file](const marlow::WeaponActionAnimationSO& asset, std::vector<std::string>& problems) {
                // For example, the row of Shoot.json passes Shoot; if that file's asset answers
                // MeleeThrust, the row reports the wrong kind even though the document itself
                // reads well.
                if (asset.AnimationType() != kind) problems.push_back(file + ": the wrong animation kind");
            });
    };
}

// The weapon inventory ids that the bag, the campaign and the shop name: each has a combat profile.
const std::vector<std::string> WeaponInventoryIds = {"Handgun", "Revolver", "Rifle", "Shotgun",
                                                     "Knife",   "Machete",  "Bat",   "SMG"};

// Each skill entry reads into the class its SkillType picks, with nothing skipped and no unknown member.
std::vector<std::string> WeaponSkillProblems(const std::string& file) {
    // The entries of this document belong to different classes, so one ReadProblems call for one
    // record type does not fit. The text is read twice instead: once as plain JSON, and once by
    // the game's own deserializer, and the two results are then compared entry by entry.
    std::vector<std::string> problems;
    auto text = platform::ResourceStore::Main().ReadText(file);
    // A missing file ends the check with a single problem, since there is no text for the steps
    // below to work on.
    if (!text) return {file + ": missing"};
    engine::json::Value document;
    // Text that is not valid JSON returns the parser's errors at once, so the comparison below
    // starts from a parsed document.
    if (auto status = engine::json::Parse(*text, document, file); !status) return status.Errors();
    const marlow::WeaponSkillConfigs skills = marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(*text);
    // The deserializer hands back only the skills it made, so a shorter result is the sign that an
    // entry was dropped. With six entries in the file and five skills read, one problem is added;
    // it gives the file, not the id of the lost entry.
    if (skills.size() != document.Read().Size()) problems.push_back(file + ": an entry did not read");
    for (const auto& [id, skill] : skills) {
        // The map holds skills through a base pointer, and writing one back has to go through its
        // concrete class to include that class's own members. The last branch takes whatever the
        // first two did not match as a SingleTargetSkillConfig, so a new skill class needs its own
        // branch ahead of it.
        engine::json::Value written;
        if (auto* burst = dynamic_cast<const marlow::BurstRandomSkillConfig*>(skill.get()))
            written = engine::json::ToValue(*burst);
        else if (auto* splash = dynamic_cast<const marlow::SplashAdjacentSkillConfig*>(skill.get()))
            written = engine::json::ToValue(*splash);
        else
            written = engine::json::ToValue(*dynamic_cast<const marlow::SingleTargetSkillConfig*>(skill.get()));
        // The skill written back carries the members its class has, so a member that stands in the
        // file's entry but not in the written one is unknown to that class. The id is passed as
        // the prefix to show which skill a reported member belongs to.
        std::vector<std::string> unknown;
        FindUnknownMembers(document.Read().Find(id), written.Read(), id + ".", unknown);
        // The helper's findings are collected apart first, so that the file name and the reason
        // can be put around each one.
        for (const auto& member : unknown)
            problems.push_back(file + ": " + member + ": not a member of the skill");
    }
    // An empty list means that the document passed; this holds for the function of each row in the
    // table.
    return problems;
}

// Every picture the sprite store names is shipped.
void ValidateSpriteStore(const marlow::SpriteStoreConfig& store, std::vector<std::string>& problems) {
    // An empty picture name passes: a record may leave a picture out, but one that it names has to
    // be in the resource store.
    auto check = [&](const std::string& where, const std::string& picture) {
        if (!picture.empty() && !platform::ResourceStore::Main().Exists(picture))
            problems.push_back("SpriteStoreConfig: " + where + ": no picture " + picture);
    };
    // The lambda is generic because the tables differ in key and entry type; what it needs is an
    // entry with a Sprite. Keys go through ToText so that a key of another type than text can also
    // stand in the message. A table that the document leaves out passes.
    auto checkTable = [&](const std::string& name, const auto& table) {
        if (table)
            for (const auto& [key, entry] : *table)
                check(name + "." + engine::json::ToText(key, engine::json::Style::Compact), entry.Sprite);
    };
    // These four tables are alike in having one Sprite per entry; the records further down hold
    // several pictures each and are walked by hand.
    checkTable("ItemIcons", store.ItemIcons);
    checkTable("InlineSprites", store.InlineSprites);
    checkTable("equipmentTypeIcons", store.equipmentTypeIcons);
    // This call covers only the tower pictures. The boss previews and the chapters without a tower
    // are looked up in the same table by the next two steps.
    checkTable("chapterTowerIcons", store.chapterTowerIcons);
    // Every boss the home screen is told to show has its template.
    marlow::RegisterBossPreviewTemplates();
    // The registration has to come first, because HasTemplate can only find what has been
    // registered by then. An entry with an empty BossPreview asks for no template and passes.
    if (store.chapterTowerIcons)
        for (const auto& [id, entry] : *store.chapterTowerIcons)
            if (!entry.BossPreview.empty() && !engine::World::HasTemplate(entry.BossPreview))
                problems.push_back("SpriteStoreConfig: chapterTowerIcons." + id + ": no template " + entry.BossPreview);
    // Every chapter of the campaign has its tower.
    if (auto campaign = platform::ResourceStore::Main().ReadText("Configs/CampaignConfig.json"); campaign) {
        // The comparison goes one way, from the campaign's chapters to the towers: a tower for an
        // id that the campaign does not have is not reported. If the campaign document is missing
        // or does not populate, this step adds no problem.
        marlow::CampaignConfig config;
        if (engine::json::Populate(config, *campaign))
            for (const auto& [id, chapter] : config.Chapters)
                if (!store.chapterTowerIcons || !store.chapterTowerIcons->contains(id))
                    problems.push_back("SpriteStoreConfig: no tower for " + id);
    }
    // Pointers to the five names let one inner loop check them without copying the strings. The
    // message says RarityInfo for each rarity alike, so it is the picture's path that leads to the
    // entry.
    if (store.RarityInfo)
        for (const auto& [rarity, info] : *store.RarityInfo)
            for (const std::string* picture :
                 {&info.Frame, &info.BGPowerUp, &info.InventoryBox, &info.LevelFrame, &info.TypeFrame})
                check("RarityInfo", *picture);
    // The frames are a record with one member per colour, not a table, so checkTable cannot walk
    // them; a new colour has to be added to this list by hand.
    if (store.generalTierFrames)
        for (const std::string* picture :
             {&store.generalTierFrames->Gray, &store.generalTierFrames->Green, &store.generalTierFrames->Blue,
              &store.generalTierFrames->Purple, &store.generalTierFrames->Yellow})
            check("generalTierFrames", *picture);
    // This one is a plain name outside any table, and it too may be empty.
    check("inventoryEmptySlotBox", store.inventoryEmptySlotBox);
    // Every rank tier has its badge and a name in the text table.
    for (int tier = 0; tier <= 11; ++tier) {
        // The tiers are visited by number, 0 to 11 with both ends included, which makes twelve. A
        // tier added after 11 is not looked at until the loop's bound is raised.
        const auto rank = static_cast<marlow::RankingType>(tier);
        // A document without the table and a table without this rank both end as a null pointer.
        // The contains call comes before at, which would throw for a missing key and so end the
        // whole check.
        const marlow::RankInfo* info =
            store.RankVisualInfo ? (store.RankVisualInfo->contains(rank) ? &store.RankVisualInfo->at(rank) : nullptr)
                                 : nullptr;
        // A missing rank is reported and the loop goes on to the next tier, because the lines
        // below read through the pointer. One run therefore lists all the missing ranks.
        if (!info) {
            problems.push_back("SpriteStoreConfig: no RankVisualInfo for " + engine::EnumName(rank));
            continue;
        }
        // The badge follows the rule of the other pictures: a name that is not empty has to exist.
        check("RankVisualInfo", info->RankIcon);
        // RankName is a key into the text table, not the words shown, so it is looked up rather
        // than tested for being empty.
        if (!HasText(info->RankName)) problems.push_back("SpriteStoreConfig: no text " + info->RankName);
    }
}

// The record's reader settles types and member names; this function holds the figures to ranges
// that a number of the right type can still leave.
void ValidateGameConfig(const marlow::GameConfig& config, std::vector<std::string>& problems) {
    // Zero is a valid start for coins and for gems; only an amount below it is a problem.
    if (config.CoinDefault < 0 || config.GemDefault < 0) problems.push_back("GameConfig: negative starting resources");
    // The smallest grid that passes is 1 by 1.
    if (config.BuildingGridWidth < 1 || config.BuildingGridHeight < 1) problems.push_back("GameConfig: empty grid");
    if (config.ExitRoomCount < 1) problems.push_back("GameConfig: a building needs an exit");
    // The chance is a fraction with both ends allowed: 0.05 passes, while 5, meant as a
    // percentage, is reported.
    if (config.AttackMissChance < 0 || config.AttackMissChance > 1)
        problems.push_back("GameConfig: miss chance outside 0..1");
    // A weight of 0 passes for each of the three room widths; only a negative one is reported.
    if (config.weightSpan2Room < 0 || config.weightSpan3Room < 0 || config.weightSpan4Room < 0)
        problems.push_back("GameConfig: negative room weight");
    // The colours are written as six hex digits without a leading sign. "FF8800" passes, "#FF8800"
    // has seven characters and is reported, and "FF88GG" has the right length but fails on the G.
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
    // The two cases exclude each other, so an empty id gives one clear problem and not a second
    // one about a picture called "items/.svg". An id such as "wood" is looked up as
    // "items/wood.svg".
    if (icon.empty())
        problems.push_back(document + ": " + code + " has no IconId");
    else if (!platform::ResourceStore::Main().Exists("items/" + icon + ".svg"))
        problems.push_back(document + ": " + code + " names the missing picture items/" + icon + ".svg");
}

// The code that keys each entry goes along into the shared picture check, so that a problem names
// the item as well as the document.
void ValidateResourceItems(const marlow::ResourceItemsConfig& items, std::vector<std::string>& problems) {
    for (const auto& [code, config] : items) {
        // The icon id is read through a pointer, so a null entry is passed over here and adds no
        // problem.
        if (!config) continue;
        ValidateItemPictures("ResourceItems", code, config->IconId, problems);
    }
}

// Two parts of the document are checked in turn: the pictures of the gear, then the table of
// upgrade costs by slot.
void ValidateEquipmentItems(const marlow::GearItemsFileConfig& document, std::vector<std::string>& problems) {
    for (const auto& [code, config] : document.Items) {
        if (!config) continue;
        // Gear may leave IconId out, and its code then serves as the picture's name: an item
        // "Helmet" without an icon needs "items/Helmet.svg". Resource items have no such fallback
        // and must name their icon.
        ValidateItemPictures("EquipmentItems", code, config->IconId.empty() ? code : config->IconId, problems);
    }
    for (const auto& [slot, costs] : document.SlotUpgrade) {
        // The slot is a text key, so a misspelt one reads without complaint and is caught only
        // here. The digit test also refuses a key written as a number, such as "2": slots are to
        // be named. The cast is needed because isdigit is undefined for a negative char.
        if (!engine::ParseEnum<marlow::EquipmentType>(slot) || std::isdigit(static_cast<unsigned char>(slot[0])))
            problems.push_back("EquipmentItems: SlotUpgrade." + slot + " is not an equipment type");
        // A cost of 0 is allowed, and an empty list of costs passes as well. A list with several
        // negative costs adds one problem for each.
        for (int cost : costs.CostCoinUpgrade)
            if (cost < 0) problems.push_back("EquipmentItems: SlotUpgrade." + slot + " has a negative coin cost");
        for (int cost : costs.CostBlueprintUpgrade)
            if (cost < 0) problems.push_back("EquipmentItems: SlotUpgrade." + slot + " has a negative blueprint cost");
    }
}

// The empty name is ruled out first, so an entry without a clip counts as missing instead of being
// looked up under an empty path. The extension list confines the search to .wav files.
bool ClipExists(const std::string& clip) {
    return !clip.empty() && platform::ResourceStore::Main().Exists(clip, {".wav"});
}

// Sound effects come in two forms, with one clip or with several, and IsMultipleSound decides
// which member is checked. Music entries have the single form only.
void ValidateSoundData(const marlow::SoundDataAsset& asset, std::vector<std::string>& problems) {
    for (const auto& item : asset.SoundFXItems) {
        const std::string id = engine::EnumName(item.SoundFXID);
        // NONE is the id for no sound, so an entry under it is an authoring mistake; its clips are
        // still checked below.
        if (item.SoundFXID == marlow::SoundFXID::NONE) problems.push_back("SoundDataAsset: an entry for NONE");
        // For a single sound only AudioClip counts; whatever stands in AudioClips is not looked
        // at. For a multiple sound it is the other way round.
        if (!item.IsMultipleSound && !ClipExists(item.AudioClip))
            problems.push_back("SoundDataAsset: " + id + ": no clip '" + item.AudioClip + "'");
        // An empty list needs a test of its own, since the loop over the clips would pass it
        // without a word.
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
    // Both volumes are fractions with the ends allowed, so 0 and 1 pass. The two share one
    // message, which does not say which of them is out of range.
    if (config.defaultMusicVolume < 0 || config.defaultMusicVolume > 1 || config.defaultSfxVolume < 0 ||
        config.defaultSfxVolume > 1)
        problems.push_back("SettingConfig: a default volume outside 0..1");
    // An interval of 0 is refused along with the negative ones.
    if (config.sfxPreviewInterval <= 0) problems.push_back("SettingConfig: sfxPreviewInterval must be positive");
    // The two sounds are ids, so they are checked against the sound asset as the game loads it. If
    // the asset does not load, the null test reports both sounds instead of reading through an
    // empty pointer.
    const auto sounds = marlow::SoundDataAsset::Load();
    for (auto sound : {config.clickSound, config.sfxPreviewSound})
        if (!sounds || !sounds->HasSoundFX(sound))
            problems.push_back("SettingConfig: the sound data has no " + engine::EnumName(sound));
    // Every language of the table has a name to show in the language list.
    auto& localization = marlow::LocalizationManager::Instance();
    // The table is loaded before its languages are listed, so the loop below follows the shipped
    // table and not a list kept in this test. A language added to the table needs a display name
    // in SettingConfig.
    localization.Load();
    const marlow::LanguageCodeLess less;
    for (const auto& code : localization.Languages()) {
        const bool named =
            std::any_of(config.languageNames.begin(), config.languageNames.end(), [&](const auto& entry) {
                // Two codes count as the same when neither sorts before the other, so the match
                // follows the game's own ordering of language codes and not a plain comparison of
                // text. An entry with the right code but an empty displayName does not count.
                return !less(entry.code, code) && !less(code, entry.code) && !entry.displayName.empty();
            });
        if (!named) problems.push_back("SettingConfig: no display name for the language '" + code + "'");
    }
}

// Every theme has its rooms in all three palettes and spans, its furniture and doorways, and every template it names
// is registered; heal-room visuals come in four (none, left, right and both sides with an elevator).
void ValidateThemes(const marlow::DictEnvironmentBuildingTheme& themes, bool aboveGround,
                    std::vector<std::string>& problems) {
    // The templates are registered before any path is looked up; otherwise HasTemplate would
    // report paths that are perfectly good.
    marlow::RegisterMapTemplates();
    // The loop runs over the enum and not over the document, so a theme that the document forgets
    // is found. A new ThemeType value needs an entry in both theme documents.
    for (const auto& entry : engine::EnumEntries<marlow::ThemeType>()) {
        auto it = themes.find(entry.Value);
        // A key with a null theme is treated like a missing key, and the rest of the loop is
        // skipped because it reads through the pointer.
        if (it == themes.end() || !it->second) {
            problems.push_back("no theme " + std::string(entry.Name));
            continue;
        }
        const marlow::EnvironmentBuildingThemeData& theme = *it->second;
        // Pairing each list with its name lets one loop apply the counts and the template lookups
        // to all ten and still say which list is wrong. The pointers refer to the theme in the
        // document, so nothing is copied.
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
            // Heal-room visuals are singled out because their number must match exactly; for the
            // other lists the number is a minimum.
            const bool heal = std::string_view(name) == "HealRoomVisualVariants";
            // Above ground the heal list needs 4 entries and in the parking themes 0; the
            // decoration lists need at least 1 and the remaining ones at least 3. So two entries
            // in RoomPrefabsSpan2 are reported as "has 2", while five pass.
            const size_t want = heal ? (aboveGround ? 4 : 0) : std::string_view(name).starts_with("Decoration") ? 1 : 3;
            if (heal ? list->size() != want : list->size() < want)
                problems.push_back(std::string(entry.Name) + "." + name + " has " + std::to_string(list->size()));
            // The paths are looked up even when the count was wrong, so both kinds of problem show
            // in one run. The count is of entries, not of different paths: a path listed twice
            // counts twice.
            for (const std::string& path : *list)
                if (!engine::World::HasTemplate(path)) problems.push_back(std::string(entry.Name) + ": no " + path);
        }
        // The elevator is a single path, not a list, and each theme must have one that is
        // registered.
        if (!engine::World::HasTemplate(theme.ElevatorPrefab))
            problems.push_back(std::string(entry.Name) + ": no elevator " + theme.ElevatorPrefab);
    }
}

// Declared ahead because ShippedDocuments calls it, while the long table itself stands further
// down.
std::vector<ShippedDocument> ShippedDocumentFiles();

// Both tests that go through the documents use this joined list, so a row added in either place is
// read by the one and counted as checked by the other.
std::vector<ShippedDocument> ShippedDocuments() {
    std::vector<ShippedDocument> rows = ShippedDocumentFiles();
    for (ShippedDocument& row : testsupport::CampaignDocuments())
        rows.push_back(std::move(row));
    // The rows of this file come first and the campaign's after them; the checks do not depend on
    // that order, since each row reads its own file.
    return rows;
}

// A row pairs a path in the resource store with the function that returns its problems. Building
// the table reads nothing; a document is read when its row's function is called. The path of a row
// under Configs has to be spelled as the store lists it, or the listing test will not find it.
std::vector<ShippedDocument> ShippedDocumentFiles() {
    return {
        {"Configs/GameConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::GameConfig>(file, ValidateGameConfig); }},
        {"SpriteStoreConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::SpriteStoreConfig>(file, ValidateSpriteStore); }},
        {"RemoteConfigVersionConfig.json",
         [](const std::string& file) {
             // Versions count from 1, so a version of 0 or below is reported.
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
             // The missions are read as plain values keyed by id, which lets the check compare
             // each key with the id inside its record.
             return ReadProblems<tsl::ordered_map<std::string, marlow::MissionConfig>>(
                 file, [](const auto& missions, std::vector<std::string>& problems) {
                     for (const auto& [id, mission] : missions) {
                         // The id is written twice, as the key and as a member, and the two must
                         // agree; a copied entry whose MissionID was left as it was shows up here.
                         if (mission.MissionID != id)
                             problems.push_back("MissionConfigs: " + id + ": MissionID differs");
                         // A mission without tiers could not be named by any rank's pool, because
                         // the rank check below needs a level within MissionInfors.
                         if (mission.MissionInfors.empty()) problems.push_back("MissionConfigs: " + id + ": no tiers");
                         std::string item;
                         // Only triggers that concern earning an item yield a base id; the others
                         // stop at the first test. A base id such as "Bat" is looked up as
                         // "Bat_1", the item's first tier.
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
                     // The rank pools name missions of another document, so that one is read here
                     // too, through the game's own config reader. The result may be null, which
                     // the tests below allow for.
                     auto missions =
                         marlow::ConfigHelpers<marlow::ConfigDict<marlow::MissionConfig>>::ReadConfig("MissionConfigs");
                     // Holds the codes of the tier visited before, empty for the first one. Each
                     // tier has to keep all the codes of its predecessor, so a pool can grow from
                     // tier to tier but not lose a mission.
                     std::vector<std::string> below;
                     for (const auto& [tier, codes] : config.PoolMissionRanks) {
                         for (const std::string& code : codes) {
                             marlow::MissionData data;
                             // The code is taken apart by the game's own parser into a mission id
                             // and a level, so a code that passes here is one the game can read.
                             const bool parsed = marlow::MissionManager::CreatMissionData(code, data);
                             // Without missions there is no iterator to ask for, so an empty one
                             // of the same type stands in. It is never compared or read, because
                             // the condition below tests missions before it touches found.
                             const auto found = missions ? missions->find(data.MissionID) : decltype(missions->end()){};
                             // The order of the tests matters: each one guards the next, and the
                             // tier count is read only once the mission is known to exist. Levels
                             // count from 0, so a mission with three tiers accepts 0 to 2 and a
                             // code for level 3 is reported.
                             if (!parsed || !missions || found == missions->end() || data.CurrentLevel < 0 ||
                                 data.CurrentLevel >= static_cast<int>(found->second->MissionInfors.size()))
                                 problems.push_back("MissionRankConfig: " + code + " names no mission tier");
                         }
                         // If one tier holds A and B and the next holds A and C, the second is
                         // reported as dropping B. The new code C is fine.
                         for (const std::string& code : below)
                             if (std::ranges::find(codes, code) == codes.end())
                                 problems.push_back("MissionRankConfig: " + engine::EnumName(tier) + " drops " + code);
                         // The list is replaced, not added to, so a code dropped once is reported
                         // at the tier that lost it and not again at each later one.
                         below = codes;
                     }
                 });
         }},
        {"Configs/LeaderBoardConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::LeaderBoardConfig>(
                 file, [](const marlow::LeaderBoardConfig& config, std::vector<std::string>& problems) {
                     // The list needs at least 100 users; more are allowed.
                     if (config.DefaultUsers.size() < 100)
                         problems.push_back("LeaderBoardConfig: fewer than 100 users");
                     // Avatar ids count from 0, so with ten avatars 9 is the last that passes. The
                     // count comes from the matching module, which ties the list to the avatars
                     // the game has. A score of 0 is allowed.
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
                     // The three lists hold the same kind of entry, so one pass over pointers to
                     // them covers weapons, valuables and passive gear.
                     for (const auto* list : {&config.Weapons, &config.Valuables, &config.PassiveGears})
                         for (const auto& entry : *list) {
                             // A collection entry gives only the base name, and each tier of it
                             // must exist as a bag item: for "Bat" that is "Bat_1", "Bat_2" and so
                             // on up to TierCount, with that last tier included.
                             for (int tier = 1; tier <= marlow::CollectionConfig::TierCount; ++tier)
                                 if (!marlow::BattleBagItemSO::GetFromID(entry.CodeName + "_" + std::to_string(tier)))
                                     problems.push_back("CollectionConfig: no bag item " + entry.CodeName + "_" +
                                                        std::to_string(tier));
                             // There is one footprint picture per entry, shared by its tiers, so
                             // this test stands outside the tier loop.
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
                     // The key is only a name, so the test requires that both channels exist and
                     // that each has the matching ClaimType. Channels under other keys are not
                     // reported.
                     for (const auto& [key, type] : {std::pair{"Ads", marlow::AfkQuickClaimType::Ads},
                                                     std::pair{"Energy", marlow::AfkQuickClaimType::Energy}}) {
                         // The lookup's result is compared with end before ClaimType is read, so a
                         // missing channel is reported and not dereferenced.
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
                     // Going through AllPremiumCards makes a card type added there require its
                     // entry in the document.
                     for (marlow::PremiumCardType type : marlow::AllPremiumCards)
                         if (!config.Get(type)) problems.push_back(file + ": no " + engine::EnumName(type) + " card");
                     // Normalising changes the record in place and the one handed in is const, so
                     // it is done on a copy.
                     marlow::PremiumCardConfig normal = config;
                     normal.NormalizeAfterLoad();
                     // Both records are compared as JSON values, which takes in all the members
                     // they write. A difference means that the game would run with other figures
                     // than the document shows.
                     if (!(engine::json::ToValue(normal) == engine::json::ToValue(config)))
                         problems.push_back(file + ": a card of less than one day");
                 });
         }},
        {"Configs/RealtimeMapAIConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::RealtimeMapAIConfig>(
                 file, [](const marlow::RealtimeMapAIConfig& c, std::vector<std::string>& problems) {
                     // Each range must start above 0 and must not run backwards. Equal ends pass
                     // and give a fixed time: 2 to 2 is fine, while 0 to 2 and 3 to 2 are
                     // reported.
                     for (auto [low, high] : {std::pair{c.playerThinkingTimeMin, c.playerThinkingTimeMax},
                                              {c.bossThinkingTimeMin, c.bossThinkingTimeMax},
                                              {c.battleTimeMin, c.battleTimeMax},
                                              {c.bossBattleTimeMin, c.bossBattleTimeMax}})
                         if (!(low > 0 && low <= high))
                             problems.push_back("RealtimeMapAIConfig: a time range is empty or not positive");
                 });
         }},
        {"SoundDataAsset.json",
         [](const std::string& file) { return ReadProblems<marlow::SoundDataAsset>(file, ValidateSoundData); }},
        {"SettingConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::SettingConfig>(file, ValidateSettingConfig); }},
        {"Configs/WeaponCombatProfile.json",
         [](const std::string& file) {
             return ReadProblems<marlow::WeaponCombatProfiles>(
                 file, [](const marlow::WeaponCombatProfiles& profiles, std::vector<std::string>& problems) {
                     // The check asks only that the listed weapons have a profile; profiles for
                     // other ids pass.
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
        {"Configs/BattleBagUpgradeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::BattleBagUpgradeConfig>(
                 file, [](const marlow::BattleBagUpgradeConfig& config, std::vector<std::string>& problems) {
                     // An empty list is tested apart, since the loop below would find nothing
                     // wrong with it.
                     if (config.Upgrades.empty()) problems.push_back("BattleBagUpgradeConfig: no tiers");
                     // Each tier must unlock at least one slot; a tier with 0 is reported.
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
                     // ParseEase needs somewhere to put its result; the value is not used here,
                     // only whether the name was understood. The eases are kept as text, so a
                     // misspelt one reads without a problem and is found only by this test.
                     engine::tween::Ease ease;
                     for (const std::string* name : {&feel.dragFollowEase, &feel.dragReturnEase})
                         if (!engine::tween::ParseEase(name->c_str(), ease))
                             problems.push_back("BattleBagDragFeel: unknown ease " + *name);
                 });
         }},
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
                 // A step of 0 is refused as well as a negative one, since neither moves the clock
                 // on.
                 if (config.MinutesPerTimeUnit <= 0)
                     problems.push_back("BuildingTimeConfig: a room must move the clock forward");
             });
         }},
        {"EnvironmentBuildingConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::EnvironmentBuildingConfig>(
                 file, [](const marlow::EnvironmentBuildingConfig& config, std::vector<std::string>& problems) {
                     // True selects the rule for buildings above ground: exactly four heal-room
                     // visuals per theme.
                     ValidateThemes(config.themes, true, problems);
                 });
         }},
        {"EnvironmentParkingThemeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::EnvironmentParkingThemeConfig>(
                 file, [](const marlow::EnvironmentParkingThemeConfig& config, std::vector<std::string>& problems) {
                     // False selects the parking rule: the same lists and templates are required,
                     // but any heal-room visual is a problem.
                     ValidateThemes(config.themes, false, problems);
                 });
         }},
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
                     // The copy keeps the document's own figures in config, so that there is
                     // something left to compare with after normalising.
                     marlow::MysteryBoxConfig normal = config;
                     normal.NormalizeAfterLoad();
                     // The comparison shows that normalising changed something, not which member
                     // it was, so the message covers both causes.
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
                     // Each of these offers is found by name and must give a chest as its first
                     // reward, in the stated number. If "ChestBaner_1_x10" gives one chest first,
                     // the problem says that it needs 10 of it.
                     for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
                              {"ChestSilvel", 1}, {"ChestGold", 1}, {"ChestBaner_1_x1", 1}, {"ChestBaner_1_x10", 10}}) {
                         const auto entry = shop.Find(name);
                         // Only the first reward is looked at. An offer that is missing and one
                         // without rewards both end as null here and get the same message as a
                         // wrong reward.
                         const marlow::RewardData* first = entry ? entry->FirstReward() : nullptr;
                         if (!first || first->RewardType != marlow::RewardType::Chest || first->RewardValue != value)
                             problems.push_back(file + ": " + name + " needs a Chest reward first, " +
                                                std::to_string(value) + " of it");
                     }
                     // These three lists must be paid for, so PriceType Direct is refused. The
                     // daily, weekly and monthly lists are not held to this. A null entry is
                     // reported too, and the message puts "null" where the name would be read.
                     for (const auto* list : {&shop.listPacksSale, &shop.listItemGem, &shop.listItemGold})
                         for (const auto& entry : *list)
                             if (!entry || entry->PriceType == marlow::DataShopItem::PriceTypeEnum::Direct)
                                 problems.push_back(file + ": " + (entry ? entry->ItemName : std::string("null")) +
                                                    " is given away: price it in gems or ads");
                     // The pairing needs the reset ids, which are in another document. If that one
                     // is missing, resets stays empty and each daily, weekly and monthly entry is
                     // then reported as unpaired; the document's own row tells why it did not
                     // read.
                     marlow::ShopResetConfig resets;
                     if (auto text = platform::ResourceStore::Main().ReadText("Configs/ShopResetConfig.json"))
                         (void)engine::json::Populate(resets, *text);
                     // The ids are kept in the order in which ResetPacks yields them. That order
                     // matters, because the entries are matched to them by position.
                     const auto ids = [&resets](std::string_view prefix) {
                         std::vector<std::string> found;
                         for (const auto& [id, pack] : resets.ResetPacks)
                             if (id.starts_with(prefix)) found.push_back(id);
                         return found;
                     };
                     // The three limited lists follow one rule and differ only in the prefix of
                     // their ids.
                     for (const auto& [list, prefix] :
                          {std::pair{&shop.listPacksDaily, "Daily"}, std::pair{&shop.listPacksWeekly, "Weekly"},
                           std::pair{&shop.listPacksMonthly, "Monthly"}}) {
                         const std::vector<std::string> packs = ids(prefix);
                         // The loop runs over the shop's entries, so an entry without an id is
                         // reported, while an id without an entry is not.
                         for (size_t n = 0; n < list->size(); ++n) {
                             const auto& entry = (*list)[n];
                             // The bound on n is tested before packs[n] is read. With the ids
                             // "Daily1" and "Daily2", entry 0 has to hold a reward with the code
                             // "Daily1" and entry 1 one with "Daily2"; swapping the two entries
                             // reports both.
                             const bool paired = entry && n < packs.size() &&
                                                 std::ranges::any_of(
                                                     entry->Rewards,
                                                     [&](const auto& reward) {
                                                         // The reward type is ShopDaily for the weekly and
                                                         // the monthly packs too; it is the code that tells
                                                         // them apart. The matching reward may stand anywhere
                                                         // among the entry's rewards.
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
                 // The prefixes are the ones by which the shop's row sorts its packs, so an id
                 // that starts otherwise would belong to none of its lists. The null test comes
                 // first because numberPackMax is read through the pointer; a maximum of 0 is
                 // reported.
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
                     // As with the premium cards, the copy is normalised and then compared, so a
                     // figure that the game would quietly correct is reported here.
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
    };
}

// Failures are added without stopping, so one run lists the problems of all the documents and not
// just of the first bad one.
TEST(Content, EveryShippedDocumentReadsCleanly) {
    for (const ShippedDocument& document : ShippedDocuments()) {
        for (const std::string& problem : document.Problems(document.File))
            ADD_FAILURE() << problem;
    }
}

// This guards the table itself: a document under Configs that nobody gave a row would otherwise
// ship unread by the test above.
TEST(Content, EveryTuningDocumentIsChecked) {
    std::set<std::string> checked;
    for (const ShippedDocument& document : ShippedDocuments())
        checked.insert(document.File);
    // Only the Configs folder is listed, so a document elsewhere, such as SoundDataAsset.json, is
    // checked if it has a row but is not missed here if it has none.
    for (const std::string& file : platform::ResourceStore::Main().List("Configs", {".json"}))
        EXPECT_TRUE(checked.contains(file)) << file << " ships without a row in the content test";
}

// The other tests read the documents one by one; this one takes the game's own loading path and
// judges it by what it logs.
TEST(Content, TheGameLoadsItsDocumentsWithoutAWarning) {
    // Loading comes before the look at the log. The history is not cleared first, so entries it
    // still holds from earlier in the same process are judged as well.
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    for (const auto& entry : engine::Log::History())
        EXPECT_EQ(entry.Level, engine::LogLevel::Info) << entry.Message;
    // A log without warnings could also mean that nothing was loaded, so the game config has to be
    // there afterwards.
    EXPECT_NE(marlow::ConfigManager::GameConfig(), nullptr);
}

} // namespace
