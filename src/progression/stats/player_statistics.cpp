/*
 * Keeps named counters in the current player's record. An addition goes through AddStatistic,
 * which changes the stored total, hands the same amount to the held run's chapter counters and
 * then raises the events on the single instance. The totals live in the player record and not in
 * that instance, so while no record is loaded additions are dropped and reads give 0.
 */
#include "progression/stats/player_statistics.h"

#include <algorithm>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "campaign/session/chapter_player_statistics.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"
#include "progression/missions/mission_config.h"
#include "run/game_play_manager.h"

namespace marlow {

PlayerStatistics& PlayerStatistics::Instance() {
    static PlayerStatistics instance;
    return instance;
}

tsl::ordered_map<std::string, int32_t>* PlayerStatistics::PlayerStatisticsData() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->PlayerStatisticsData : nullptr;
}

int32_t PlayerStatistics::AddSaturated(int32_t a, int64_t b) {
    // Widening before the addition keeps the sum exact: 2147483647 + 1 is 2147483648 here, and the
    // clamp then brings it back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string PlayerStatistics::EarnItemKey(std::string_view itemId) {
    return std::string(MissionConfig::EarnItemTriggerPrefix) + std::string(itemId);
}

void PlayerStatistics::AddStatistic(std::string_view missionType, int32_t value) {
    if (missionType.empty()) return;
    auto* counters = PlayerStatisticsData();
    if (!counters) return;
    const std::string key(missionType);
    int32_t& counter = (*counters)[key];
    counter = AddSaturated(counter, value);
    // The chapter is given the requested amount, even when the total above was clamped. Copying
    // comes before the events, so a listener runs only after both steps.
    MirrorToActiveZoneIfNeeded(key, value);
    PlayerStatistics& self = Instance();
    self.OnStatisticChanged.Raise(key);
    self.OnStatisticAdded.Raise(key, value);
    self.OnUpdate.Raise();
}

int32_t PlayerStatistics::GetStatistic(std::string_view missionType) {
    if (missionType.empty()) return 0;
    auto* counters = PlayerStatisticsData();
    if (!counters) return 0;
    return (*counters)[std::string(missionType)];
}

void PlayerStatistics::MirrorToActiveZoneIfNeeded(std::string_view key, int32_t value) {
    GamePlayManager* run = GamePlayManager::Instance();
    // No run, or a run without a current zone, gives an empty id, which MirrorToZone ignores.
    const std::string heldChapterId = run ? run->CurrentZoneId().value_or("") : std::string();
    MirrorToZone(heldChapterId, key, value);
}

void PlayerStatistics::MirrorToZone(std::string_view chapterId, std::string_view key, int32_t value) {
    if (chapterId.empty() || key.empty() || CampaignConfig::IsTutorialChapterId(chapterId)) return;
    // These reach the chapter straight from the run's end, so copying them would count them twice.
    if (key == Win_Times || key == KillBoss || key == Rescue || key == Earn_Coins || key == Loot_All) return;
    ChapterPlayerStatistics::AddStatistic(chapterId, key, value);
}

} // namespace marlow
