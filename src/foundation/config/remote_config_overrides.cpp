/*
 * Turns a document's resource path into a remote key, fetches the patch text held for that key and
 * merges it onto the local JSON. TryApply drives the chain: TryGetPatch calls TryGetKey and asks
 * the remote source, then Merge parses both texts and writes the result. A stage that finds
 * nothing returns false, and the caller goes on with its local text. The one piece of state kept
 * between calls is the flag that limits the disabled notice to a single log line.
 */
#include "foundation/config/remote_config_overrides.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "foundation/config/remote_config_source.h"

namespace marlow {
namespace {

using PatchKey = std::pair<std::string_view, std::string_view>;

// Resource path (folder + document name, no extension) -> remote key.
constexpr std::array<PatchKey, 21> _keyByResourcePath{{
    {"Configs/CampaignConfig", "config_campaign"},
    {"Configs/GameConfig", "config_game"},
    {"Configs/ChestConfigs", "config_chest"},
    {"Configs/ItemConfig/EquipmentItems", "config_equipment_items"},
    {"Configs/StatTalentsConfigs", "config_stat_talents"},
    {"Configs/AfkConfig", "config_afk"},
    {"MW_DailyReward/DailyRewardConfig", "config_daily_reward"},
    {"MW_DailyMission/DailyMissionConfig", "config_daily_mission"},
    {"SevenDayChallenge/SevenDayChallengeConfig", "config_seven_day_challenge"},
    {"GrowthFund/GrowthFundConfig", "config_growth_fund"},
    {"Configs/ChapterRewardConfig", "config_chapter_reward"},
    {"Configs/EnergyConfig", "config_energy"},
    {"Configs/MysteryBoxConfig", "config_mystery_box"},
    {"Configs/StarterPackConfig", "config_starter_pack"},
    {"Configs/ChapterPackConfig", "config_chapter_pack"},
    {"Configs/PremiumCardConfig", "config_premium_card"},
    {"Configs/ShopFreeDailyConfig", "config_shop_free_daily"},
    {"Configs/ShopConfig", "config_shop"},
    {"Configs/SideModeTicketConfig", "config_side_mode_ticket"},
    {"Configs/WeaponSkillConfig", "config_weapon_skill"},
    {"Configs/WeaponInventoryConfig", "config_weapon_inventory"},
}};

// Empty text counts as blank, since all_of is true for an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which plain char can give for non-ASCII
// bytes.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

// On a miss the key is left untouched, so callers must look at the result first.
bool RemoteConfigOverrides::TryGetKey(std::string_view resourcePath, std::string& key) {
    for (const auto& [path, remoteKey] : _keyByResourcePath) {
        if (path == resourcePath) {
            key = remoteKey;
            return true;
        }
    }
    return false;
}

bool RemoteConfigOverrides::TryGetPatch(std::string_view resourcePath, std::string& patch) {
    // Cleared before the first early return, so a refused call can't leave an earlier document's
    // patch behind.
    patch.clear();
    std::string key;
    if (!TryGetKey(resourcePath, key)) return false;
    RemoteConfigSource* remote = RemoteConfigSource::Current();
    if (!remote) return false;
    // Tested before the value is read, because the source may still hold cached values while
    // remote configuration is off.
    if (!remote->FirebaseRemoteconfig()) {
        // Only the notice is limited to once; the return below applies to every call.
        if (!_disabledLogged) {
            _disabledLogged = true;
            engine::Log::Info("[RemoteConfig] Disabled on FirebaseManager - use local configs, cache ignored");
        }
        return false;
    }
    std::string value = remote->GetRemoteConfigValue(key);
    // A key without a value yields empty text, which means no patch rather than invalid JSON.
    if (IsBlank(value)) return false;
    patch = std::move(value);
    // Logs patch, as value has just been moved from. The line shows that a patch was found, not
    // that it parsed.
    engine::Log::Info("[RemoteConfig] {} <- {} (config_version {}): {}", resourcePath, key,
                      remote->localConfigVersion(), patch);
    return true;
}

bool RemoteConfigOverrides::TryApply(std::string_view resourcePath, std::string_view localJson,
                                     std::optional<std::string>& mergedJson) {
    mergedJson.reset();
    std::string patch;
    if (!TryGetPatch(resourcePath, patch)) return false;
    try {
        // If Merge throws, the assignment never happens and mergedJson stays empty from the reset
        // above.
        mergedJson = Merge(localJson, patch);
        return true;
    } catch (const JsonParseError& error) {
        engine::Log::Error("[RemoteConfig] Invalid patch for {}, use local config: {}\n{}", resourcePath, error.what(),
                           patch);
        return false;
    }
}

engine::json::Value RemoteConfigOverrides::Parse(std::string_view json) {
    engine::json::Value value;
    // Turns the parser's status into an exception, which TryApply catches.
    if (auto status = engine::json::Parse(json, value, {}, true); !status) throw JsonParseError(status.Message());
    return value;
}

// Local {"a":1,"b":{"c":2}} with patch {"b":{"c":3}} gives {"a":1,"b":{"c":3}}.
std::string RemoteConfigOverrides::Merge(std::string_view localJson, std::string_view patch) {
    engine::json::Value document = Parse(localJson);
    engine::json::Value overlay = Parse(patch);
    // engine::json::Merge lays an object over an object member by member and otherwise lets the patch replace the
    // document whole, which are exactly the patch rules.
    engine::json::Merge(document, overlay);
    return document.Dump(engine::json::Style::Compact);
}

} // namespace marlow
