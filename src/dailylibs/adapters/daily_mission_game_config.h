// The game's tuning document of the daily missions ("MW_DailyMission/DailyMissionConfig"): the two point bars with
// their milestones as game rewards, and the missions. The adapter turns it into the library's configuration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dailylibs/dailymission/daily_mission_config.h"
#include "engine/json/record.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace marlow {

struct DailyMissionMilestoneConfig {
    int Point = 0;
    std::string DisplayIconId; // overrides the reward's own icon
    Rarity DisplayTier = Rarity::None;
    std::shared_ptr<RewardData> Reward;
    RECORD(Point, DisplayIconId, DisplayTier, Reward)

    // None without a reward.
    std::shared_ptr<MW::DailyMissions::RewardMissionDaily> ToModuleMilestone() const;
};

struct DailyMissionGameConfig {
    static constexpr const char* ConfigPath = "MW_DailyMission/";
    static constexpr const char* ConfigName = "DailyMissionConfig";

    int MaxPointDaily = 0;
    std::vector<std::shared_ptr<DailyMissionMilestoneConfig>> RewardsDaily;
    int MaxPointWeekly = 0;
    std::vector<std::shared_ptr<DailyMissionMilestoneConfig>> RewardsWeekly;
    std::vector<std::shared_ptr<MW::DailyMissions::MissionDaily>> Missions;
    RECORD(MaxPointDaily, RewardsDaily, MaxPointWeekly, RewardsWeekly, Missions)

    // Lists are never missing once read; a null entry stays and is skipped where it is used.
    void NormalizeAfterLoad() {}
    std::shared_ptr<MW::DailyMissions::DailyMissionConfig> ToModuleConfig() const;
    // Milestones without a reward are dropped, so the ones after them move down.
    static std::vector<std::shared_ptr<MW::DailyMissions::RewardMissionDaily>>
    ToModuleMilestones(const std::vector<std::shared_ptr<DailyMissionMilestoneConfig>>& milestones);
};

} // namespace marlow
