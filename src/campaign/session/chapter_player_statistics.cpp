/*
 * Adds to and reads the counters inside a chapter's run record, reaching the record through
 * CampaignSessionSystem so that different spellings of an id share one set. Without a loaded
 * profile, additions are dropped and reads give 0.
 */
#include "campaign/session/chapter_player_statistics.h"

#include <algorithm>

#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/session/campaign_session_system.h"
#include "progression/missions/mission_config.h"
#include "progression/stats/player_statistics.h"

namespace marlow {

void ChapterPlayerStatistics::AddStatistic(std::string_view zoneId, std::string_view key, int32_t value) {
    if (zoneId.empty() || key.empty()) return;
    ChapterRunStatsData* record = CampaignSessionSystem::Instance().GetOrCreateProgress(zoneId);
    if (!record) return;
    int32_t& counter = record->ChapterStatistics[std::string(key)];
    counter = PlayerStatistics::AddSaturated(counter, value);
    // Told only after the counter is written, so a mission that reads it back sees the new value.
    ChapterMissionManager::Instance().OnChapterStatisticChanged(zoneId, key);
}

int32_t ChapterPlayerStatistics::GetStatistic(std::string_view zoneId, std::string_view key) {
    if (zoneId.empty() || key.empty()) return 0;
    ChapterRunStatsData* record = CampaignSessionSystem::Instance().GetOrCreateProgress(zoneId);
    if (!record) return 0;
    auto found = record->ChapterStatistics.find(std::string(key));
    return found == record->ChapterStatistics.end() ? 0 : found->second;
}

int32_t ChapterPlayerStatistics::GetProgressForMission(std::string_view zoneId, std::string_view triggerId,
                                                       const MissionInfo& tierInfo, bool isRestValue,
                                                       int32_t startValue) {
    const int32_t value =
        GetStatistic(zoneId, MissionConfig::GetMissionProgressStatisticKey(triggerId, tierInfo.CollectItemRarity));
    if (!isRestValue) return value;
    // With a counter of 12 and a startValue of 5 the progress is 7; a counter of 3 would give -2
    // and becomes 0. The value is widened before negation because the lowest 32-bit number has no
    // positive counterpart.
    return std::max<int32_t>(0, PlayerStatistics::AddSaturated(value, -static_cast<int64_t>(startValue)));
}

} // namespace marlow
