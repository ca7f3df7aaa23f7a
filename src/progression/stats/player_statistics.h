// The player's lifetime counters, one per key, kept in the saved player record. Gameplay and meta features add to
// them when something happens; missions and the daily libraries read them or listen to the change events. While a
// campaign run is held, most additions are copied into the run's chapter counters as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/core/event.h"
#include "items/rarity.h"

namespace marlow {

class PlayerStatistics {
public:
    // Fixed keys; each holds its own name.
    static constexpr std::string_view KillEnemy = "KillEnemy";
    static constexpr std::string_view KillOtherPlayer = "KillOtherPlayer";
    static constexpr std::string_view KillBoss = "KillBoss";
    static constexpr std::string_view Rescue = "Rescue";
    static constexpr std::string_view Earn_Coins = "Earn_Coins";
    static constexpr std::string_view Loot_All = "Loot_All";
    static constexpr std::string_view Play_Times = "Play_Times";
    static constexpr std::string_view Upgrade_Times = "Upgrade_Times";
    static constexpr std::string_view Merge_Times = "Merge_Times";
    static constexpr std::string_view UpgradeTalent_Times = "UpgradeTalent_Times";
    static constexpr std::string_view OpenChest_Times = "OpenChest_Times";
    static constexpr std::string_view OpenShopChest_Times = "OpenShopChest_Times";
    static constexpr std::string_view Win_Times = "Win_Times";

    // Created on first use, never absent.
    static PlayerStatistics& Instance();

    // The counters of the current player record; null before the profile is loaded.
    static tsl::ordered_map<std::string, int32_t>* PlayerStatisticsData();

    // Adds to the counter (created at 0), copies the amount to the held run's chapter, then raises the three events.
    // The sum saturates at the 32-bit bounds instead of wrapping, so a huge count never turns negative.
    static void AddStatistic(std::string_view missionType, int32_t value);
    // 0 for an empty key; a key never seen is entered with 0, so reading it creates it in the save.
    static int32_t GetStatistic(std::string_view missionType);
    // Copies an addition into the chapter counters of the run the run controller holds.
    static void MirrorToActiveZoneIfNeeded(std::string_view key, int32_t value);
    // The copy for a given chapter: nothing for an empty chapter or key, the tutorial chapter, or the five keys
    // that the run's end books into the chapter itself.
    static void MirrorToZone(std::string_view chapterId, std::string_view key, int32_t value);

    // a + b clamped to the range of a 32-bit signed counter.
    static int32_t AddSaturated(int32_t a, int64_t b);

    // "EarnItem_" + the item id, and the same with "_" + the rarity's name.
    static std::string EarnItemKey(std::string_view itemId);

    engine::Event<const std::string&> OnStatisticChanged;
    engine::Event<const std::string&, int32_t> OnStatisticAdded;
    engine::Event<> OnUpdate;

private:
    PlayerStatistics() = default;
};

} // namespace marlow
