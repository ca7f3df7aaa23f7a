// The campaign's documents: the chapters and levels with the features, rewards and texts they name, the weapons a
// run may deal, the hand-drawn and the side modes' buildings, the talent tree, the units' definitions, the opponent
// search, the side modes, and every room loot and enemy pool (one document a chapter or a level).
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_inventory_config.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "combat/units/agent_config.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config.h"
#include "items/game_resource_type.h"
#include "items/reward_data.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "offers/chests/chest_type.h"
#include "platform/resource_store.h"
#include "progression/talents/talent_buff_stat_catalog.h"
#include "progression/talents/talents_stat_config.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"

#include "content_checks.h"

namespace {

using testsupport::HasText;
using testsupport::Lower;
using testsupport::ReadProblems;
using testsupport::ShippedDocument;

// Compares the id with the enumeration's entry names character for character, so a chest id that
// differs just in its case is refused.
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

// Both folders end in a slash because ValidateCampaign appends the pool id directly:
// "Configs/RoomGenerator/GenRewards/" + "GenRewards_Office" + ".json". CampaignDocuments lists the
// same two folders without the slash, so moving a folder means changing both places.
const std::string RewardPoolFolder = "Configs/RoomGenerator/GenRewards/";
const std::string EnemyPoolFolder = "Configs/RoomGenerator/GenEnemys/";

// The five chapters of ten levels in their order, the features they open, the tutorial's first run, every room
// mechanic unlocked somewhere, and the ids and texts the chapters name.
void ValidateCampaign(const marlow::CampaignConfig& config, std::vector<std::string>& problems) {
    using marlow::CampaignConfig;
    // The position in this list ties a chapter to its names. At c = 1 the chapter must be
    // "Chapter_Hospital", its loot pool "GenRewards_Hospital" and its third level's enemies
    // "GenEnemys_Hospital_3". Reordering the list therefore changes what is expected of the
    // chapters and their pools.
    const std::vector<std::string> themes = {"Apartment", "Hospital", "Office", "PoliceStation", "School"};
    const auto chapters = config.GetChaptersOrdered();
    std::set<int> orders;
    if (chapters.size() != themes.size()) problems.push_back("CampaignConfig: not five chapters");
    // A wrong chapter count is reported above but does not stop the check. The loop runs to the
    // shorter of the two lists, so themes[c] stays in range when the config holds a sixth chapter.
    for (size_t c = 0; c < chapters.size() && c < themes.size(); ++c) {
        const marlow::CampaignChapter& chapter = *chapters[c];
        const std::string where = "CampaignConfig: " + chapter.ChapterId;
        if (chapter.ChapterId != "Chapter_" + themes[c]) problems.push_back(where + ": out of order");
        // A repeated SortOrder would leave the order of two chapters undecided, and the theme
        // check above depends on that order.
        if (!orders.insert(chapter.SortOrder).second) problems.push_back(where + ": shares its SortOrder");
        if (chapter.GenerateRewardID != "GenRewards_" + themes[c]) problems.push_back(where + ": GenerateRewardID");
        if (!HasText("chapter_name_" + Lower(chapter.ChapterId))) problems.push_back(where + ": no chapter name");
        // The card shows the description as it stands.
        if (chapter.Description.empty() || HasText(chapter.Description))
            problems.push_back(where + ": no description, or a text key for one");
        if (chapter.GetOrderedMissionCodes().size() < 3) problems.push_back(where + ": fewer than three missions");
        for (const auto& [code, mission] : chapter.Missions) {
            // The name is shown as it stands, its target put in place of {0}.
            if (mission.MissionName.find("{0}") == std::string::npos)
                problems.push_back(where + ": mission " + code + " names no target");
            // A target below 1 and an empty reward list share one message, so a mission with both
            // faults gives a single problem.
            if (mission.RequireValue < 1 || mission.Rewards.empty())
                problems.push_back(where + ": mission " + code + " has no target or reward");
        }
        // Pointers let one loop serve both milestone tables without copying them; the chapter
        // outlives the loop, so they stay valid.
        for (const auto* chests : {&chapter.ChestRewardOneMilestone, &chapter.ChestRewardTwoMilestone}) {
            if (chests->empty()) problems.push_back(where + ": no milestone chests");
            // A listed chest needs a weight above zero: a weight of 0 is reported, not taken as a
            // way to switch the chest off.
            for (const auto& [chest, weight] : *chests)
                if (!IsChestType(chest) || weight <= 0) problems.push_back(where + ": chest " + chest);
        }
        // An unlock item names a bag item by its base id (its first tier is the id with "_1"); the cell shows the
        // item's own name unless a title is given.
        for (const auto& item : chapter.UnlockItems)
            if (!marlow::BattleBagItemSO::GetFromID(item.ItemId + "_1"))
                problems.push_back(where + ": no bag item " + item.ItemId + "_1");
        // Gathers the chapter's own milestone rewards, those of its levels and those of its
        // missions into one list of pointers, so the bag item check below is written once. A new
        // place that hands out rewards has to be added here to be checked.
        std::vector<const std::vector<marlow::RewardData>*> rewardLists{&chapter.ChapterMilestoneRewards};
        for (const auto& [number, level] : chapter.Levels)
            rewardLists.push_back(&level.LevelMilestoneRewards);
        for (const auto& [code, mission] : chapter.Missions)
            rewardLists.push_back(&mission.Rewards);
        // Only Pickable rewards name bag items, so the type is tested before the conversion; a
        // reward of another type passes through here unchecked. A null result from the conversion
        // means that the code matches no bag item.
        for (const auto* rewards : rewardLists)
            for (const marlow::RewardData& reward : *rewards)
                if (reward.RewardType == marlow::RewardType::Pickable &&
                    !marlow::BattleBagItemData::ConvertBattleBagItem(&reward))
                    problems.push_back(where + ": no bag item for the reward " + reward.CodeReward);
        // Separate from the name check above: an id can follow the naming rule and still have no
        // file behind it, and a misnamed id without a file gives two problems.
        if (!platform::ResourceStore::Main().Exists(RewardPoolFolder + chapter.GenerateRewardID + ".json"))
            problems.push_back(where + ": no reward pool " + chapter.GenerateRewardID);
        // Levels are keyed from "1" without gaps; a chapter may hold more or fewer than the shipped ten.
        for (int n = 1; n <= chapter.GetLevelCount(); ++n) {
            // A null here is a gap in the numbering. The loop then moves on, because the checks
            // below read through the pointer.
            const marlow::CampaignLevel* level = chapter.GetLevel(n);
            const std::string at = where + " level " + std::to_string(n);
            if (!level) {
                problems.push_back(at + ": missing");
                continue;
            }
            // The number is the level's place within its chapter, not in the whole campaign: level
            // 7 of the third chapter needs "GenEnemys_Office_7".
            if (level->GenerateEnemyID != "GenEnemys_" + themes[c] + "_" + std::to_string(n))
                problems.push_back(at + ": GenerateEnemyID " + level->GenerateEnemyID);
            if (!level->MapPreset || level->MapPreset->RequiredTurnsBeforeRescue.empty())
                problems.push_back(at + ": no rescue turns");
            if (level->BagWidth < 1 || level->BagHeight < 1) problems.push_back(at + ": no bag");
            // Levels 1 and 2 of a chapter may go without a rival; from level 3 on one is required.
            // The count starts again with each chapter.
            if (n >= 3 && !level->OtherPlayer) problems.push_back(at + ": no rival");
            for (const std::string& feature : level->UnlockFeatures)
                if (!FeatureIds.contains(feature)) problems.push_back(at + ": unknown feature " + feature);
            for (const std::string& weapon : level->WeaponHighlight)
                if (!BagWeaponIds.contains(weapon)) problems.push_back(at + ": unknown weapon " + weapon);
            if (!platform::ResourceStore::Main().Exists(EnemyPoolFolder + level->GenerateEnemyID + ".json"))
                problems.push_back(at + ": no enemy pool " + level->GenerateEnemyID);
        }
    }
    // The two branches differ in kind, a temporary and a member, so the expression yields a new
    // vector, and binding it to the const reference keeps that vector alive to the end of the
    // function. With no chapters the list is empty and the missing "Main" is reported, without
    // front() being called on an empty list.
    const auto& first = chapters.empty() ? std::vector<std::string>{} : chapters.front()->UnlockFeatures;
    if (std::find(first.begin(), first.end(), "Main") == first.end())
        problems.push_back("CampaignConfig: the first chapter does not open Main");
    // The seed places survivors and the key and its lock wherever the table opens them; event and heal rooms stand
    // only in the authored buildings that list them, which switch them on.
    for (const char* mechanic : {"Rescue", "KeyLockRoom"})
        if (!config.IsSpecialRoomMechanicUnlocked(mechanic, config.GetTotalLevelCount()))
            problems.push_back(std::string("CampaignConfig: ") + mechanic + " never unlocks");
    // The null test comes first, so the fields are read only from settings that exist. The weapon
    // names are checked in the else branch, once the settings are known to be complete; incomplete
    // settings give one problem and no weapon messages.
    const auto& tutorial = config.TutorialMapInfo;
    if (!tutorial || tutorial->SizeBagWidth < 1 || tutorial->SizeBagHeight < 1 || tutorial->GenerateRewardID.empty() ||
        tutorial->GenerateEnemyID.empty() || tutorial->TutorialWeaponIds.empty())
        problems.push_back("CampaignConfig: the tutorial's map settings are incomplete");
    else
        for (const std::string& weapon : tutorial->TutorialWeaponIds)
            if (!BagWeaponIds.contains(weapon)) problems.push_back("CampaignConfig: tutorial weapon " + weapon);
}

// Checks from both sides: the weapons that must be present, then that each listed id is a known
// bag weapon with a first-tier item "_1". The starters come last, since they are looked up among
// the listed weapons.
void ValidateWeaponInventory(const marlow::WeaponInventoryConfig& config, std::vector<std::string>& problems) {
    for (const char* weapon : {"Rifle", "Shotgun", "SMG"})
        if (!config.Weapons.contains(weapon)) problems.push_back(std::string("WeaponInventoryConfig: no ") + weapon);
    for (const auto& [id, entry] : config.Weapons)
        if (!BagWeaponIds.contains(id)) problems.push_back("WeaponInventoryConfig: " + id + " is no bag weapon");
    // The hand-kept BagWeaponIds list and the item definitions can drift apart, so being in the
    // list is not enough; the item itself has to be found, for example "Rifle_1" for "Rifle".
    for (const auto& [id, entry] : config.Weapons)
        if (!marlow::BattleBagItemSO::GetFromID(id + "_1"))
            problems.push_back("WeaponInventoryConfig: no bag item " + id + "_1");
    if (config.DefaultUsedWeaponIds.size() < 3) problems.push_back("WeaponInventoryConfig: fewer than three starters");
    for (const std::string& id : config.DefaultUsedWeaponIds) {
        auto found = config.Weapons.find(id);
        // The end test must stay first, as it guards the read of found->second. An UnlockLevel of
        // 1 or lower counts as open from the start, and a starter missing from the weapons gives
        // the same message as one that opens later.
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
    // A missing tree and a null one are treated alike. Both end the check at once, because
    // everything below reads the tree.
    auto found = trees.find("Default");
    if (found == trees.end() || !found->second) {
        problems.push_back("StatTalentsConfigs: no tree Default");
        return;
    }
    const marlow::TalentsStatConfig& tree = *found->second;
    const auto& primary = tree.PrimaryStatIncreasePerLevelConfig;
    // Entry 0 is the base entry and follows rules of its own: level 0 and at least one stat, with
    // no price or icon asked for. Testing empty() first protects the calls to front(), and an
    // empty column yields this one problem, as the later primary checks are skipped.
    if (primary.empty() || primary.front().LevelConfig != 0 || primary.front().statIncreases.empty())
        problems.push_back("StatTalentsConfigs: the first primary entry must hold the base stats at level 0");
    // The base stats are checked against the player's list when they are applied; one outside it warns every start.
    if (!primary.empty())
        for (const auto& [stat, value] : primary.front().statIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::Player))
                problems.push_back("StatTalentsConfigs: base stat " + engine::EnumName(stat) + " is no player stat");
    // Counts the primary levels in each milestone group. The primary loop fills it and the group
    // limit near the end reads it, so that loop has to run before the secondary entries are
    // judged.
    std::map<int, int> primaryPerGroup;
    std::map<int, std::vector<int>> secondaryPerGroup;
    // The rules that both columns share. The column name goes only into the messages, while the
    // currency decides which price is accepted.
    auto checkEntry = [&](const marlow::StatIncreasePerLevel& entry, const char* column, const char* currency) {
        const std::string where =
            std::string("StatTalentsConfigs: ") + column + " level " + std::to_string(entry.LevelConfig);
        if (entry.MilestoneGroup < 1) problems.push_back(where + ": groups start at 1");
        // The two maps are counted together: one player stat and no weapon stat passes, as does
        // the reverse, but one of each adds up to 2 and is reported, as is a level with neither.
        if (entry.statIncreases.size() + entry.weaponStatIncreases.size() != 1)
            problems.push_back(where + ": one buff per level");
        for (const auto& [stat, value] : entry.statIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::Player))
                problems.push_back(where + ": " + engine::EnumName(stat) + " is no player buff");
        for (const auto& [stat, value] : entry.weaponStatIncreases)
            if (!TalentBuffStatCatalog::IsValidForTarget(stat, TalentBuffTarget::WeaponInPlayerInventory))
                problems.push_back(where + ": " + engine::EnumName(stat) + " is no weapon buff");
        // The order of the tests matters: at() would throw for a missing currency, so contains()
        // has to come before it. A second currency beside the right one is refused by the size
        // test.
        if (entry.ValueRequiredConfig.size() != 1 || !entry.ValueRequiredConfig.contains(currency) ||
            entry.ValueRequiredConfig.at(currency) < 1)
            problems.push_back(where + ": the price is one positive amount of " + currency);
        // The icon is looked up for the whole entry. The message tells two cases apart: an empty
        // path means that none is registered, while a path in brackets names a picture that is not
        // in the resources.
        const std::string icon = marlow::TalentUpgradeIconCatalog::GetIcon(&entry);
        if (icon.empty() || !platform::ResourceStore::Main().Exists(icon))
            problems.push_back(where + ": no talent icon (" + (icon.empty() ? "none registered" : icon) + ")");
    };
    // Starts at 1 to leave out the base entry, which also makes primary[i - 1] valid on the first
    // pass. An entry's index must equal its level, so levels 1, 2, 4 fail at index 3, where 4
    // stands in place of 3.
    for (size_t i = 1; i < primary.size(); ++i) {
        if (primary[i].LevelConfig != static_cast<int>(i))
            problems.push_back("StatTalentsConfigs: primary levels must run 1..N without gaps");
        // Neighbours may share a group, so 1, 1, 2, 2 passes and 1, 2, 1 fails. The first level is
        // compared with the base entry's group.
        if (primary[i].MilestoneGroup < primary[i - 1].MilestoneGroup)
            problems.push_back("StatTalentsConfigs: primary groups must not go down");
        checkEntry(primary[i], "primary", "Coin");
        ++primaryPerGroup[primary[i].MilestoneGroup];
    }
    // The tree opens early in the first chapter: its first level must be within the starting coins.
    if (primary.size() > 1 && primary[1].ValueRequiredConfig.contains("Coin")) {
        // The starting coins come from the game's own settings, so a change to either document can
        // break this rule. If the text cannot be read, the comparison uses the default that
        // GameConfig starts with.
        auto game = std::make_shared<marlow::GameConfig>();
        if (auto text = platform::ResourceStore::Main().ReadText("Configs/GameConfig.json"))
            (void)engine::json::Populate(*game, *text, "Configs/GameConfig.json");
        if (primary[1].ValueRequiredConfig.at("Coin") > game->CoinDefault)
            problems.push_back("StatTalentsConfigs: level 1 costs more than the starting coins");
    }
    // Secondary entries need not number their levels without gaps; their levels are gathered by
    // group in the order listed, for the two checks below.
    for (const auto& entry : tree.SecondaryStatIncreasePerLevelConfig) {
        checkEntry(entry, "secondary", "Hammer");
        secondaryPerGroup[entry.MilestoneGroup].push_back(entry.LevelConfig);
    }
    // A group of five primary levels takes at most four secondary entries. A group that has
    // secondary entries but no primary level gets a count of 0 from operator[], so its limit is -1
    // and it is reported. The size is cast to int because an unsigned comparison would turn that
    // -1 into a huge number.
    for (const auto& [group, levels] : secondaryPerGroup) {
        if (static_cast<int>(levels.size()) > primaryPerGroup[group] - 1)
            problems.push_back("StatTalentsConfigs: group " + std::to_string(group) + " has more secondary entries " +
                               "than its primary levels less one");
        // This judges the order as authored, so the levels must not be sorted on the way here: 2,
        // 5, 8 passes and 5, 2, 8 is reported.
        if (!std::is_sorted(levels.begin(), levels.end()))
            problems.push_back("StatTalentsConfigs: group " + std::to_string(group) + " secondary not ascending");
    }
}

// The search has names to pretend to find, a dozen avatars to choose from, and its texts.
void ValidateMatching(const marlow::MatchingPlayerConfig& config, std::vector<std::string>& problems) {
    // The problems are gathered, not returned at the first one, so a single run shows everything
    // that is wrong with the document.
    if (!config.HasOpponentNames()) problems.push_back("MatchingPlayerConfig: no opponent names");
    if (config.OpponentAvatars().size() < 12) problems.push_back("MatchingPlayerConfig: fewer than twelve avatars");
    // The count above includes repeats, so it cannot reveal them: twelve entries with one picture
    // used twice pass it, but give a set of eleven here.
    const std::set<std::string> distinct(config.OpponentAvatars().begin(), config.OpponentAvatars().end());
    if (distinct.size() != config.OpponentAvatars().size())
        problems.push_back("MatchingPlayerConfig: a repeated avatar");
    for (const std::string& avatar : config.OpponentAvatars())
        if (!platform::ResourceStore::Main().Exists(avatar))
            problems.push_back("MatchingPlayerConfig: no picture " + avatar);
    // The list size is cast to int to keep the comparison signed. An empty list refuses whatever
    // index is set, since 0 is already not below 0.
    if (config.InitialAvatarIndex() < 0 || config.InitialAvatarIndex() >= int(config.OpponentAvatars().size()))
        problems.push_back("MatchingPlayerConfig: the initial avatar is not in the list");
    // Equal bounds pass and stand for a fixed delay; only a maximum below the minimum is reported.
    if (config.SearchDelayMax() < config.SearchDelayMin())
        problems.push_back("MatchingPlayerConfig: search bounds swapped");
    for (const char* key : {"matching_searching", "matching_found", "matching_go_battle", "profile_title",
                            "profile_save", "profile_cancel"})
        if (!HasText(key)) problems.push_back(std::string("MatchingPlayerConfig: no text ") + key);
}

// Passes no validator of its own, so heroes, enemies and bosses are held to what ReadProblems
// reports when reading a map from id to AgentConfig. Whether the enemy pools' units have a
// definition is checked in ValidateEnemyPool.
std::vector<std::string> AgentDefinitionProblems(const std::string& file) {
    return ReadProblems<tsl::ordered_map<std::string, marlow::AgentConfig>>(file);
}

// An authored building: it validates, converts, and has its spawn on an exit, a spare exit for the rival and one boss
// room that is neither the spawn nor an exit. The roles are read from the document itself.
void ValidateAuthoredBuilding(const std::string& where, const marlow::NamedBuildingLayout& entry,
                              engine::json::View document, std::vector<std::string>& problems) {
    for (const std::string& message : entry.Layout.ValidateLayout(false))
        problems.push_back(where + ": " + message);
    // The remaining checks need the runtime layout for its exits and its room graph, so a building
    // that does not convert stops here with the problems found so far.
    const auto layout = entry.Layout.ToRuntime();
    if (!layout) {
        problems.push_back(where + ": cannot be played");
        return;
    }
    const std::vector<int32_t> exits = layout->GetExitRoomIds();
    if (exits.size() < 2) problems.push_back(where + ": needs an exit for the player and a spare one for the rival");
    engine::json::View spawn = document.Find("PlayerSpawnRooms");
    // Size() == 1 is tested before At(0) is read. A spawn without a RoomId becomes -1, which
    // stands for no room, and so fails unless an exit carries that number. With exits 4 and 9, a
    // spawn in 4 passes and a spawn in 6 does not.
    const bool spawnOnExit =
        spawn.IsArray() && spawn.Size() == 1 &&
        std::ranges::find(exits, static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1))) != exits.end();
    if (!spawnOnExit) problems.push_back(where + ": the spawn room must be one exit");
    // The boss waits in a deepest room that is no exit and holds no key, lock or survivor.
    std::set<int32_t> taken(exits.begin(), exits.end());
    for (const char* list : {"KeyRooms", "LockRooms", "RescueRooms"}) {
        // A building may leave out any of these lists: the IsArray test in the loop condition then
        // skips it, and nothing is added to the taken rooms.
        engine::json::View rooms = document.Find(list);
        for (size_t i = 0; rooms.IsArray() && i < rooms.Size(); ++i)
            taken.insert(static_cast<int32_t>(rooms.At(i).Find("RoomId").Int().value_or(-1)));
    }
    // Stays empty when the spawn is wrong, since distances from a wrong start would mean nothing.
    // The depth rule for the boss is then passed over, and the spawn problem is not followed by
    // misleading ones.
    std::map<int32_t, int> depth;
    if (spawnOnExit) {
        const marlow::RoomAdjacency graph = layout->BuildRoomAdjacencyForRoomGraphDepth();
        const auto start = static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1));
        // Both the queue and the record of the rooms reached. The search below walks it by index
        // because push_back may move the vector's storage, which would break an iterator or a
        // range loop.
        std::vector<int32_t> open{start};
        depth[start] = 0;
        // A breadth-first search. emplace succeeds only the first time a room is met, and that
        // first meeting is over a shortest path, so depths are never rewritten. If room 1 leads to
        // 2 and 3, and both lead to 4, the depths are 0, 1, 1 and 2, and the second way into 4
        // changes nothing.
        for (size_t next = 0; next < open.size(); ++next)
            for (int32_t room : graph.at(open[next]))
                if (depth.emplace(room, depth[open[next]] + 1).second) open.push_back(room);
    }
    // The greatest depth among rooms that are not taken, not that of the whole building. If room 5
    // lies at depth 3 and room 7, an exit, at depth 4, the result is 3, and a boss in room 5
    // passes.
    int deepestFree = 0;
    for (const auto& [room, d] : depth)
        if (!taken.contains(room)) deepestFree = std::max(deepestFree, d);
    int bosses = 0;
    engine::json::View enemies = document.Find("EnemyConfigs");
    for (size_t i = 0; enemies.IsArray() && i < enemies.Size(); ++i) {
        engine::json::View boss = enemies.At(i).Find("IsBossRoom");
        // An entry without the flag is an ordinary enemy room, just like one that sets it to
        // false.
        if (!boss.Present() || !boss.Bool()) continue;
        ++bosses;
        const auto room = static_cast<int32_t>(enemies.At(i).Find("RoomId").Int().value_or(-1));
        if (taken.contains(room))
            problems.push_back(where + ": the boss room is an exit or a key, lock or rescue room");
        // contains() guards at(), which would throw for a room that has no depth. Several rooms
        // may share the greatest free depth, and the boss may stand in whichever of them the
        // author picks.
        if (depth.contains(room) && depth.at(room) < deepestFree)
            problems.push_back(where + ": the boss room is not a deepest free room");
    }
    // Judged after the loop so that both no boss room and several are caught; the rooms of surplus
    // bosses have had their own checks by then.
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
    // The search below needs a single start, so a wrong spawn list ends the check here instead of
    // being noted and passed over as in ValidateAuthoredBuilding.
    if (!spawn.IsArray() || spawn.Size() != 1) {
        problems.push_back(where + ": needs one spawn room");
        return;
    }
    const auto start = static_cast<int32_t>(spawn.At(0).Find("RoomId").Int().value_or(-1));
    const marlow::RoomAdjacency graph = layout->BuildRoomAdjacencyForRoomGraphDepth();
    // The same breadth-first search as for the authored buildings, with the spawn at depth 0. It
    // runs for both side modes, because the reachability test needs it even where the depths
    // themselves are not judged.
    std::map<int32_t, int> depth{{start, 0}};
    std::vector<int32_t> open{start};
    for (size_t next = 0; next < open.size(); ++next)
        for (int32_t room : graph.at(open[next]))
            if (depth.emplace(room, depth[open[next]] + 1).second) open.push_back(room);
    // depth holds one entry for each room reached, so comparing the sizes is enough: a building of
    // ten rooms with nine depths has one that the player cannot walk to.
    if (depth.size() != layout->Rooms().size()) problems.push_back(where + ": a room cannot be reached");
    if (entry.Layout.LayoutId == "SideMode_FarmGold") {
        std::set<int> depths;
        for (const auto& [room, d] : depth)
            depths.insert(d);
        // The spawn puts 0 into the set, so it is not empty and rbegin() gives the greatest depth.
        // Depths 0, 1, 2, 3 pass; 0, 1, 2 fail because no room lies beyond depth 2.
        if (!depths.contains(1) || !depths.contains(2) || *depths.rbegin() < 3)
            problems.push_back(where + ": needs rooms at depth 1 and 2 and a deeper one");
        return;
    }
    // Reached by the side mode buildings other than the gold farm, which returned above and needs
    // no exit. The empty test must come before front(), and it is the first listed exit that has
    // to differ from the spawn.
    const std::vector<int32_t> exits = layout->GetExitRoomIds();
    if (exits.empty() || exits.front() == start) problems.push_back(where + ": needs a way out that is not the spawn");
}

// Works on the catalogue in two forms: the typed records for layouts and ids, and the raw document
// for the room roles and enemies, which are read by name. Problems with the buildings come first,
// then those between buildings and campaign. If either document cannot be read here, the problems
// found up to that point are returned.
std::vector<std::string> AuthoredBuildingProblems(const std::string& file) {
    std::vector<std::string> problems = ReadProblems<marlow::BuildingLayoutCatalogSO>(file);
    marlow::BuildingLayoutCatalogSO catalog;
    engine::json::Value document;
    const auto text = platform::ResourceStore::Main().ReadText(file);
    if (!text || !engine::json::Parse(*text, document, file) || !engine::json::Populate(catalog, document.Read(), file))
        return problems;
    // The views are taken from document and kept in ids until the end of the function, so document
    // must stay alive and unchanged for that long.
    engine::json::View layouts = document.Read().Find("layouts");
    std::map<std::string, engine::json::View> ids;
    for (size_t i = 0; i < catalog.layouts.size(); ++i) {
        // Passes over a null record without closing the gap: index i has to name the same building
        // in catalog.layouts and in the raw array, or a building would be judged by another one's
        // roles.
        if (!catalog.layouts[i]) continue;
        // Side mode buildings enter the map as well as the campaign's. When an id occurs twice,
        // emplace keeps the first building.
        ids.emplace(catalog.layouts[i]->Layout.LayoutId, layouts.At(i).Find("Layout"));
        // The id's prefix alone decides which rules apply, so a campaign building whose id begins
        // with "SideMode_" would skip the rules on the rival's exit and the boss room.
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
            // A level without a fixed layout has no authored building to look up, so it counts
            // neither towards the three nor towards the kinds of room held.
            if (!level.UsesFixedBuildingLayout()) continue;
            ++authored;
            auto found = ids.find(level.BuildingLayoutId);
            if (found == ids.end()) {
                problems.push_back(chapterId + " level " + key + ": no authored building " + level.BuildingLayoutId);
                continue;
            }
            // A kind counts as held when the building has a list of that name with at least one
            // entry; an empty list does not count. Event rooms can also enter held further down,
            // by the type of their entry in EventRooms. Since held gathers over the whole chapter,
            // the kinds may be spread over several buildings.
            for (const std::string& kind : kinds)
                if (found->second.Find(kind).IsArray() && found->second.Find(kind).Size() > 0) held.insert(kind);
            // An authored boss room is fought against its own entry's enemies: they hold a boss the level names.
            std::set<std::string> levelBosses;
            // Without a map preset the set stays empty, so nothing can match and the level is
            // reported below.
            if (level.MapPreset)
                for (const marlow::BossConfigOption& option : level.MapPreset->BossConfigs)
                    levelBosses.insert(option.BossUnitId);
            // One match is enough, wherever it stands: once true, the flag stays true through the
            // remaining enemies and boss rooms. A boss room that lists no CustomEnemies adds no
            // match.
            bool bossFought = false;
            engine::json::View enemies = found->second.Find("EnemyConfigs");
            for (size_t i = 0; enemies.IsArray() && i < enemies.Size(); ++i) {
                engine::json::View boss = enemies.At(i).Find("IsBossRoom");
                if (!boss.Present() || !boss.Bool()) continue;
                engine::json::View custom = enemies.At(i).Find("CustomEnemies");
                for (size_t j = 0; custom.IsArray() && j < custom.Size(); ++j)
                    bossFought = bossFought || levelBosses.contains(std::string(custom.At(j).Find("nameID").String()));
            }
            if (!bossFought)
                problems.push_back(chapterId + " level " + key + ": its boss room holds none of the level's bosses");
            engine::json::View events = found->second.Find("EventRooms");
            for (size_t i = 0; events.IsArray() && i < events.Size(); ++i)
                held.insert(std::string(events.At(i).Find("Type").String()));
        }
        // Counts levels, not distinct buildings: two levels that share one building add two, and a
        // level whose building was not found has been counted as well.
        if (authored < 3) problems.push_back(chapterId + ": fewer than three authored buildings");
        for (const std::string& kind : kinds)
            if (!held.contains(kind)) problems.push_back(chapterId + ": no authored building holds " + kind);
    }
    // An unlocked mechanic is on in every level the player plays from then on, earlier ones replayed included, so
    // the table may open an event room only if every level's building holds one.
    for (const char* kind : {"MerchantRoom", "FreeSkillRoom", "TradeOffRoom", "WeaponStoreRoom", "GiftRoom"}) {
        // Asks with the campaign's full level count, the furthest point of progress, so a mechanic
        // that opens on the last level is still checked. One that has not opened by then makes no
        // demand on the buildings.
        if (!campaign.IsSpecialRoomMechanicUnlocked(kind, campaign.GetTotalLevelCount())) continue;
        for (const auto& [chapterId, chapter] : campaign.Chapters)
            for (const auto& [key, level] : chapter.Levels) {
                // A level without a fixed layout, or with an id not in the catalogue, ends up at
                // ids.end(). It then gets an empty view in place of its event list and is reported
                // as holding no such room.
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
    // The tutorial level is kept apart from the chapters, so the loops above do not reach it. Its
    // building is looked up through TryGetLayout, with the cache reset first so that an earlier
    // check cannot supply the answer.
    if (campaign.TutorialLevel && campaign.TutorialLevel->UsesFixedBuildingLayout()) {
        std::shared_ptr<const marlow::NamedBuildingLayout> tutorial;
        marlow::BuildingLayoutCatalogSO::ResetCache();
        if (!marlow::BuildingLayoutCatalogSO::TryGetLayout(campaign.TutorialLevel->BuildingLayoutId, tutorial))
            problems.push_back("the tutorial level's building " + campaign.TutorialLevel->BuildingLayoutId +
                               " is not shipped");
    }
    return problems;
}

// The deepest room a shipped building can have; every depth up to it must find loot and enemies.
constexpr int DeepestRoomDepth = 40;

// Checks the entries of a pool one by one, then the pool as a whole for depths without loot.
// Entries are named by their reward code in the messages, so one without a code shows up as ''.
void ValidateRoomRewards(const std::string& file, const marlow::RoomRewardMergedConfig& config,
                         std::vector<std::string>& problems) {
    if (config.countBands.empty()) problems.push_back(file + ": no countBands");
    if (config.battleExpByHpLoss.empty()) problems.push_back(file + ": no battleExpByHpLoss");
    for (const auto& entry : config.pool) {
        const std::string code = entry.codeReward.value_or("");
        // The result is optional. An entry whose type is missing or unknown compares equal to no
        // reward type, so it is reported once here and skips the checks below that depend on the
        // type.
        auto type = engine::ParseEnum<marlow::RewardType>(entry.rewardType.value_or(""));
        if (!type) problems.push_back(file + ": pool entry '" + code + "' has no reward type");
        // Equal bounds are allowed and make a window of one depth: 3 to 3 passes, while 4 to 3 is
        // reported.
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
        // RoomKey serves as a probe: while it cannot be found, the definitions count as not
        // shipped and pickables are not checked, since each would otherwise be reported. Removing
        // or renaming that item would switch the check off without a message.
        const bool bagShips = marlow::BattleBagItemSO::GetFromID("RoomKey") != nullptr;
        const bool weaponSlot = code == "Weapon_1" || code == "Weapon_2" || code == "Weapon_3";
        if (bagShips && type == marlow::RewardType::Pickable && !weaponSlot &&
            !marlow::BattleBagItemSO::GetFromID(code + "_1"))
            problems.push_back(file + ": '" + code + "' is not a bag item");
        // The null test guards the two iterators. none_of is true for an empty range, so a missing
        // list, an empty one and one of zeros alone are all reported.
        if (!entry.weightlevel ||
            std::none_of(entry.weightlevel->begin(), entry.weightlevel->end(), [](float weight) { return weight > 0; }))
            problems.push_back(file + ": pool entry '" + code + "' has no positive level weight");
    }
    // Entries can each be sound and still leave a hole between their windows, so the whole pool is
    // tried at depths 1 to 40, with one message for each depth that finds nothing. Depth 0, the
    // spawn room, is left out here, though the enemy pools are checked for it.
    for (int depth = 1; depth <= DeepestRoomDepth; ++depth)
        if (std::none_of(config.pool.begin(), config.pool.end(),
                         [&](const auto& entry) { return entry.IsEligibleAt(depth); }))
            problems.push_back(file + ": no loot at depth " + std::to_string(depth));
}

// The enemy unit ids the pools may name: three kinds per theme and the boss (docs/content.md).
const std::set<std::string>& EnemyUnitIds() {
    // Built on the first call by the lambda and kept for the whole run, so the returned reference
    // stays valid and later calls cost nothing.
    static const std::set<std::string> ids = [] {
        std::set<std::string> names{"Enemy_Boss"};
        const std::vector<std::pair<std::string, std::vector<std::string>>> themes{
            {"Apartment", {"Rat", "Roach", "Blob"}},
            {"Hospital", {"Germ", "Mummy", "Skeleton"}},
            {"Office", {"Gremlin", "Ghost", "Shredder"}},
            {"PoliceStation", {"Thug", "Drone", "Brute"}},
            {"School", {"Slime", "Goblin", "Bully"}}};
        // Joins theme and kind into ids such as "Enemy_Office_Ghost". Five themes of three kinds,
        // with the boss, make 16 names; a new unit has to be added to the table above before a
        // pool may use it.
        for (const auto& [theme, kinds] : themes)
            for (const auto& kind : kinds)
                names.insert("Enemy_" + theme + "_" + kind);
        return names;
    }();
    return ids;
}

void ValidateEnemyPool(const std::string& file, const marlow::PoolGenEnemyConfig& config,
                       std::vector<std::string>& problems) {
    // The unit lookup below needs the agent configurations. Testing for emptiness first loads them
    // when this check runs on its own, and saves reading them again for each pool once they are
    // there.
    if (marlow::ConfigManager::AgnetConfigs().empty()) marlow::ConfigManager::Instance().ReadLocalConfigs();
    // A generated building's spawn room keeps its rolled enemies, so none may stand there.
    if (config.RateSpawnEnemy.empty() || config.RateSpawnEnemy.front() != 0)
        problems.push_back(file + ": RateSpawnEnemy must start with 0");
    // The two tests are chained with else, so an unknown name gives one message and not a second
    // about its missing configuration. A known name still needs a configuration, since the list of
    // ids is kept by hand.
    for (const auto& group : config.listGenEnemy)
        for (const auto& enemy : group.listEnemy)
            if (!EnemyUnitIds().contains(enemy.nameID))
                problems.push_back(file + ": unknown enemy unit '" + enemy.nameID + "'");
            else if (!marlow::AgentConfigExtension::GetAgentConfig(enemy.nameID))
                problems.push_back(file + ": no agent configuration for '" + enemy.nameID + "'");
    // Runs from 0 to 40 inclusive, so the spawn depth needs a group too, even though its spawn
    // rate must be 0. A group of weight 0 does not fill a depth, whatever depths it holds.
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
    // A folder without documents would add no rows and so pass unnoticed. It gets a row under its
    // own path instead, whose check returns one problem each time it is run.
    if (files.empty()) rows.push_back({folder, [](const std::string& file) { return std::vector{file + ": empty"}; }});
    // The file list is read when the table is built, so a new pool document gets its row without a
    // change to the code.
    for (const std::string& file : files)
        rows.push_back({file, [validate](const std::string& path) {
                            // Bridges two signatures: ReadProblems hands its callback the record
                            // and the problem list, while validate also wants the path for its
                            // messages. validate is captured by value because the row outlives
                            // this call; path can be captured by reference because the callback is
                            // used while the row's own call is still running.
                            return ReadProblems<T>(path, [&](const T& record, std::vector<std::string>& problems) {
                                validate(path, record, problems);
                            });
                        }});
}

} // namespace

// Builds the table that pairs each document's path with the function that checks it. The single
// documents are not read here; their checks run when the caller invokes a row with its path. The
// two pool folders are listed now, to find out which rows they need.
std::vector<ShippedDocument> testsupport::CampaignDocuments() {
    std::vector<ShippedDocument> rows = {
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
                     // The catalogue's rules for spawn, exits and boss are not applied to this
                     // document; beyond what ReadProblems reports, it must hold a fixed layout.
                     if (!config.FixedLayout) problems.push_back("TutorialFirstPlayBuildingConfig: no fixed layout");
                 });
         }},
        {"Configs/StatTalentsConfigs.json",
         [](const std::string& file) { return ReadProblems<marlow::TalentsStatConfigs>(file, ValidateTalentTrees); }},
        {"Configs/AgentConfig/Heroes.json", AgentDefinitionProblems},
        {"Configs/AgentConfig/Enemies.json", AgentDefinitionProblems},
        {"Configs/AgentConfig/Bosses.json", AgentDefinitionProblems},
        {"Configs/MatchingPlayerConfig.json",
         [](const std::string& file) { return ReadProblems<marlow::MatchingPlayerConfig>(file, ValidateMatching); }},
        // The side modes: both modes with stages and texts, a ticket with its item for each, and every blueprint
        // farm stage on a building of the catalogue.
        {"Configs/SideModeConfig.json",
         [](const std::string& file) {
             return ReadProblems<marlow::ConfigDict<marlow::SideModeConfig>>(
                 file,
                 [&file](const marlow::ConfigDict<marlow::SideModeConfig>& modes, std::vector<std::string>& problems) {
                     // Loads the texts before HasText is asked about the modes' descriptions
                     // below.
                     marlow::LocalizationManager::Instance().Load();
                     // Looks the modes up by their codes instead of walking the document, so a
                     // missing mode is noticed. A further mode in the document would not be
                     // checked here.
                     for (const char* code : {"VedidazuvUvuvi", "DivuRavi"}) {
                         auto found = modes.find(code);
                         if (found == modes.end() || !found->second) {
                             problems.push_back(file + ": no mode " + code);
                             continue;
                         }
                         // A copy, because NormalizeAfterLoad changes the mode and the record
                         // passed in is const. The stage count and the ignored keys are read after
                         // it, so they describe the mode in its normalized form.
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
                     // The null test comes first, so DailyAmount is read only from a ticket that
                     // exists.
                     for (const auto& [code, ticket] : tickets)
                         if (!ticket || ticket->DailyAmount < 1)
                             problems.push_back(file + ": " + code + " refills nothing a day");
                     // Reads the item registry only to compare it with the tickets. The inner
                     // callback leaves its own problem list unnamed and writes to the outer one,
                     // so a ticket without an item is reported under the ticket document. Problems
                     // of the registry itself are dropped with items and do not count against this
                     // row.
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
                     // Drops what an earlier check may have left in the catalogue's cache, so the
                     // stages below are looked up afresh.
                     marlow::BuildingLayoutCatalogSO::ResetCache();
                     for (const auto& stage : config.Stages) {
                         std::shared_ptr<const marlow::NamedBuildingLayout> layout;
                         // The order protects the reads: a null stage stops before its LayoutId is
                         // used, and Dangers is looked at only for a stage whose building was
                         // found. The layout itself is not needed, just the fact that the lookup
                         // succeeded.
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
    // The record type has to match the second parameter of the validator, which is passed as a
    // plain function pointer. A further folder of documents needs one such call and a validator of
    // the same form.
    AddFolderRows<marlow::RoomRewardMergedConfig>(rows, "Configs/RoomGenerator/GenRewards", ValidateRoomRewards);
    AddFolderRows<marlow::PoolGenEnemyConfig>(rows, "Configs/RoomGenerator/GenEnemys", ValidateEnemyPool);
    return rows;
}
