// The typed game events: each builds its SDK copy and its text copy in the order the event lists its keys.
#include "engine/core/format.h"
#include "telemetry/analytics/event_sending.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

using namespace event_sending;

// Turns typed game values into two parallel parameter lists, an SDK bag and a list of texts for
// the second service, and sends both under one event name. Events whose lists carry the same keys
// fill them in step through Both; events whose lists differ build each by hand, and some send the
// SDK bag alone. The claim, side-mode and ad-offer events fill one bag and hand it to
// SendCustomEvent with an optional level. No state is kept here between calls: each call builds
// fresh lists, fills them in key order and sends them last.
std::string Text(int64_t value) { return std::to_string(value); }

// One event whose two copies carry the same keys.
struct Both {
    // The SDK bag keeps numbers as numbers, so a value added with Int stays numeric on that side.
    DataParameterTracking sdk;
    // The mirror list holds text only, so each number has to pass through Text before it is put
    // here.
    MirrorTexts mirror;

    // The one key whose value differs between the copies: the SDK gets the level's Index, the
    // mirror gets its Id. Adding "level_id" with Int or Str instead would give both services the
    // same value and break that split.
    void Level(const TrackingLevel& level) {
        sdk.AddParam("level_id", level.Index);
        Put(mirror, "level_id", level.Id);
    }
    // Adds one number to both lists under the same key: for "quantity" and 7 the SDK bag gets the
    // number 7 and the mirror gets the text "7".
    void Int(std::string_view key, int32_t value) {
        sdk.AddParam(key, value);
        Put(mirror, key, Text(value));
    }
    // The mirror makes its own string from the view, so its entry does not depend on how long the
    // caller's text lives.
    void Str(std::string_view key, std::string_view value) {
        sdk.AddParam(key, value);
        Put(mirror, key, std::string(value));
    }
    // Sends the SDK copy first, then the mirror. Neither list is cleared, so a second call would
    // repeat the same parameters; each event therefore builds a new Both.
    void Send(std::string_view name) const {
        SendSdkCopy(name, sdk);
        SendMirror(name, mirror);
    }
};

// Sends a bare event name to each service. The two names are separate arguments because the
// tutorial events use a longer name on the SDK side, and an empty mirror name means the event goes
// to the SDK only.
void NoParameterEvent(std::string_view sdkName, std::string_view mirrorName) {
    // Without a manager instance only the SDK copy is skipped; the mirror line below does not
    // depend on it.
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent(sdkName);
    if (!mirrorName.empty()) SendMirror(mirrorName);
}

// The "run_end" keys of the SDK copy, "run_result" optional, in order.
void AddRunSdkKeys(DataParameterTracking& bag, const RunEndData& data, bool withResult) {
    // Shared by "run_end" and "run_exit", so a key added or renamed here changes both SDK events.
    // The mirror list of "run_end" is written out separately and has to be changed by hand.
    bag.AddParam("level_id", data.Level.Index);
    bag.AddParam("run_id", data.RunId);
    // "run_exit" passes false, so its bag has no "run_result" key at all rather than an empty one.
    // The explicit string_view hands the value over as text.
    if (withResult) bag.AddParam("run_result", std::string_view(data.RunResult));
    // The cast makes the SDK value a double, while the mirror of "run_end" prints the same score
    // as a whole number through Text.
    bag.AddParam("power_score", static_cast<double>(data.PowerScore));
    bag.AddParam("run_duration", data.RunDuration);
    bag.AddParam("turns_taken", data.TurnsTaken);
    bag.AddParam("clock_timer", static_cast<double>(data.ClockTimer));
    // Gold and blueprints share one SDK key as a single text, gold first. Readers of the value
    // depend on that order. The temporary string lives until the end of the statement, so the view
    // is valid during the call.
    bag.AddParam("looted_reward",
                 std::string_view(TrackingParams::FormatArray({data.LootedGold, data.LootedBlueprint})));
    bag.AddParam("total_rooms", data.TotalRooms);
    bag.AddParam("looted_rooms", data.LootedRooms);
    // The same value is named "current_player_level" in the mirror list of "run_end", so a search
    // for one key name finds only one of the two copies.
    bag.AddParam("player_level", data.PlayerLevel);
    bag.AddParam("battle_rooms_visited", data.BattleRoomsVisited);
    bag.AddParam("last_room_id", data.LastRoomId);
    bag.AddParam("last_room_type", std::string_view(data.LastRoomType));
    bag.AddParam("remaining_player_hp", data.RemainingPlayerHp);
    bag.AddParam("min_player_hp", data.MinPlayerHp);
    bag.AddParam("remaining_enemy_hp", data.RemainingEnemyHp);
    bag.AddParam("last_battle_dps", data.LastBattleDps);
    bag.AddParam("total_playtime", data.TotalPlaytime);
}

} // namespace

// ---- start-up and tutorial events

void FirebaseManager::LoadingAOAEvent() { NoParameterEvent("loading_aoa", "loading_aoa"); }
// The loading-step events use one name for both services and call NoParameterEvent directly,
// without the Guarded wrapper that the tutorial events below have.
void FirebaseManager::StartLoadingRemoteConfigEvent() {
    NoParameterEvent("start_loading_remoteconfig", "start_loading_remoteconfig");
}
void FirebaseManager::LoadingRemoteConfigEvent() { NoParameterEvent("loading_remoteconfig", "loading_remoteconfig"); }
void FirebaseManager::LoadingRemoteconfigTimeout() {
    NoParameterEvent("loading_remoteconfig_timeout", "loading_remoteconfig_timeout");
}
void FirebaseManager::CheckConsentEvent() { NoParameterEvent("check_consent", "check_consent"); }
void FirebaseManager::CheckUpdateAppVersionEvent() {
    NoParameterEvent("check_update_app_version", "check_update_app_version");
}
void FirebaseManager::StartLoadingAdsFrameworkEvent() {
    NoParameterEvent("start_loading_ads_framework", "start_loading_ads_framework");
}
void FirebaseManager::LoadingSceneEvent() { NoParameterEvent("loading_scene", "loading_scene"); }

// The empty second argument leaves out the mirror, so the two "ftue_loading" events reach the SDK
// only.
void FirebaseManager::FtueLoadingStartEvent() {
    Guarded("ftue_loading_start", [] { NoParameterEvent("ftue_loading_start", {}); });
}
void FirebaseManager::FtueLoadingFinishEvent() {
    Guarded("ftue_loading_finish", [] { NoParameterEvent("ftue_loading_finish", {}); });
}

// Builds the mirror name first and derives the SDK name from it by adding "ftue_". For the id "3"
// the mirror event is "show_tut_3" and the SDK event is "ftue_show_tut_3". The start and finish
// events follow the same scheme with their own prefixes. The id becomes part of the event name, so
// each new id creates a new event name in both services.
void FirebaseManager::ShowTutorialEvent(std::string_view tutorialId) {
    const std::string mirror = "show_tut_" + std::string(tutorialId);
    Guarded(mirror, [&] { NoParameterEvent("ftue_" + mirror, mirror); });
}
void FirebaseManager::StartTutorialEvent(std::string_view tutorialId) {
    const std::string mirror = "start_tut_" + std::string(tutorialId);
    Guarded(mirror, [&] { NoParameterEvent("ftue_" + mirror, mirror); });
}
void FirebaseManager::FinishTutorialEvent(std::string_view tutorialId) {
    const std::string mirror = "finish_tut_" + std::string(tutorialId);
    Guarded(mirror, [&] { NoParameterEvent("ftue_" + mirror, mirror); });
}
// Takes the whole mirror name from the caller and adds no "show_tut_" or similar part: "step_2" is
// sent as "step_2" to the mirror and as "ftue_step_2" to the SDK.
void FirebaseManager::TutorialEvent(std::string_view eventName) {
    // The view is copied into a string because the "ftue_" concatenation below needs one.
    const std::string mirror(eventName);
    Guarded(mirror, [&] { NoParameterEvent("ftue_" + mirror, mirror); });
}

// ---- run, room and gameplay events

void FirebaseManager::RunStartEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId,
                                    int32_t totalPlaytime) {
    // The body captures the arguments by reference, as the other Guarded bodies do, so it must
    // have run before this method returns. The name given to Guarded is separate from the one
    // given to Send; a rename has to change both.
    Guarded("run_start", [&] {
        Both e;
        e.Level(level);
        e.Int("attempt_index", attemptIndex);
        e.Int("run_id", runId);
        e.Int("total_playtime", totalPlaytime);
        e.Send("run_start");
    });
}

void FirebaseManager::RunEndEvent(const RunEndData& data) {
    Guarded("run_end", [&] {
        // Both cannot be used here because the key sets differ: the SDK bag has 19 keys and the
        // mirror has 20, since the loot is one key there and two here.
        DataParameterTracking bag;
        AddRunSdkKeys(bag, data, true);
        SendSdkCopy("run_end", bag);
        // Written out key by key in the order of the SDK bag, with "looted_gold" and
        // "looted_blueprint" standing where the SDK has "looted_reward". A field added to
        // AddRunSdkKeys does not appear here by itself.
        const MirrorTexts mirror = {
            {"level_id", data.Level.Id},
            {"run_id", Text(data.RunId)},
            {"run_result", data.RunResult},
            {"power_score", Text(data.PowerScore)},
            {"run_duration", Text(data.RunDuration)},
            {"turns_taken", Text(data.TurnsTaken)},
            {"clock_timer", engine::FormatValue(data.ClockTimer, "0.##")},
            {"looted_gold", Text(data.LootedGold)},
            {"looted_blueprint", Text(data.LootedBlueprint)},
            {"total_rooms", Text(data.TotalRooms)},
            {"looted_rooms", Text(data.LootedRooms)},
            {"current_player_level", Text(data.PlayerLevel)},
            {"battle_rooms_visited", Text(data.BattleRoomsVisited)},
            {"last_room_id", Text(data.LastRoomId)},
            {"last_room_type", data.LastRoomType},
            {"remaining_player_hp", Text(data.RemainingPlayerHp)},
            {"min_player_hp", Text(data.MinPlayerHp)},
            {"remaining_enemy_hp", Text(data.RemainingEnemyHp)},
            {"last_battle_dps", Text(data.LastBattleDps)},
            {"total_playtime", Text(data.TotalPlaytime)},
        };
        SendMirror("run_end", mirror);
    });
}

void FirebaseManager::RunExitEvent(const RunEndData& data, std::string_view lastScreen) {
    // Reuses the "run_end" keys without the result and adds "last_screen" as the final key, which
    // makes 19 again. There is no mirror list, so this event goes out as an SDK copy only.
    Guarded("run_exit", [&] {
        DataParameterTracking bag;
        AddRunSdkKeys(bag, data, false);
        bag.AddParam("last_screen", lastScreen);
        SendSdkCopy("run_exit", bag);
    });
}

void FirebaseManager::RoomStartEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId, int32_t roomId,
                                     std::string_view roomType, int32_t roomCount) {
    // SDK copy only, so the level is sent as its Index and its Id is not sent at all. The same
    // holds for "room_end".
    Guarded("room_start", [&] {
        DataParameterTracking bag;
        bag.AddParam("level_id", level.Index);
        bag.AddParam("attempt_index", attemptIndex);
        bag.AddParam("run_id", runId);
        bag.AddParam("room_id", roomId);
        bag.AddParam("room_type", roomType);
        bag.AddParam("room_count", roomCount);
        SendSdkCopy("room_start", bag);
    });
}

void FirebaseManager::RoomEndEvent(const TrackingLevel& level, int32_t attemptIndex, int32_t runId, int32_t roomId,
                                   std::string_view roomType, int32_t roomCount, int32_t remainingPlayerHp,
                                   int32_t remainingEnemyHp) {
    // The first six keys match "room_start" in name and order, so the two events can be compared
    // room by room. The two remaining-HP values are added after them.
    Guarded("room_end", [&] {
        DataParameterTracking bag;
        bag.AddParam("level_id", level.Index);
        bag.AddParam("attempt_index", attemptIndex);
        bag.AddParam("run_id", runId);
        bag.AddParam("room_id", roomId);
        bag.AddParam("room_type", roomType);
        bag.AddParam("room_count", roomCount);
        bag.AddParam("remaining_player_hp", remainingPlayerHp);
        bag.AddParam("remaining_enemy_hp", remainingEnemyHp);
        SendSdkCopy("room_end", bag);
    });
}

void FirebaseManager::RoguelikeSkillUpgradeEvent(const TrackingLevel& level, std::string_view skillID, int32_t newStar,
                                                 int32_t roomId, std::string_view roomType, int32_t roomCount,
                                                 std::string_view playMode) {
    // The two copies are built separately because the mirror carries only four of the seven keys:
    // the room id, type and count go to the SDK alone.
    Guarded("roguelike_upgrade", [&] {
        DataParameterTracking bag;
        bag.AddParam("level_id", level.Index);
        bag.AddParam("skill_id", skillID);
        bag.AddParam("new_star", newStar);
        bag.AddParam("room_id", roomId);
        bag.AddParam("room_type", roomType);
        bag.AddParam("room_count", roomCount);
        bag.AddParam("play_mode", playMode);
        SendSdkCopy("roguelike_upgrade", bag);
        // The views are turned into strings because the mirror list holds its own texts. The level
        // is given as its Id here, against its Index in the bag above.
        SendMirror("roguelike_upgrade", MirrorTexts{{"level_id", level.Id},
                                                    {"skill_id", std::string(skillID)},
                                                    {"new_star", Text(newStar)},
                                                    {"play_mode", std::string(playMode)}});
    });
}

void FirebaseManager::GameplayActionEvent(int32_t runId, int32_t mapId, int32_t rankId, int32_t actorRole,
                                          std::string_view action, int32_t turn, int32_t roomRow, int32_t roomDepth,
                                          int32_t battleId, int32_t runElapsedSec, std::string_view detail) {
    // Numeric form: the run, map, rank and role ids stay numbers in the SDK bag and become decimal
    // text in the mirror. The overload is picked by the argument types alone, and the text form
    // further down sends the same event name.
    Guarded("gameplay_action", [&] {
        Both e;
        e.Int("run_id", runId);
        e.Int("map_id", mapId);
        e.Int("rank_id", rankId);
        e.Int("actor_role", actorRole);
        e.Str("action", action);
        e.Int("turn", turn);
        e.Int("room_row", roomRow);
        e.Int("room_depth", roomDepth);
        e.Int("battle_id", battleId);
        e.Int("run_elapsed_sec", runElapsedSec);
        // An empty detail leaves the key out of both copies, so a missing "detail" means that the
        // caller had nothing to add.
        if (!detail.empty()) e.Str("detail", detail);
        e.Send("gameplay_action");
    });
}

void FirebaseManager::PlayerStuckEvent(int32_t runId, int32_t mapId, int32_t rankId, std::string_view stuckReason,
                                       int32_t turn, int32_t roomRow, int32_t roomDepth, std::string_view state,
                                       std::string_view lastAction, int32_t elapsedSinceProgressSec,
                                       int32_t runElapsedSec, std::string_view recentBlockedReasons,
                                       std::string_view detail) {
    // Numeric form of the stuck report, with the ids as numbers. Its keys and their order have to
    // be kept the same as in the text form below, since both send "player_stuck".
    Guarded("player_stuck", [&] {
        Both e;
        e.Int("run_id", runId);
        e.Int("map_id", mapId);
        e.Int("rank_id", rankId);
        e.Str("stuck_reason", stuckReason);
        e.Int("turn", turn);
        e.Int("room_row", roomRow);
        e.Int("room_depth", roomDepth);
        e.Str("state", state);
        e.Str("last_action", lastAction);
        // The key is shorter than the parameter name: this is the time since the last progress,
        // while "run_elapsed_sec" on the next line is the time since the run began.
        e.Int("stuck_elapsed_sec", elapsedSinceProgressSec);
        e.Int("run_elapsed_sec", runElapsedSec);
        // The two optional texts are tested separately, so the event can have either, both or
        // neither. With both empty it ends at "run_elapsed_sec".
        if (!recentBlockedReasons.empty()) e.Str("recent_blocked", recentBlockedReasons);
        if (!detail.empty()) e.Str("detail", detail);
        e.Send("player_stuck");
    });
}

// Text form of the same event: the four leading ids go through Str, so both services get them as
// the caller wrote them. Keys and order equal the numeric form, which means "run_id" in the SDK
// data is a number or a text depending on the overload called. A key changed in one form has to be
// changed in the other.
void FirebaseManager::GameplayActionEvent(std::string_view runId, std::string_view mapId, std::string_view rankId,
                                          std::string_view actorRole, std::string_view action, int32_t turn,
                                          int32_t roomRow, int32_t roomDepth, int32_t battleId, int32_t runElapsedSec,
                                          std::string_view detail) {
    Guarded("gameplay_action", [&] {
        Both e;
        e.Str("run_id", runId);
        e.Str("map_id", mapId);
        e.Str("rank_id", rankId);
        e.Str("actor_role", actorRole);
        e.Str("action", action);
        e.Int("turn", turn);
        e.Int("room_row", roomRow);
        e.Int("room_depth", roomDepth);
        e.Int("battle_id", battleId);
        e.Int("run_elapsed_sec", runElapsedSec);
        if (!detail.empty()) e.Str("detail", detail);
        e.Send("gameplay_action");
    });
}

// Text form of the stuck report. Run, map and rank ids are texts here; the turn, room and time
// values stay numbers as in the numeric form, and the same two texts are left out when empty.
void FirebaseManager::PlayerStuckEvent(std::string_view runId, std::string_view mapId, std::string_view rankId,
                                       std::string_view stuckReason, int32_t turn, int32_t roomRow, int32_t roomDepth,
                                       std::string_view state, std::string_view lastAction,
                                       int32_t elapsedSinceProgressSec, int32_t runElapsedSec,
                                       std::string_view recentBlockedReasons, std::string_view detail) {
    Guarded("player_stuck", [&] {
        Both e;
        e.Str("run_id", runId);
        e.Str("map_id", mapId);
        e.Str("rank_id", rankId);
        e.Str("stuck_reason", stuckReason);
        e.Int("turn", turn);
        e.Int("room_row", roomRow);
        e.Int("room_depth", roomDepth);
        e.Str("state", state);
        e.Str("last_action", lastAction);
        e.Int("stuck_elapsed_sec", elapsedSinceProgressSec);
        e.Int("run_elapsed_sec", runElapsedSec);
        if (!recentBlockedReasons.empty()) e.Str("recent_blocked", recentBlockedReasons);
        if (!detail.empty()) e.Str("detail", detail);
        e.Send("player_stuck");
    });
}

// ---- item, chest, talent and progression events

void FirebaseManager::UpgradeGearEvent(const TrackingLevel& level, std::string_view codenameGear, int32_t totalPlaytime,
                                       int32_t coinSpent, int32_t blueprintSpent, int32_t nextLevel) {
    // The last four arguments are neighbouring integers of different meaning in the signature only
    // by position, so swapped coins and blueprints would still compile and be sent under the wrong
    // keys.
    Guarded("upgrade_gear", [&] {
        Both e;
        e.Level(level);
        e.Str("codename_gear", codenameGear);
        e.Int("total_playtime", totalPlaytime);
        e.Int("coin_spent", coinSpent);
        e.Int("blueprint_spent", blueprintSpent);
        e.Int("next_level", nextLevel);
        e.Send("upgrade_gear");
    });
}

// The playtime comes before the gear name here, in the signature and in the key order, whereas the
// upgrade and merge events have it after the name.
void FirebaseManager::EquipGearEvent(const TrackingLevel& level, int32_t totalPlaytime, std::string_view codenameGear,
                                     std::string_view rarityGear, int32_t gearLevel) {
    Guarded("equip_gear", [&] {
        Both e;
        e.Level(level);
        e.Int("total_playtime", totalPlaytime);
        e.Str("codename_gear", codenameGear);
        e.Str("rarity_gear", rarityGear);
        e.Int("gear_level", gearLevel);
        e.Send("equip_gear");
    });
}

// The tier is sent as text, unlike "next_level" in the upgrade event, which is a number.
void FirebaseManager::MergeGearEvent(const TrackingLevel& level, std::string_view codenameGear, int32_t totalPlaytime,
                                     std::string_view nextTier) {
    Guarded("merge_gear", [&] {
        Both e;
        e.Level(level);
        e.Str("codename_gear", codenameGear);
        e.Int("total_playtime", totalPlaytime);
        e.Str("next_tier", nextTier);
        e.Send("merge_gear");
    });
}

// One event per call with the whole result of an opening: five rarity counts, the price and the
// balance. The counts are plain integers in a row, so their order in the call has to match the
// signature; the compiler cannot notice a swap.
void FirebaseManager::OpenChestEvent(int32_t openId, const TrackingLevel& level, std::string_view chestType,
                                     int32_t openMode, int32_t totalPlaytime, int32_t commonCount,
                                     int32_t uncommonCount, int32_t rareCount, int32_t epicCount, int32_t sEpicCount,
                                     std::string_view currencyType, int32_t costAmount, int32_t chestOpenCount,
                                     int32_t balanceBefore) {
    Guarded("open_chest", [&] {
        Both e;
        // "open_id" comes first here and in "chest_reward". When the caller passes the same number
        // to both, the rewards can be joined to their opening.
        e.Int("open_id", openId);
        e.Level(level);
        e.Str("chest_type", chestType);
        e.Int("open_mode", openMode);
        e.Int("total_playtime", totalPlaytime);
        e.Int("common_count", commonCount);
        e.Int("uncommon_count", uncommonCount);
        e.Int("rare_count", rareCount);
        e.Int("epic_count", epicCount);
        e.Int("s_epic_count", sEpicCount);
        e.Str("currency_type", currencyType);
        e.Int("cost_amount", costAmount);
        e.Int("chest_open_count", chestOpenCount);
        e.Int("balance_before", balanceBefore);
        e.Send("open_chest");
    });
}

// Describes one piece of gear per call, so an opening that gives several pieces needs several
// calls with the same open id. The mode and chest type are repeated from "open_chest", which lets
// a reward be read without the join.
void FirebaseManager::ChestRewardEvent(int32_t openId, const TrackingLevel& level, int32_t openMode,
                                       std::string_view chestType, std::string_view codenameGear,
                                       std::string_view rarityGear, std::string_view typeGear) {
    Guarded("chest_reward", [&] {
        Both e;
        e.Int("open_id", openId);
        e.Level(level);
        e.Int("open_mode", openMode);
        e.Str("chest_type", chestType);
        e.Str("codename_gear", codenameGear);
        e.Str("rarity_gear", rarityGear);
        e.Str("type_gear", typeGear);
        e.Send("chest_reward");
    });
}

// The upgrade level is text while the two costs are numbers, so only the costs can be summed as
// numbers in the SDK data.
void FirebaseManager::TalentTreeUpgradeEvent(const TrackingLevel& level, int32_t coinSpent, int32_t hammerSpent,
                                             std::string_view upgradeLevel, std::string_view treeType) {
    Guarded("talent_tree_upgrade", [&] {
        Both e;
        e.Level(level);
        e.Int("coin_spent", coinSpent);
        e.Int("hammer_spent", hammerSpent);
        e.Str("upgrade_level", upgradeLevel);
        e.Str("tree_type", treeType);
        e.Send("talent_tree_upgrade");
    });
}

// Packs 21 of the numbers into four texts for the SDK and sends them as separate keys to the
// mirror. This gives 9 keys on the SDK side and 25 on the mirror side, which is why Both is not
// used.
void FirebaseManager::PlayerProgressionEvent(const PlayerProgressionData& d) {
    Guarded("player_progression", [&] {
        DataParameterTracking bag;
        bag.AddParam("level_id", d.Level.Index);
        bag.AddParam("play_mode", std::string_view(d.PlayMode));
        bag.AddParam("power_score", static_cast<double>(d.PowerScore));
        bag.AddParam("attempt_index", d.AttemptIndex);
        // HP first, damage second; the "gear_stat" text below has the same order.
        bag.AddParam("talent_tree_stat",
                     std::string_view(TrackingParams::FormatArray({d.TalentTreeHp, d.TalentTreeDmg})));
        bag.AddParam("gear_stat", std::string_view(TrackingParams::FormatArray({d.GearHp, d.GearDmg})));
        // Eleven counts in one text, where the position is the only label. The S count is fifth,
        // between Epic and Epic1. Inserting or moving an entry would change the meaning of the
        // later positions for whoever reads the text.
        bag.AddParam("gear_equipped",
                     std::string_view(TrackingParams::FormatArray(
                         {d.CommonGearEquipped, d.UncommonGearEquipped, d.RareGearEquipped, d.EpicGearEquipped,
                          d.SGearEquipped, d.Epic1GearEquipped, d.Epic2GearEquipped, d.LegendaryGearEquipped,
                          d.Legendary1GearEquipped, d.Legendary2GearEquipped, d.Legendary3GearEquipped})));
        // Six levels by position: weapon, armor, artifact, helmet, gloves, boots. The mirror lists
        // the same six under their own keys.
        bag.AddParam("equipment_level",
                     std::string_view(TrackingParams::FormatArray(
                         {d.WeaponLevel, d.ArmorLevel, d.ArtifactLevel, d.HelmetLevel, d.GlovesLevel, d.BootsLevel})));
        // The playtime is sent in this bag only; the mirror list below has no such key.
        bag.AddParam("total_playtime", d.TotalPlaytime);
        SendSdkCopy("player_progression", bag);
        // The four packed texts are opened up here into one key per number. A new gear tier
        // therefore needs two edits: one more position in the array above and one more key in this
        // list.
        const MirrorTexts mirror = {
            {"level_id", d.Level.Id},
            {"play_mode", d.PlayMode},
            {"power_score", Text(d.PowerScore)},
            {"attempt_index", Text(d.AttemptIndex)},
            {"talent_tree_hp", Text(d.TalentTreeHp)},
            {"talent_tree_dmg", Text(d.TalentTreeDmg)},
            {"gear_hp", Text(d.GearHp)},
            {"gear_dmg", Text(d.GearDmg)},
            {"common_gear_equipped", Text(d.CommonGearEquipped)},
            {"uncommon_gear_equipped", Text(d.UncommonGearEquipped)},
            {"rare_gear_equipped", Text(d.RareGearEquipped)},
            {"epic_gear_equipped", Text(d.EpicGearEquipped)},
            {"s_gear_equipped", Text(d.SGearEquipped)},
            {"epic1_gear_equipped", Text(d.Epic1GearEquipped)},
            {"epic2_gear_equipped", Text(d.Epic2GearEquipped)},
            {"legendary_gear_equipped", Text(d.LegendaryGearEquipped)},
            {"legendary1_gear_equipped", Text(d.Legendary1GearEquipped)},
            {"legendary2_gear_equipped", Text(d.Legendary2GearEquipped)},
            {"legendary3_gear_equipped", Text(d.Legendary3GearEquipped)},
            {"weapon_level", Text(d.WeaponLevel)},
            {"armor_level", Text(d.ArmorLevel)},
            {"artifact_level", Text(d.ArtifactLevel)},
            {"helmet_level", Text(d.HelmetLevel)},
            {"gloves_level", Text(d.GlovesLevel)},
            {"boots_level", Text(d.BootsLevel)},
        };
        SendMirror("player_progression", mirror);
    });
}

// ---- economy, idle reward, chapter reward and ad events

void FirebaseManager::EconomyEvent(std::string_view eventName, const TrackingLevel& level, int32_t totalPlaytime,
                                   std::string_view source, int32_t quantity) {
    // The event name comes from the caller and serves as the guard name, the name sent and the
    // choice of the source key.
    Guarded(eventName, [&] {
        Both e;
        e.Level(level);
        e.Int("total_playtime", totalPlaytime);
        // The test is on the exact ending, underscore included: "coin_spent" gives "spent_source",
        // while "coin_earn" or a bare "spent" gives "earn_source".
        e.Str(eventName.ends_with("_spent") ? "spent_source" : "earn_source", source);
        e.Int("quantity", quantity);
        e.Send(eventName);
    });
}

void FirebaseManager::AfkClaimEvent(const TrackingLevel& level, int32_t totalPlaytime, int32_t coinEarn,
                                    int32_t blueprintEarn) {
    // Coins and blueprints are separate keys in both copies here, unlike the packed
    // "looted_reward" text of the run events.
    Guarded("afk_claim", [&] {
        Both e;
        e.Level(level);
        e.Int("total_playtime", totalPlaytime);
        e.Int("coin_earn", coinEarn);
        e.Int("blueprint_earn", blueprintEarn);
        e.Send("afk_claim");
    });
}

void FirebaseManager::QuickAfkClaimEvent(const TrackingLevel& level, int32_t totalPlaytime,
                                         std::string_view resourceSpent) {
    // The level comes last here and second in the chapter reward event, against first in
    // "afk_claim". This affects only the order of the keys, not their values.
    Guarded("quick_afk_claim", [&] {
        Both e;
        e.Int("total_playtime", totalPlaytime);
        e.Str("resource_spent", resourceSpent);
        e.Level(level);
        e.Send("quick_afk_claim");
    });
}

void FirebaseManager::ChapterRewardClaimEvent(const TrackingLevel& level, int32_t totalPlaytime,
                                              std::string_view chapterRewardId) {
    Guarded("chapter_reward_claim", [&] {
        Both e;
        e.Int("total_playtime", totalPlaytime);
        e.Level(level);
        e.Str("chapter_reward_id", chapterRewardId);
        e.Send("chapter_reward_claim");
    });
}

void FirebaseManager::RewardedAdEvent(std::string_view eventName, const TrackingLevel& level, int32_t totalPlaytime,
                                      std::string_view placement) {
    // The caller chooses the event name, so the steps of a rewarded ad can share one set of keys.
    Guarded(eventName, [&] {
        Both e;
        e.Level(level);
        e.Int("total_playtime", totalPlaytime);
        // Fixed text, the same for each event sent through this method; what varies is the event
        // name and the placement.
        e.Str("ads_type", "reward_ad");
        e.Str("placement", placement);
        e.Send(eventName);
    });
}

void FirebaseManager::SendAdDurationEvent(int64_t durationInMilliseconds, std::string_view adsNetwork,
                                          std::string_view adType) {
    // Has its own handler in place of Guarded, so a std::exception raised while building or
    // sending is reported with this method's message and does not reach the caller.
    try {
        DataParameterTracking bag;
        // A 32-bit float holds whole numbers exactly up to 16,777,216, which is a little over four
        // and a half hours in milliseconds. Above that the SDK value may be rounded, while the
        // mirror text below is made from the full 64-bit number.
        bag.AddParam("duration", static_cast<float>(durationInMilliseconds));
        bag.AddParam("ad_type", adType);
        bag.AddParam("ads_network", adsNetwork);
        SendSdkCopy("ad_show_duration", bag);
        SendMirror("ad_show_duration", MirrorTexts{{"duration", Text(durationInMilliseconds)},
                                                   {"ad_type", std::string(adType)},
                                                   {"ads_network", std::string(adsNetwork)}});
    } catch (const std::exception& error) {
        ReportError(std::string("Error sending ad duration event: ") + error.what());
    }
}

// ---- events that no feature sends

void FirebaseManager::UserStatsEvent(float avgFps, float minFps, float maxFps, int32_t lowFpsCount,
                                     int32_t frameDataCount, float duration) {
    // The guard name and the sent name differ: the body is guarded as "user_stats", but both
    // services receive "framerate".
    Guarded("user_stats", [&] {
        DataParameterTracking bag;
        bag.AddParam("fps_avg", avgFps);
        bag.AddParam("fps_min", minFps);
        bag.AddParam("fps_max", maxFps);
        bag.AddParam("less20_count", lowFpsCount);
        bag.AddParam("frame_data_count", frameDataCount);
        bag.AddParam("frame_duration", duration);
        SendSdkCopy("framerate", bag);
        // The mirror gets the rates and the duration as formatted text, while the SDK bag above
        // keeps the unformatted floats. The two counts are plain whole numbers in both copies.
        SendMirror("framerate", MirrorTexts{{"fps_avg", engine::FormatValue(avgFps, "F2")},
                                            {"fps_min", engine::FormatValue(minFps, "F2")},
                                            {"fps_max", engine::FormatValue(maxFps, "F2")},
                                            {"less20_count", Text(lowFpsCount)},
                                            {"frame_data_count", Text(frameDataCount)},
                                            {"frame_duration", engine::FormatValue(duration, "F2")}});
    });
}

// Same single key as "version_force" below; only the event name tells the two apart.
void FirebaseManager::VersionUpdateEvent(std::string_view action) {
    Guarded("version_update", [&] {
        Both e;
        e.Str("action", action);
        e.Send("version_update");
    });
}

void FirebaseManager::VersionForceEvent(std::string_view action) {
    Guarded("version_force", [&] {
        Both e;
        e.Str("action", action);
        e.Send("version_force");
    });
}

void FirebaseManager::RatingEvent(std::string_view action, int32_t rating) {
    Guarded("rating_popup", [&] {
        Both e;
        e.Str("action", action);
        // The comparison is exact and case-sensitive. With "cancel" the rating argument is
        // ignored; with any other action it is sent as given, so a rating of 0 also goes out.
        if (action != "cancel") e.Int("rating", rating);
        e.Send("rating_popup");
    });
}

// ---- claim, side-mode and ad-offer events (the custom-event path)

void FirebaseManager::SideModeStartEvent(std::string_view mode, int32_t sideStage, int32_t ticketBefore,
                                         const TrackingLevel& level, int32_t totalPlaytime) {
    // These events fill only the typed bag and build no mirror list themselves; the bag and the
    // level go to SendCustomEvent together.
    DataParameterTracking bag;
    bag.AddParam("mode", mode);
    bag.AddParam("side_stage", sideStage);
    bag.AddParam("ticket_before", ticketBefore);
    bag.AddParam("level_id", level.Index);
    bag.AddParam("total_playtime", totalPlaytime);
    // The level is passed by pointer besides its Index in the bag, because the bag alone does not
    // hold the Id. Events without a level pass nullptr.
    SendCustomEvent("sidemode_start", bag, &level);
}

void FirebaseManager::SideModeEndEvent(std::string_view mode, int32_t sideStage, std::string_view result,
                                       int32_t runDuration, std::string_view reward, std::string_view bpFragmentLooted,
                                       bool isNewRecord, const TrackingLevel& level) {
    DataParameterTracking bag;
    bag.AddParam("mode", mode);
    bag.AddParam("side_stage", sideStage);
    bag.AddParam("result", result);
    bag.AddParam("run_duration", runDuration);
    bag.AddParam("reward", reward);
    bag.AddParam("bp_fragment_looted", bpFragmentLooted);
    // The flag is given as a word, "true" or "false", not as 1 or 0.
    bag.AddParam("is_new_record", isNewRecord ? "true" : "false");
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("sidemode_end", bag, &level);
}

void FirebaseManager::SideModeQuickRaidEvent(std::string_view mode, int32_t sideStage, int32_t ticketBefore,
                                             std::string_view reward, const TrackingLevel& level) {
    // Carries the reward but no result, duration or playtime; otherwise its leading keys match
    // "sidemode_start", which keeps mode, stage and tickets comparable.
    DataParameterTracking bag;
    bag.AddParam("mode", mode);
    bag.AddParam("side_stage", sideStage);
    bag.AddParam("ticket_before", ticketBefore);
    bag.AddParam("reward", reward);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("sidemode_quick_raid", bag, &level);
}

// Carries the placement only, without the "ads_type" key that the rewarded-ad events have.
void FirebaseManager::AdsShowEvent(std::string_view placement, const TrackingLevel& level, int32_t totalPlaytime) {
    DataParameterTracking bag;
    bag.AddParam("placement", placement);
    bag.AddParam("level_id", level.Index);
    bag.AddParam("total_playtime", totalPlaytime);
    SendCustomEvent("ads_show", bag, &level);
}

void FirebaseManager::IapOfferShowEvent(std::string_view packId, std::string_view location,
                                        const TrackingLevel& level) {
    DataParameterTracking bag;
    bag.AddParam("pack_id", packId);
    bag.AddParam("location", location);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("iap_offer_show", bag, &level);
}

void FirebaseManager::GrowthFundClaimEvent(std::string_view line, std::string_view milestone,
                                           std::string_view claimMode, int32_t claimId, const TrackingLevel& level) {
    // The milestone is text here, whereas the daily-mission and seven-day milestones are numbers,
    // so the same key name has different value types across events.
    DataParameterTracking bag;
    bag.AddParam("line", line);
    bag.AddParam("milestone", milestone);
    bag.AddParam("claim_mode", claimMode);
    bag.AddParam("claim_id", claimId);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("growth_fund_claim", bag, &level);
}

void FirebaseManager::PremiumCardClaimEvent(std::string_view cardType, int32_t dayIndex, int32_t activeDay) {
    DataParameterTracking bag;
    bag.AddParam("card_type", cardType);
    bag.AddParam("day_index", dayIndex);
    bag.AddParam("active_day", activeDay);
    // No level is taken by this method, so the bag has no "level_id" and the pointer is null. The
    // two seven-day events do the same.
    SendCustomEvent("premium_card_claim", bag, nullptr);
}

void FirebaseManager::DailyRewardClaimEvent(int32_t dayIndex, int32_t cycleIndex, int32_t activeDay,
                                            const TrackingLevel& level) {
    // Three day-like integers stand side by side in the signature; they are told apart by position
    // only, so a caller has to keep the order day, cycle, active day.
    DataParameterTracking bag;
    bag.AddParam("day_index", dayIndex);
    bag.AddParam("cycle_index", cycleIndex);
    bag.AddParam("active_day", activeDay);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("daily_reward_claim", bag, &level);
}

void FirebaseManager::DailyMissionClaimEvent(std::string_view missionId, int32_t activeDay,
                                             const TrackingLevel& level) {
    DataParameterTracking bag;
    bag.AddParam("mission_id", missionId);
    bag.AddParam("active_day", activeDay);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("daily_mission_claim", bag, &level);
}

void FirebaseManager::DailyMissionMilestoneClaimEvent(std::string_view type, int32_t milestone, int32_t activeDay,
                                                      const TrackingLevel& level) {
    // "type" is needed beside the milestone because the number alone does not say which milestone
    // track was claimed.
    DataParameterTracking bag;
    bag.AddParam("type", type);
    bag.AddParam("milestone", milestone);
    bag.AddParam("active_day", activeDay);
    bag.AddParam("level_id", level.Index);
    SendCustomEvent("daily_mission_milestone_claim", bag, &level);
}

void FirebaseManager::SevenDayQuestClaimEvent(std::string_view questId, int32_t questDay, int32_t activeDay) {
    // The quest's own day and the player's active day are separate keys, so a quest claimed on a
    // later day can be recognised: quest day 2 with active day 4, for example.
    DataParameterTracking bag;
    bag.AddParam("quest_id", questId);
    bag.AddParam("quest_day", questDay);
    bag.AddParam("active_day", activeDay);
    SendCustomEvent("seven_day_quest_claim", bag, nullptr);
}

void FirebaseManager::SevenDayMilestoneClaimEvent(int32_t milestone, int32_t activeDay) {
    // Identified by the milestone number alone; unlike the daily-mission milestone it has no
    // "type" key.
    DataParameterTracking bag;
    bag.AddParam("milestone", milestone);
    bag.AddParam("active_day", activeDay);
    SendCustomEvent("seven_day_milestone_claim", bag, nullptr);
}

} // namespace marlow
